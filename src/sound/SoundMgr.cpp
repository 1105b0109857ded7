/*
 * Plays the game's sounds: music on m_srcBGM, ambience on m_srcBGM2, and effects on a fixed pool
 * of sources built by Initialize. For each group the pool is split into an idle and a used list;
 * SoundPlay moves a source from idle to used, and Update moves finished ones back. Pausing,
 * stopping and searching work on the used lists, so an item has to sit in just one of the two.
 * Fades run as sequences on the music source and look up their next clip among those registered
 * with AddSound.
 */
#include "sound/SoundMgr.h"

#include "app/ResourceMgr.h"
#include "platform/core/Log.h"
#include "platform/media/AudioDevice.h"

namespace Framework {

using platform::AudioSource;
using platform::Object;
using DEFINE::ROLLOFF_TYPE;
namespace Log = platform::Log;

// The position in this list is the sound type that PlayClickSound takes, so reordering it changes
// which effect a caller hears. With fewer paths than SOUND_EFF_NUM the last entries would be null
// pointers, and Initialize would pass them to GetAudioClip.
const std::array<const char*, DEFINE::SOUND_EFF_NUM>& SoundMgr::ClickClipPaths() {
    static const std::array<const char*, DEFINE::SOUND_EFF_NUM> paths = {
        "Sounds/SoundEffects/Bonfire_Add",
        "Sounds/SoundEffects/UI_btn",
        "Sounds/SoundEffects/UI_Purchase",
        "Sounds/SoundEffects/UI_Popup",
        "Sounds/SoundEffects/UI_Popup_Notification",
        "Sounds/SoundEffects/UI_Menu",
        "Sounds/SoundEffects/UI_Popup_Bonfire",
        "Sounds/SoundEffects/UI_Bonfire_Regen",
        "Sounds/SoundEffects/UI_Toggle",
        "Sounds/SoundEffects/UI_Developer",
        "Sounds/SoundEffects/UI_Photo_Burn",
        "Sounds/SoundEffects/UI_Wrong",
    };
    return paths;
}

// ---- life ----

bool SoundMgr::Initialize(const Ref<Transform>& refParent) {
    // Has to succeed first: _mainObject and _mainTransform are used below without a check.
    if (!ValidateComponent(refParent)) return false;
    SetHideFlags(platform::HideNone);
    // Open the device now, so a machine without one says so at start-up.
    platform::AudioDevice::Main().EnsureOpen();

    _staindingListener = _mainObject->AddComponent<platform::AudioListener>();
    // Off until SetAudioListenerStandBy turns it on.
    _staindingListener->SetEnabled(false);

    MainSoundOBJ = Object::Create("MainSoundObj");
    m_srcBGM = MainSoundOBJ->AddComponent<AudioSource>();
    m_srcBGM2 = MainSoundOBJ->AddComponent<AudioSource>();
    MainSoundObjTr = MainSoundOBJ->transformRef();
    MainSoundObjTr->SetParent(_mainTransform, false);

    // The group table decides the pool: each entry gets its pair of lists and up to SrcMax
    // sources. Terminate clears it, so a second Initialize does not add the group twice.
    _SoundGroupList.push_back(SoundGroup{kGroup2D, kGroup2DSize, ROLLOFF_TYPE::NONE});
    for (const SoundGroup& group : _SoundGroupList) {
        SourceList& idle = _unuseSrcList[group.GroupName];
        SourceList& used = _useSrcList[group.GroupName];
        // Both lists hold the whole group at most, so moving never allocates.
        idle.reserve(group.SrcMax);
        used.reserve(group.SrcMax);
        for (int i = 0; i < group.SrcMax; ++i) {
            Ref<Object> obj = MakeSoundObject(group.RollOff);
            if (!obj) continue;
            obj->SetName(group.GroupName);
            // Idle objects are inactive; SoundPlay activates them and RecycleOne switches them off
            // again.
            obj->SetActive(false);
            obj->transform().SetParent(MainSoundObjTr, false);
            SoundOBJListItem item;
            item.SoundOBJ = obj;
            item.SoundTr = obj->transformRef();
            item.AudioSrc = obj->GetComponent<AudioSource>();
            item.LowPassFilter = obj->GetComponent<platform::AudioLowPassFilter>();
            idle.push_back(item);
        }
    }

    ResourceMgr& resources = ResourceMgr::Instance();
    // Loaded once and kept apart from m_dicSoundAudioClip, so UnloadSoundAll leaves the click
    // sounds usable.
    for (int i = 0; i < DEFINE::SOUND_EFF_NUM; ++i) _clickClip[i] = resources.GetAudioClip(ClickClipPaths()[i]);
    return true;
}

void SoundMgr::Terminate() {
    // Stopped first, so that no fade resumes on the sources released below.
    StopAllSequences();
    m_dicSoundAudioClip.clear();
    _useSrcList.clear();
    _unuseSrcList.clear();
    _SoundGroupList.clear();
    m_srcBGM.Reset();
    m_srcBGM2.Reset();
    MainSoundObjTr.Reset();
    MainSoundOBJ.Reset();
    ReleaseComponent();
}

// Moves at most one source per group and call. If three effects end together, the last of them is
// back in the idle list after three frames.
void SoundMgr::Update() {
    if (_useSrcList.empty()) return;
    for (auto& [name, used] : _useSrcList) {
        auto idle = _unuseSrcList.find(name);
        if (idle != _unuseSrcList.end()) RecycleOne(used, idle->second);
    }
}

// One finished source of the group goes back to the idle list; recycling is
// spread over frames.
void SoundMgr::RecycleOne(SourceList& used, SourceList& idle) {
    for (auto it = used.begin(); it != used.end(); ++it) {
        // A paused sound (the game is paused) is held, not finished; so is
        // one whose clip is still on its way, until it has played.
        const Ref<AudioSource>& src = it->AudioSrc;
        // An item whose object is gone stays where it is; one that has an object but no source
        // counts as finished.
        if (!it->SoundOBJ || (src && (src->isPlaying() || src->isPaused() || src->isWaiting()))) continue;
        it->SoundOBJ->SetActive(false);
        // Only one-shot sounds give up their clip here. Others keep it while idle, until the
        // source is reused or UnloadSoundAll clears it.
        if (it->OneShot) {
            if (it->AudioSrc) it->AudioSrc->SetClip(nullptr);
            ResourceMgr::UnloadUnusedAssets();
        }
        // Copied before the erase, which destroys the item. The erase also invalidates the
        // iterator, hence the return straight after it.
        idle.push_back(*it);
        used.erase(it);
        return;
    }
}

// ---- playing ----

bool SoundMgr::SameClipName(const AudioClipRef& a, const AudioClipRef& b) {
    return a && b && a->name() == b->name();
}

// Takes from the front of idle and appends to used, which keeps the used list in starting order,
// oldest first. With three sources A, B, C all busy, A is cut off and the list becomes B, C, A.
// The returned pointer is into the used list and holds only until that list changes. Null means
// the group is unknown or has no sources.
SoundOBJListItem* SoundMgr::TakeSource(const std::string& groupName) {
    auto used = _useSrcList.find(groupName);
    auto idle = _unuseSrcList.find(groupName);
    if (used == _useSrcList.end() || idle == _unuseSrcList.end()) return nullptr;
    SourceList& usedList = used->second;
    SourceList& idleList = idle->second;
    if (idleList.empty()) {
        if (usedList.empty()) return nullptr;
        // All busy: the oldest sound is cut off and its source reused.
        idleList.push_back(usedList.front());
        usedList.erase(usedList.begin());
    }
    usedList.push_back(idleList.front());
    idleList.erase(idleList.begin());
    return &usedList.back();
}

// Music goes to its dedicated source and the rest to the pool. For a pooled sound bOneShot does
// not touch the loop flag; it only tells RecycleOne to drop the clip afterwards. False means no
// source was available.
bool SoundMgr::SoundPlay(const AudioClipRef& audioClip, bool bOneShot, bool bBGM) {
    if (bBGM) return PlayDedicated(m_srcBGM, audioClip, bOneShot);
    SoundOBJListItem* item = TakeSource(kGroup2D);
    if (!item) return false;
    if (item->AudioSrc) item->AudioSrc->SetClip(audioClip);
    AudioSetting2D(*item);
    if (item->SoundOBJ) item->SoundOBJ->SetActive(true);
    if (item->AudioSrc) item->AudioSrc->Play();
    item->OneShot = bOneShot;
    return true;
}

bool SoundMgr::EnvSoundPlay(const AudioClipRef& audioClip, bool bOneShot) {
    return PlayDedicated(m_srcBGM2, audioClip, bOneShot);
}

// Music and ambience start at full volume; the clip already there plays
// again from its start with the loop flag it had.
bool SoundMgr::PlayDedicated(const Ref<AudioSource>& src, const AudioClipRef& audioClip, bool bOneShot) {
    if (!src) return false;
    // A volume set through SetBGMVolumn therefore lasts only until the next start on that source.
    src->SetVolume(1);
    if (SameClipName(src->clip(), audioClip)) {
        // The clip is kept, so only a stop is needed before Play starts it over.
        src->Stop();
    } else {
        src->SetClip(audioClip);
        src->SetLoop(!bOneShot);
    }
    src->Play();
    return true;
}

void SoundMgr::PlayClickSound(int nType) {
    // Types out of range and effects whose clip did not load are silently ignored.
    if (nType < 0 || nType >= DEFINE::SOUND_EFF_NUM || !_clickClip[nType]) return;
    SoundPlay(_clickClip[nType], true, false);
}

const AudioClipRef& SoundMgr::ClickClip(int nType) const {
    static const AudioClipRef none;
    return nType >= 0 && nType < DEFINE::SOUND_EFF_NUM ? _clickClip[nType] : none;
}

// The clip stays on the source, so playing the same music again takes the restart path in
// PlayDedicated.
void SoundMgr::StopBGM() {
    if (m_srcBGM && m_srcBGM->clip()) m_srcBGM->Stop();
}

void SoundMgr::StopEnvSound() {
    if (m_srcBGM2 && m_srcBGM2->clip()) m_srcBGM2->Stop();
}

void SoundMgr::SetBGMVolumn(float fValue) {
    if (m_srcBGM) m_srcBGM->SetVolume(fValue);
    if (m_srcBGM2) m_srcBGM2->SetVolume(fValue);
}

// ---- pause ----

static void PauseSource(const Ref<AudioSource>& src, bool pause) {
    if (!src) return;
    if (pause) src->Pause();
    else src->UnPause();
}

// Covers music, ambience and the pooled sources in use. Idle ones are left out, and RecycleOne
// leaves paused ones in the used list, so the matching call with false still finds them.
void SoundMgr::OnGamePause(bool gamePause) {
    if (m_srcBGM && m_srcBGM->clip()) PauseSource(m_srcBGM, gamePause);
    if (m_srcBGM2 && m_srcBGM2->clip()) PauseSource(m_srcBGM2, gamePause);
    for (auto& [name, used] : _useSrcList)
        for (SoundOBJListItem& item : used) PauseSource(item.AudioSrc, gamePause);
}

// Music only; ambience and effects play on.
void SoundMgr::PauseBGM(bool gamePause) {
    if (m_srcBGM && m_srcBGM->clip()) PauseSource(m_srcBGM, gamePause);
}

// ---- fades ----

platform::Sequence SoundMgr::FadeOutBGM(float fInOutTime) {
    const float step = fInOutTime * 0.1f;
    float elapsed = 0;
    const float decrement = m_srcBGM ? m_srcBGM->volume() * 0.1f : 0.0f;
    while (m_srcBGM) {
        elapsed += step;
        if (!(elapsed <= fInOutTime)) break;
        m_srcBGM->SetVolume(m_srcBGM->volume() - decrement);
        if (!(m_srcBGM->volume() > 0)) break;
        co_await platform::WaitSeconds(step);
    }
    if (!m_srcBGM) co_return;
    // Back to full volume for the next clip; removing the clip below is what FadeOutBGMAndPlay
    // checks for.
    m_srcBGM->SetVolume(1);
    m_srcBGM->Stop();
    m_srcBGM->SetClip(nullptr);
}

// The name is taken by value because the sequence outlives the call that starts it, and a
// reference could dangle. An unknown name ends it before the current music is touched.
platform::Sequence SoundMgr::FadeOutBGMAndPlay(float fInOutTime, std::string szSoundName) {
    auto found = m_dicSoundAudioClip.find(szSoundName);
    if (found == m_dicSoundAudioClip.end()) co_return;
    // Held in a local of its own, since the entry may be removed from the map while the fade
    // waits.
    AudioClipRef clip = found->second;
    if (!clip) co_await platform::NextFrame();
    co_await FadeOutBGM(fInOutTime);
    // Starts only if the fade left the source empty, so a clip put there since is not replaced.
    // The loop flag is not set here and stays as it was.
    if (m_srcBGM && !m_srcBGM->clip()) {
        m_srcBGM->SetClip(clip);
        m_srcBGM->Play();
    }
}

void SoundMgr::FadeInOutBGMAndPlay(float fTime, const std::string& szSoundName) {
    // A second request replaces the first, so two fades of this kind never lower the volume
    // together.
    StopSequence(_fadeOutBGMAndPlaySeq);
    _fadeOutBGMAndPlaySeq = StartSequence(FadeOutBGMAndPlay(fTime, szSoundName));
}

void SoundMgr::FadeOutBGM4Stop(float fTime) {
    StopSequence(_fadeOutBGMSeq);
    _fadeOutBGMSeq = StartSequence(FadeOutBGM(fTime));
}

// ---- the rest of the interface ----

void SoundMgr::ClearGameSceneSound() { UnloadSoundAll(); }

// Silences everything and drops the clips, but keeps the pool: used sources return to idle for
// later sounds. Sequences stop first, or a fade could start a new clip afterwards.
void SoundMgr::UnloadSoundAll() {
    StopAllSequences();
    for (auto& [name, used] : _useSrcList) {
        SourceList& idle = _unuseSrcList[name];
        for (SoundOBJListItem& item : used) {
            if (item.SoundTr) item.SoundTr->SetParent(MainSoundObjTr, false);
            if (item.AudioSrc) {
                item.AudioSrc->Stop();
                item.AudioSrc->SetClip(nullptr);
            }
            idle.push_back(item);
        }
        used.clear();
    }
    // Needed besides the loop above, because sources recycled after a sound that was not one-shot
    // still hold their clips.
    for (auto& [name, idle] : _unuseSrcList)
        for (SoundOBJListItem& item : idle)
            if (item.AudioSrc) item.AudioSrc->SetClip(nullptr);
    for (const Ref<AudioSource>& src : {m_srcBGM, m_srcBGM2}) {
        if (!src) continue;
        src->Stop();
        src->SetClip(nullptr);
    }
    m_dicSoundAudioClip.clear();
}

// Destroys the group's objects in both lists. SoundPlay on that group then returns false either
// way. With the container kept, UsedSources still gives an empty list; with it removed, null.
void SoundMgr::DestroySoundItemAll(const std::string& groupName, bool bRemoveContainer) {
    for (auto* lists : {&_useSrcList, &_unuseSrcList}) {
        auto it = lists->find(groupName);
        if (it == lists->end()) continue;
        for (SoundOBJListItem& item : it->second)
            if (item.SoundOBJ) Object::Destroy(item.SoundOBJ);
        if (bRemoveContainer) lists->erase(it);
        else it->second.clear();
    }
}

void SoundMgr::PreLoadSoundObj(bool ingameSound) { (void)ingameSound; }

ROLLOFF_TYPE SoundMgr::GetRollOffTypeGroup(const std::string& groupName) const {
    for (const SoundGroup& group : _SoundGroupList)
        if (group.GroupName == groupName) return group.RollOff;
    // An unknown group gives the same answer as a 2D one, so this cannot tell whether a group
    // exists.
    return ROLLOFF_TYPE::NONE;
}

Ref<Object> SoundMgr::MakeSoundObject(ROLLOFF_TYPE rollOff) {
    switch (rollOff) {
        case ROLLOFF_TYPE::NONE:
        case ROLLOFF_TYPE::LINEAR:
        case ROLLOFF_TYPE::LOGARITHMIC: {
            Ref<Object> obj = Object::Create("SoundObj");
            obj->AddComponent<AudioSource>();
            return obj;
        }
        case ROLLOFF_TYPE::CUSTOM_1:
        case ROLLOFF_TYPE::CUSTOM_2:
        case ROLLOFF_TYPE::CUSTOM_3: {
            Ref<Object> obj = ResourceMgr::Instance().GetSoundObj(static_cast<int>(rollOff));
            // The plain fallback object carries no AudioSource, one reason why users of a pool
            // item check AudioSrc first.
            return obj ? obj : Object::Create("SoundObj");
        }
        default: return Object::Create("SoundObj");
    }
}

bool SoundMgr::AudioSetting(SoundOBJListItem& item, float forceVolume, float dampVolume) {
    (void)forceVolume;
    (void)dampVolume;
    if (item.AudioSrc) item.AudioSrc->SetDopplerLevel(0);
    return true;
}

bool SoundMgr::AudioSetting2D(SoundOBJListItem& item) {
    if (item.LowPassFilter) item.LowPassFilter->SetEnabled(false);
    return true;
}

bool SoundMgr::AudioSetting2D(const Ref<AudioSource>& audioSrc) {
    (void)audioSrc;
    return true;
}

void SoundMgr::AddSound(const AudioClipRef& clip, const std::string& soundFileName) {
    // The first clip under a name stays; to replace it, call RemoveSound before adding the new
    // one.
    if (!clip || m_dicSoundAudioClip.count(soundFileName)) return;
    m_dicSoundAudioClip[soundFileName] = clip;
}

void SoundMgr::RemoveSound(const std::string& soundFileName) {
    // Unused assets are unloaded only when an entry was really removed.
    if (soundFileName.empty() || !m_dicSoundAudioClip.erase(soundFileName)) return;
    ResourceMgr::UnloadUnusedAssets();
}

// Stopped effects stay in the used list; Update returns them to idle one per frame.
void SoundMgr::SoundStop2D(bool bgm) {
    if (bgm) {
        StopBGM();
        return;
    }
    for (const SoundGroup& group : _SoundGroupList) {
        if (group.RollOff != ROLLOFF_TYPE::NONE) continue;
        auto used = _useSrcList.find(group.GroupName);
        if (used == _useSrcList.end()) continue;
        for (SoundOBJListItem& item : used->second)
            if (item.AudioSrc) item.AudioSrc->Stop();
    }
}

// Stops one source only, the oldest in use whose clip has that name. The name compared is the
// clip's own, not the key given to AddSound.
void SoundMgr::SoundStop2D(const std::string& szSoundName) {
    for (const SoundGroup& group : _SoundGroupList) {
        if (group.RollOff != ROLLOFF_TYPE::NONE) continue;
        auto used = _useSrcList.find(group.GroupName);
        if (used == _useSrcList.end()) continue;
        for (SoundOBJListItem& item : used->second) {
            if (item.AudioSrc && item.AudioSrc->clip() && item.AudioSrc->clip()->name() == szSoundName) {
                item.AudioSrc->Stop();
                return;
            }
        }
    }
}

void SoundMgr::SetAudioListenerStandBy(bool standBy) {
    if (_staindingListener) _staindingListener->SetEnabled(standBy);
}

bool SoundMgr::IsPlayingSoundGroup(const std::string& groupName) const {
    const SourceList* used = UsedSources(groupName);
    if (!used) {
        Log::Info("Log ? SoundMgr -> IsPlayingSoundGroup() >>> ltContainer == null : groupName = " + groupName);
        return false;
    }
    for (const SoundOBJListItem& item : *used)
        if (item.AudioSrc && item.AudioSrc->isPlaying()) return true;
    return false;
}

// Searches the used 2D sources by clip name without asking whether they play, so a paused source,
// or a finished one not yet recycled, can be returned as well.
Ref<AudioSource> SoundMgr::GetPlayingSoundSource(const std::string& szSoundName) const {
    if (szSoundName.empty()) {
        Log::Info("Log ? SoundMgr -> GetPlayingSoundSource() >>> string.IsNullOrEmpty(strTarget) : soundname = " + szSoundName);
        return {};
    }
    const SourceList* used = UsedSources(kGroup2D);
    if (!used) {
        Log::Info(std::string("Log ? SoundMgr -> GetPlayingSoundSource() >>> ltContainer == null : strTarget = ") + kGroup2D);
        return {};
    }
    for (const SoundOBJListItem& item : *used)
        if (item.AudioSrc && item.AudioSrc->clip() && item.AudioSrc->clip()->name() == szSoundName) return item.AudioSrc;
    return {};
}

// Null means the group has no list, while an empty list means nothing is in use;
// IsPlayingSoundGroup logs only the first case. The result is the live list, not a copy.
const SoundMgr::SourceList* SoundMgr::UsedSources(const std::string& groupName) const {
    auto it = _useSrcList.find(groupName);
    return it == _useSrcList.end() ? nullptr : &it->second;
}

const SoundMgr::SourceList* SoundMgr::IdleSources(const std::string& groupName) const {
    auto it = _unuseSrcList.find(groupName);
    return it == _unuseSrcList.end() ? nullptr : &it->second;
}

}  // namespace Framework
