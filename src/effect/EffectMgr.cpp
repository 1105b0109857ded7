/*
 * Hands out effect elements, places and starts them, and takes them back when their particles are
 * done. PlayEffect reuses a sleeping element or builds one from a template, then queues it for
 * Update, which retires finished elements to the sleep dictionary. StopEffect puts an element to
 * sleep at once but leaves its entry in the auto-release queue, so one element can be in both
 * dictionaries for a while. Filing uses the object's name and lookup the requested name, so reuse
 * depends on the two being equal.
 */
#include "effect/EffectMgr.h"

#include <algorithm>

#include "app/ResourceMgr.h"

namespace Framework {

using platform::Object;
using platform::ParticleSystem;
using platform::Vec3;
namespace Log = platform::Log;

namespace {
// Effects sit in front of what they are placed on.
constexpr float kEffectZ = -30;
}  // namespace

void EffectMgr::OnCreate() {
    noParentsEffectPool = Object::Create("noParentsEffectPool", transformRef());
}

bool EffectMgr::Initialize(const Ref<Transform>& refParent) {
    if (!ValidateComponent(refParent)) return false;
    SetHideFlags(platform::HideNone);
    Init();
    return true;
}

// Replaces both dictionaries with empty ones. Elements filed before are dropped without Release,
// so this belongs before the first PlayEffect.
void EffectMgr::Init() {
    autoReleaseEffectDic.emplace();
    sleepEffectDic.emplace();
}

EffectElementPtr EffectMgr::PlayEffect(const std::string& name, const Ref<Transform>& inParent, Vec3 pos, Vec3 rotate,
                                       Vec3 scale, Vec3 targetPos, eEffectType effectType, bool bLoop) {
    (void)bLoop;  // looping belongs to the effect's template
    EffectElementPtr effect = GetSleepEffect(name);
    // A sleeping effect whose object was destroyed from outside is dropped.
    while (effect && !effect->_particleObj) effect = GetSleepEffect(name);
    // Particles left from its last run must not show up again.
    if (effect && effect->_particleSystem) effect->_particleSystem->Clear();
    if (!effect) {
        Ref<Object> obj = ResourceMgr::Instance().GetFXObj(name);
        if (!obj) return nullptr;
        effect = std::make_shared<EffectElement>();
        effect->_particleObj = obj;
        effect->_particleSystem = obj->GetComponent<ParticleSystem>();
        if (!effect->_particleSystem) Log::Warning("Effect has no particle system : " + name);
    }
    effect->_autoRelease = true;
    effect->_effectType = effectType;
    effect->_targetPos = targetPos;
    // The direction starts from the depth the effect is really placed at, not from pos.z: from x
    // 0, y 0 to a target at (3, 4, -30) the difference is (3, 4, 0) and the result (0.6, 0.8, 0).
    if (effectType == EFFECT_TYPE_TARGET_MOVE)
        effect->_targetDir = Vec3(targetPos.x - pos.x, targetPos.y - pos.y, targetPos.z - kEffectZ).Normalized();

    Object& obj = *effect->_particleObj;
    obj.transform().SetParent(inParent, false);
    // An effect without a parent goes under the holder. The local position, angles and scale are
    // set after this because they are relative to the final parent.
    if (!obj.parent() && noParentsEffectPool) obj.SetParent(&*noParentsEffectPool);
    obj.transform().localPosition = {pos.x, pos.y, kEffectZ};
    obj.transform().localEulerAngles = rotate;
    obj.transform().localScale = scale;

    SetAutoReleaseEffect(obj.name(), effect);
    obj.SetActive(true);
    if (effect->_particleSystem) effect->_particleSystem->Play();
    return effect;
}

// The effect must not be null here; StopEffect checks that before calling. With bNoResetParent the
// object stays where it is, but a SetSleepEffect that files it afterwards still moves it under the
// holder.
void EffectMgr::Halt(const EffectElementPtr& effect, bool bNoResetParent) {
    if (!effect->_particleObj) return;
    if (!bNoResetParent) effect->_particleObj->SetParent(nullptr);
    if (effect->_particleSystem) effect->_particleSystem->Stop();
    effect->_particleObj->SetActive(false);
}

void EffectMgr::StopEffect(const EffectElementPtr& effect, bool bNoResetParent) {
    if (!effect) return;
    Halt(effect, bNoResetParent);
    SetSleepEffect(effect);
}

void EffectMgr::SetAutoReleaseEffect(const std::string& name, const EffectElementPtr& effect) {
    if (!autoReleaseEffectDic) autoReleaseEffectDic.emplace();
    auto& queue = (*autoReleaseEffectDic)[name];
    // An effect stopped by its caller keeps its place until it reaches the
    // head of the queue; played again before that, it must not be queued a
    // second time, or a looping effect at the head lets the queue grow
    // without end.
    if (std::find(queue.begin(), queue.end(), effect) != queue.end()) return;
    queue.push_back(effect);
}

// Returns nothing: it moves the oldest entry of this name to the sleep queue without asking
// whether its particles have finished.
void EffectMgr::GetAutoReleaseEffect(const std::string& name) {
    if (!autoReleaseEffectDic) return;
    auto it = autoReleaseEffectDic->find(name);
    if (it == autoReleaseEffectDic->end() || it->second.empty()) return;
    EffectElementPtr oldest = it->second.front();
    it->second.pop_front();
    SetSleepEffect(oldest);
}

bool EffectMgr::IsSleeping(const EffectElementPtr& effect) const {
    if (!sleepEffectDic) return false;
    for (const auto& [name, queue] : *sleepEffectDic)
        if (std::find(queue.begin(), queue.end(), effect) != queue.end()) return true;
    return false;
}

void EffectMgr::SetSleepEffect(const EffectElementPtr& effect) {
    if (!effect || !effect->_particleObj) return;
    // Filed twice, one element would be handed to two PlayEffect calls, and the second would take
    // the object away from the first.
    if (IsSleeping(effect)) return;
    if (!sleepEffectDic) sleepEffectDic.emplace();
    Object& obj = *effect->_particleObj;
    (*sleepEffectDic)[obj.name()].push_back(effect);
    if (noParentsEffectPool) obj.SetParent(&*noParentsEffectPool);
}

// The element leaves the queue here, so the caller must file it again to keep it in the manager's
// hands; PlayEffect does so through SetAutoReleaseEffect.
EffectElementPtr EffectMgr::GetSleepEffect(const std::string& name) {
    if (!sleepEffectDic) return nullptr;
    auto it = sleepEffectDic->find(name);
    if (it == sleepEffectDic->end() || it->second.empty()) return nullptr;
    EffectElementPtr effect = it->second.front();
    it->second.pop_front();
    return effect;
}

void EffectMgr::Release(const EffectElementPtr& effect) {
    if (effect && effect->_particleObj) Object::Destroy(effect->_particleObj);
}

// The dictionaries are emptied but still exist afterwards, so effects can be played again without
// another Init.
void EffectMgr::ReleaseAll() {
    for (auto* dic : {&sleepEffectDic, &autoReleaseEffectDic}) {
        if (!*dic) continue;
        for (auto& [name, queue] : **dic)
            for (auto& effect : queue) Release(effect);
        (*dic)->clear();
    }
}

// Looks only at the head of each queue and retires at most one element per name and frame. A short
// effect queued behind a longer one of the same name therefore waits for it. SetSleepEffect
// changes only the other dictionary, so this loop's iteration is not disturbed.
void EffectMgr::Update() {
    if (!autoReleaseEffectDic) return;
    for (auto& [name, queue] : *autoReleaseEffectDic) {
        if (queue.empty()) continue;
        EffectElementPtr oldest = queue.front();
        if (!oldest->_particleObj) continue;
        const auto& ps = oldest->_particleSystem;
        // An element without a particle system has nothing to wait for and is retired as soon as
        // it is at the head.
        if (ps && ps->IsPlaying() && !ps->IsStopped()) continue;
        queue.pop_front();
        // Stopped by its caller already: it sleeps under the holder.
        if (IsSleeping(oldest)) continue;
        Halt(oldest, false);
        SetSleepEffect(oldest);
    }
}

}  // namespace Framework
