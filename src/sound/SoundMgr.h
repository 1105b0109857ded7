#pragma once
// Plays every sound of the game: the music and the ambient loop on two
// dedicated sources of "MainSoundObj", and effects on a pool of sources that
// is recycled as they finish (the oldest is taken over when all are busy).
// It never reads the sound options; the callers do.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MonoSingleton.h"
#include "game/Define.h"
#include "platform/core/Sequence.h"
#include "platform/media/AudioSource.h"

namespace Framework {

using AudioClipRef = std::shared_ptr<platform::AudioClip>;

// Declared for the sound tables' vocabulary; no operation uses them.
enum SOUND_IDX : uint32_t {
    BGM_MAIN = 400000000,
    EFF_INGAME_SUCCESS = 400000008,
};
enum SOUND_QUALITY_OPTION : int32_t {
    SOUND_QUALITY_OPTION_LOW_MAX = 6,
    SOUND_QUALITY_OPTION_MIDDLE_MAX = 8,
};

// One pooled source.
struct SoundOBJListItem {
    Ref<platform::Object> SoundOBJ;
    Ref<Transform> SoundTr;
    Ref<platform::AudioSource> AudioSrc;
    Ref<platform::AudioLowPassFilter> LowPassFilter;  // never attached by the game
    bool OneShot = false;  // the clip is released when the sound ends
};

class SoundMgr : public MonoSingleton<SoundMgr>, public ICommonMgr {
public:
    static constexpr const char* kFullTypeName = "Framework.SoundMgr";
    static constexpr const char* kGroup2D = "Sound2D";
    static constexpr int kGroup2DSize = 20;

    struct SoundGroup {
        std::string GroupName;
        int SrcMax = 0;
        DEFINE::ROLLOFF_TYPE RollOff = DEFINE::ROLLOFF_TYPE::NONE;
    };
    using SourceList = std::vector<SoundOBJListItem>;

    bool Initialize(const Ref<Transform>& refParent) override;
    void Terminate() override;
    void Update() override;

    // Music (bBGM) restarts at volume 1; an effect takes a pooled source.
    bool SoundPlay(const AudioClipRef& audioClip, bool bOneShot, bool bBGM);
    bool EnvSoundPlay(const AudioClipRef& audioClip, bool bOneShot);
    void PlayClickSound(int nType);
    void StopBGM();
    void StopEnvSound();
    void SetBGMVolumn(float fValue);

    void ClearGameSceneSound();
    void UnloadSoundAll();
    void DestroySoundItemAll(const std::string& groupName, bool bRemoveContainer);
    void PreLoadSoundObj(bool ingameSound);
    DEFINE::ROLLOFF_TYPE GetRollOffTypeGroup(const std::string& groupName) const;
    Ref<platform::Object> MakeSoundObject(DEFINE::ROLLOFF_TYPE rollOff);
    bool AudioSetting(SoundOBJListItem& item, float forceVolume, float dampVolume);
    bool AudioSetting2D(SoundOBJListItem& item);
    bool AudioSetting2D(const Ref<platform::AudioSource>& audioSrc);
    void AddSound(const AudioClipRef& clip, const std::string& soundFileName);
    void RemoveSound(const std::string& soundFileName);
    void OnGamePause(bool gamePause);
    void PauseBGM(bool gamePause);
    void FadeInOutBGMAndPlay(float fTime, const std::string& szSoundName);
    void FadeOutBGM4Stop(float fTime);
    void SoundStop2D(bool bgm);
    void SoundStop2D(const std::string& szSoundName);
    void SoundStop2D(const char* szSoundName) { SoundStop2D(std::string(szSoundName)); }
    void SetAudioListenerStandBy(bool standBy);
    bool IsPlayingSoundGroup(const std::string& groupName) const;
    Ref<platform::AudioSource> GetPlayingSoundSource(const std::string& szSoundName) const;

    // The fades, as timed sequences of this component.
    platform::Sequence FadeOutBGM(float fInOutTime);
    platform::Sequence FadeOutBGMAndPlay(float fInOutTime, std::string szSoundName);

    // Read access for the stage and for checks.
    const std::vector<SoundGroup>& SoundGroups() const { return _SoundGroupList; }
    const SourceList* UsedSources(const std::string& groupName) const;
    const SourceList* IdleSources(const std::string& groupName) const;
    const Ref<platform::AudioSource>& BGMSource() const { return m_srcBGM; }
    const Ref<platform::AudioSource>& EnvSource() const { return m_srcBGM2; }
    const Ref<platform::AudioListener>& StandByListener() const { return _staindingListener; }
    const Ref<platform::Object>& MainSoundObject() const { return MainSoundOBJ; }
    const AudioClipRef& ClickClip(int nType) const;
    size_t CachedSoundCount() const { return m_dicSoundAudioClip.size(); }

    // The clip of each click and effect sound, by its number.
    static const std::array<const char*, DEFINE::SOUND_EFF_NUM>& ClickClipPaths();

private:
    // The pooled source to play on next; none when the group is unknown.
    SoundOBJListItem* TakeSource(const std::string& groupName);
    void RecycleOne(SourceList& used, SourceList& idle);
    static bool SameClipName(const AudioClipRef& a, const AudioClipRef& b);
    static bool PlayDedicated(const Ref<platform::AudioSource>& src, const AudioClipRef& audioClip, bool bOneShot);

    std::vector<SoundGroup> _SoundGroupList;
    std::map<std::string, SourceList> _useSrcList;
    std::map<std::string, SourceList> _unuseSrcList;
    std::map<std::string, AudioClipRef> m_dicSoundAudioClip;
    Ref<platform::AudioListener> _staindingListener;
    Ref<platform::AudioSource> m_srcBGM;
    Ref<platform::AudioSource> m_srcBGM2;
    Ref<Transform> MainSoundObjTr;
    Ref<platform::Object> MainSoundOBJ;
    std::array<AudioClipRef, DEFINE::SOUND_EFF_NUM> _clickClip{};

    platform::SequenceHandle _fadeOutBGMSeq;
    platform::SequenceHandle _fadeOutBGMAndPlaySeq;
};

}  // namespace Framework
