#pragma once
// Plays particle effects from templates and keeps every effect object it
// has made for reuse. A played effect waits in the auto-release queue of its
// name; once its particles have finished it is stopped and filed in the
// sleep queue of that name, where the next request takes it from instead of
// building a new object.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/MonoSingleton.h"
#include "platform/core/Math.h"
#include "platform/media/ParticleSystem.h"

namespace Framework {

enum eEffectType : int {
    EFFECT_TYPE_FIX = 0,          // stays where it is placed
    EFFECT_TYPE_TARGET_MOVE = 1,  // also records the direction to a target; nothing moves it
};

struct EffectElement {
    Ref<platform::ParticleSystem> _particleSystem;
    Ref<platform::Object> _particleObj;
    bool _autoRelease = false;
    eEffectType _effectType = EFFECT_TYPE_FIX;
    platform::Vec3 _targetPos;
    platform::Vec3 _targetDir;

    void Init() { *this = EffectElement(); }
};

// Callers keep the handle only to stop the effect later; the manager owns
// the element until ReleaseAll.
using EffectElementPtr = std::shared_ptr<EffectElement>;

class EffectMgr : public MonoSingleton<EffectMgr>, public ICommonMgr {
public:
    static constexpr const char* kFullTypeName = "Framework.EffectMgr";
    using EffectQueue = std::deque<EffectElementPtr>;
    using EffectDic = std::map<std::string, EffectQueue>;

    // Holder of effects without a parent and of sleeping effects; comes with
    // the manager's object (made with it, as its child).
    Ref<platform::Object> noParentsEffectPool;
    // Playing effects by name, oldest first; none before Init.
    std::optional<EffectDic> autoReleaseEffectDic;
    // Stopped effects ready for reuse by name, oldest first; none before Init.
    std::optional<EffectDic> sleepEffectDic;

    bool Initialize(const Ref<Transform>& refParent) override;
    void Terminate() override { ReleaseAll(); }
    void Init();

    // Places and plays an effect; none when its template cannot be loaded.
    // pos.z is not used: effects sit at z = -30. bLoop changes nothing
    // (looping belongs to the template).
    EffectElementPtr PlayEffect(const std::string& name, const Ref<Transform>& inParent, platform::Vec3 pos,
                                platform::Vec3 rotate, platform::Vec3 scale, platform::Vec3 targetPos,
                                eEffectType effectType, bool bLoop);
    void StopEffect(const EffectElementPtr& effect, bool bNoResetParent);

    void SetAutoReleaseEffect(const std::string& name, const EffectElementPtr& effect);
    void GetAutoReleaseEffect(const std::string& name);
    void SetSleepEffect(const EffectElementPtr& effect);
    EffectElementPtr GetSleepEffect(const std::string& name);
    void Release(const EffectElementPtr& effect);
    void ReleaseAll();

    void OnCreate() override;
    void Update() override;

private:
    // Stops the particles and hides the object, without filing.
    void Halt(const EffectElementPtr& effect, bool bNoResetParent);
    bool IsSleeping(const EffectElementPtr& effect) const;
};

}  // namespace Framework
