#pragma once
// Audio sources, the listener and the low-pass filter: components that play
// shared clips. Each source plays on a mixer channel of its own when the
// audio device is open; otherwise (headless, or no device) the silent back
// end follows each clip's length on the game clock, so is-playing reads the
// same either way.
#include <memory>

#include "platform/core/Object.h"
#include "platform/media/AudioClip.h"

namespace platform {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops what the source was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Starts the clip on the first frame the source is active, and again each
    // time its object (or the source) comes back from being inactive, as a
    // pooled effect does when it is reused.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Kept for the sources' settings; the game is 2D and nothing pans.
    float dopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float level) { dopplerLevel_ = level; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend) { spatialBlend_ = blend; }
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void SetDistances(float minDistance, float maxDistance) {
        minDistance_ = minDistance;
        maxDistance_ = maxDistance;
    }

    // Plays the clip from its start (nothing without a clip, or while the
    // source or its object is inactive). A clip whose file has not arrived
    // yet is waited for: the source is silent and not playing, the host is
    // told the game wants it, and the clip starts from its start when it
    // arrives, unless the source was stopped, paused or given another clip
    // meanwhile.
    void Play();
    // The audio device's call when clip has arrived.
    void StartArrived(const std::shared_ptr<AudioClip>& clip);
    void Stop();
    // Pause freezes the position; UnPause goes on from there.
    void Pause();
    void UnPause();

    // Sounding now: false when stopped, paused, finished or inactive.
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    // Asked to play, silent until its clip's file arrives (then it starts).
    bool isWaiting() const { return state_ == State::Playing && awaiting_; }
    // Seconds into the clip (the silent back end's count in both modes).
    float time() const;

    void Update() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    // Game-clock seconds since the start of the current play.
    double Position() const;
    bool ClockSaysPlaying() const;
    void HaltChannel();
    void ApplyChannelVolume();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    long long lastActiveFrame_ = -2;  // the last frame the source was seen active
    float dopplerLevel_ = 1;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;

    State state_ = State::Stopped;
    bool playLoops_ = false;   // the loop flag the current play started with
    bool awaiting_ = false;    // asked to play before its clip's file arrived
    double startTime_ = 0;     // game clock at the start of the play
    double pausedAt_ = 0;      // position when paused
    int channel_ = -1;         // mixer channel, once one was needed
    unsigned channelGeneration_ = 0;  // the device opening it belongs to
};

// Hears the sources; only its enabled flag matters to the game.
class AudioListener : public Component {};

// A low-pass filter a source may carry; kept as settings only.
class AudioLowPassFilter : public Component {
public:
    float cutoffFrequency = 5000;
};

// Registers the "AudioSource" template reader (also done at load time).
void RegisterAudioTemplateReaders();

}  // namespace platform
