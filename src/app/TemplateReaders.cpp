/*
 * Calls the registration functions one after another, the engine's component families first and
 * the game's own UI readers last, so a new family of readers needs both its include and its call
 * added here.
 */
#include "app/TemplateReaders.h"

#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/Tween.h"
#include "platform/ui/UIReaders.h"
#include "ui/LocalizationMgr.h"

namespace Framework {

void RegisterTemplateReaders() {
    platform::RegisterUIComponents();
    platform::RegisterAnimatorTemplateReaders();
    platform::RegisterAnimationTemplateReaders();
    platform::RegisterParticleTemplateReaders();
    platform::RegisterTweenTemplateReaders();
    platform::RegisterAudioTemplateReaders();
    UI::RegisterUIFrameworkReaders();
}

}  // namespace Framework
