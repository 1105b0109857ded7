#include "sound/SoundMgr.h"

namespace Framework {

bool SoundMgr::Initialize(const Ref<Transform>& refParent) { return ValidateComponent(refParent); }
void SoundMgr::Terminate() { ReleaseComponent(); }
void SoundMgr::Update() {}
bool SoundMgr::SoundPlay(const AudioClipRef&, bool, bool) { return true; }
bool SoundMgr::EnvSoundPlay(const AudioClipRef&, bool) { return true; }
void SoundMgr::PlayClickSound(int) {}
void SoundMgr::StopBGM() {}
void SoundMgr::StopEnvSound() {}
void SoundMgr::SetBGMVolumn(float) {}
void SoundMgr::ClearGameSceneSound() {}
void SoundMgr::UnloadSoundAll() {}
void SoundMgr::DestroySoundItemAll(const std::string&, bool) {}
void SoundMgr::PreLoadSoundObj(bool) {}
DEFINE::ROLLOFF_TYPE SoundMgr::GetRollOffTypeGroup(const std::string&) const { return DEFINE::ROLLOFF_TYPE::NONE; }
Ref<platform::Object> SoundMgr::MakeSoundObject(DEFINE::ROLLOFF_TYPE) { return {}; }
bool SoundMgr::AudioSetting(SoundOBJListItem&, float, float) { return true; }
bool SoundMgr::AudioSetting2D(SoundOBJListItem&) { return true; }
bool SoundMgr::AudioSetting2D(const Ref<platform::AudioSource>&) { return true; }
void SoundMgr::AddSound(const AudioClipRef&, const std::string&) {}
void SoundMgr::RemoveSound(const std::string&) {}
void SoundMgr::OnGamePause(bool) {}
void SoundMgr::PauseBGM(bool) {}
void SoundMgr::FadeInOutBGMAndPlay(float, const std::string&) {}
void SoundMgr::FadeOutBGM4Stop(float) {}
void SoundMgr::SoundStop2D(bool) {}
void SoundMgr::SoundStop2D(const std::string&) {}
void SoundMgr::SetAudioListenerStandBy(bool) {}
bool SoundMgr::IsPlayingSoundGroup(const std::string&) const { return false; }
Ref<platform::AudioSource> SoundMgr::GetPlayingSoundSource(const std::string&) const { return {}; }
platform::Sequence SoundMgr::FadeOutBGM(float) { co_return; }
platform::Sequence SoundMgr::FadeOutBGMAndPlay(float, std::string) { co_return; }
const SoundMgr::SourceList* SoundMgr::UsedSources(const std::string&) const { return nullptr; }
const SoundMgr::SourceList* SoundMgr::IdleSources(const std::string&) const { return nullptr; }
const AudioClipRef& SoundMgr::ClickClip(int) const {
    static const AudioClipRef none;
    return none;
}
const std::array<const char*, DEFINE::SOUND_EFF_NUM>& SoundMgr::ClickClipPaths() {
    static const std::array<const char*, DEFINE::SOUND_EFF_NUM> paths{};
    return paths;
}
SoundOBJListItem* SoundMgr::TakeSource(const std::string&) { return nullptr; }
void SoundMgr::RecycleOne(SourceList&, SourceList&) {}
bool SoundMgr::SameClipName(const AudioClipRef&, const AudioClipRef&) { return false; }

}  // namespace Framework
