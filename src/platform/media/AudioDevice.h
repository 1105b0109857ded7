#pragma once
// The audio device: SDL_mixer opened once, 44.1 kHz stereo, with a mixer
// channel for every audio source that plays. Headless runs never open it and
// play on the silent back end; so does a machine without a usable device
// (a server, a container), after one log line. The game never stops for it.
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

class AudioClip;
class AudioSource;

class AudioDevice {
public:
    enum class Mode { Closed, Mixer, Silent };

    static AudioDevice& Main();
    ~AudioDevice();

    // Opens on first need: silent when headless, else the mixer (silent,
    // with one log line, when that fails). Later calls change nothing.
    Mode EnsureOpen();
    // Opens the mixer on the driver SDL picks (SDL_AUDIODRIVER chooses one).
    // False: no device; the line is logged and the device runs silent.
    bool OpenMixer();
    void OpenSilent();
    // Halts every channel, frees the decoded clips and closes the mixer; the
    // next EnsureOpen opens afresh.
    void Close();

    Mode mode() const { return mode_; }
    bool mixing() const { return mode_ == Mode::Mixer; }

    // The decoded sound of a clip, decoded once and kept by the clip; null
    // when there is no mixer or the file does not decode (logged once).
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    // Clips to decode before their first play: a long loop takes a good part
    // of a frame to decode, which a back end with frames to spare (the
    // browser while it plays a movie by itself) spends ahead of time.
    void DecodeAhead(const std::shared_ptr<AudioClip>& clip);
    // Decodes the next clip waiting; false when none is left to decode.
    bool DecodeNextAhead();
    // A clip whose file has just arrived: the sources that were asked to
    // play it start it now, from its start (Play); one asked to decode
    // ahead is decoded ahead.
    void ClipArrived(const std::shared_ptr<AudioClip>& clip);

    // Channels for sources; a channel number is valid only while the
    // generation it was handed out in lasts.
    int AcquireChannel();
    void ReleaseChannel(int channel, unsigned generation);
    unsigned generation() const { return generation_; }
    int allocatedChannels() const { return allocated_; }

    // Sources that have played since they were last stopped. At the end of
    // each frame those whose object or component went inactive are stopped,
    // as a hidden source is silent.
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);
    void StopInactiveSources();

    // While nobody can see the game its sound stops with its clock, as a
    // phone silences an app in the background; channels the game paused
    // itself stay paused after.
    void SetSuspended(bool on);
    bool suspended() const { return suspended_; }

    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

private:
    AudioDevice() = default;
    void HookFrames();
    Mode mode_ = Mode::Closed;
    unsigned generation_ = 0;
    int allocated_ = 0;
    int nextChannel_ = 0;
    std::vector<int> freeChannels_;
    std::vector<std::weak_ptr<AudioClip>> decoded_;
    std::deque<std::weak_ptr<AudioClip>> ahead_;
    std::vector<std::weak_ptr<AudioClip>> aheadWaiting_;  // asked ahead before their file arrived
    std::vector<std::weak_ptr<AudioClip>> arrivedWhileSuspended_;
    std::vector<AudioSource*> sounding_;
    bool suspended_ = false;
    std::vector<int> suspendedChannels_;  // the channels the suspension paused
};

}  // namespace platform
