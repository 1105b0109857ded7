/*
 * Plays a clip on a mixer channel when there is one, and otherwise keeps only the time it would
 * have taken. Play records the start on the game clock in both cases, so positions come from the
 * clock, while isPlaying asks the mixer when it is open. If the clip's file is still pending, Play
 * requests it and waits, and the device calls StartArrived later. A source keeps its channel
 * between plays and gives it back when destroyed.
 */
#include "platform/media/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/AudioDevice.h"
#include "platform/resources/Assets.h"
#include "platform/resources/Pieces.h"
#include "platform/resources/Template.h"

namespace platform {

namespace {
// Channel numbers outlive the mixer that gave them out, so each use checks that the mixer is open
// and still the same opening.
bool UsableChannel(int channel, unsigned generation) {
    AudioDevice& device = AudioDevice::Main();
    return channel >= 0 && device.mixing() && generation == device.generation();
}
}  // namespace

// Running after OnDestroy is harmless: channel_ is -1 by then, and Untrack ignores a source that
// is not listed.
AudioSource::~AudioSource() {
    HaltChannel();
    AudioDevice::Main().Untrack(this);
}

void AudioSource::OnDestroy() {
    HaltChannel();
    state_ = State::Stopped;
    AudioDevice::Main().Untrack(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stops while the old clip is still set, which also ends any wait for its file.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    // clamp would let NaN through, since every comparison with it is false.
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    ApplyChannelVolume();
}

// Takes effect at the next Play; a sound already running keeps the flag copied into playLoops_.
void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::Update() {
    // Updates run only while active and enabled, so a gap in the frames seen
    // means the source was inactive in between and has just woken up.
    const long long frame = Clock::Main().frameCount;
    // Last seen on frame 10, the source is not waking on frame 11 but is on frame 12. A clip that
    // simply ended is therefore not started again.
    const bool woke = lastActiveFrame_ < frame - 1;
    lastActiveFrame_ = frame;
    if (playOnAwake_ && woke && !isPlaying()) Play();
}

void AudioSource::Play() {
    // Comes before the checks, so Play on an inactive source or one without a clip still silences
    // what was running.
    Stop();
    if (!clip_ || !isActiveAndEnabled()) return;
    state_ = State::Playing;
    playLoops_ = loop_;
    startTime_ = Clock::Main().time;
    AudioDevice& device = AudioDevice::Main();
    // Tracked before any early return: the device finds waiting sources through this list, and
    // silent ones must also stop when they go inactive.
    device.Track(this);
    awaiting_ = clip_->pending();
    if (awaiting_) {
        Pieces& pieces = Pieces::Main();
        pieces.Want(pieces.PieceOf(clip_->file()));
        return;
    }
    // Without a mixer the state and start time set above are all that playing needs.
    if (device.EnsureOpen() != AudioDevice::Mode::Mixer) return;
    Mix_Chunk* chunk = device.ChunkFor(clip_);
    if (!chunk) return;
    // The channel from the last play is reused; a new one is taken only if there is none or the
    // mixer was reopened.
    if (!UsableChannel(channel_, channelGeneration_)) {
        channel_ = device.AcquireChannel();
        channelGeneration_ = device.generation();
    }
    if (channel_ < 0) return;
    // A recycled channel still has the volume of its last user, so it is set before the sound
    // starts.
    ApplyChannelVolume();
    Mix_PlayChannel(channel_, chunk, playLoops_ ? -1 : 0);
}

void AudioSource::StartArrived(const std::shared_ptr<AudioClip>& clip) {
    // A paused source starts when it is unpaused.
    if (clip != clip_ || !awaiting_ || state_ != State::Playing) return;
    const bool loops = loop_;
    // Play copies loop_ into playLoops_, so the old request is lent to it and the current setting
    // put back after. If looping was switched off during the wait, this play still loops and the
    // next one does not.
    loop_ = playLoops_;  // the loop flag it was asked to play with
    Play();
    loop_ = loops;
}

void AudioSource::Stop() {
    // Stopped because it went inactive (the frame's end does that): whenever
    // it is active again, that is a wake-up, even on the very next frame.
    if (!isActiveAndEnabled()) lastActiveFrame_ = -2;
    state_ = State::Stopped;
    awaiting_ = false;
    AudioDevice::Main().Untrack(this);
    // Halts the sound but keeps the channel for the next Play.
    if (UsableChannel(channel_, channelGeneration_)) Mix_HaltChannel(channel_);
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    // Read before the state changes, because a paused source reports pausedAt_ itself.
    pausedAt_ = Position();
    state_ = State::Paused;
    if (UsableChannel(channel_, channelGeneration_)) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    // Moves the start so the pause does not count: paused at 2.5 and resumed at clock time 10, it
    // becomes 7.5 and the position is 2.5 again.
    startTime_ = Clock::Main().time - pausedAt_;
    // Must come before StartArrived, which ignores a source that is not in the Playing state.
    state_ = State::Playing;
    if (awaiting_) {
        // Its clip arrived while it was paused: it starts now.
        if (!clip_->pending()) StartArrived(clip_);
        return;
    }
    if (UsableChannel(channel_, channelGeneration_)) Mix_Resume(channel_);
}

double AudioSource::Position() const {
    switch (state_) {
        case State::Playing: return Clock::Main().time - startTime_;
        case State::Paused: return pausedAt_;
        default: return 0;
    }
}

// Stands in for the mixer when there is none. A clip of unknown length counts as finished at once
// unless it loops.
bool AudioSource::ClockSaysPlaying() const {
    if (!clip_) return false;
    if (playLoops_) return true;
    // A hair of slack so a clip ends on the frame its length is reached.
    return Position() < double(clip_->length()) - 1e-7;
}

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing || !clip_ || awaiting_ || !isActiveAndEnabled()) return false;
    if (AudioDevice::Main().mixing()) {
        if (!UsableChannel(channel_, channelGeneration_) || !clip_->chunk()) return false;
        // The chunk is compared as well, so a different sound on the channel does not count as
        // this clip.
        return Mix_Playing(channel_) != 0 && Mix_GetChunk(channel_) == clip_->chunk();
    }
    return ClockSaysPlaying();
}

float AudioSource::time() const {
    if (!clip_ || state_ == State::Stopped) return 0;
    double pos = Position();
    double length = clip_->length();
    if (length <= 0) return 0;
    // The position itself is never wrapped: 7 seconds into a clip of 3, a looping source reports 1
    // and a one-shot reports 3.
    if (playLoops_) return static_cast<float>(std::fmod(pos, length));
    return static_cast<float>(std::min(pos, length));
}

void AudioSource::HaltChannel() {
    if (channel_ >= 0) AudioDevice::Main().ReleaseChannel(channel_, channelGeneration_);
    // Forgetting the number keeps the channel from being released twice and then lent to two
    // sources.
    channel_ = -1;
}

// Scales 0..1 to the mixer's 0..128, so 0.5 becomes 64. Without a usable channel nothing happens
// here, and Play applies the stored volume later.
void AudioSource::ApplyChannelVolume() {
    if (UsableChannel(channel_, channelGeneration_))
        Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void RegisterAudioTemplateReaders() {
    // <AudioSource clip="Sounds/..." volume="1" loop="0" playOnAwake="0" doppler="1"
    //              spatialBlend="0" minDistance="1" maxDistance="500"/>
    Template::RegisterReader("AudioSource", [](Object& obj, const pugi::xml_node& e, TemplateBuild& build) {
        Ref<AudioSource> src = obj.AddComponent<AudioSource>();
        std::string clipPath = Attr::Str(e, "clip");
        if (!clipPath.empty()) {
            auto clip = Assets::Main().LoadClip(clipPath);
            if (!clip) Log::Warning("Template " + build.source() + " : audio clip not found : " + clipPath);
            // A clip that was not found is set as null: the source is still built, and Play does
            // nothing on it.
            src->SetClip(clip);
        }
        src->SetVolume(Attr::Float(e, "volume", 1));
        src->SetLoop(Attr::Bool(e, "loop", false));
        src->SetPlayOnAwake(Attr::Bool(e, "playOnAwake", false));
        src->SetDopplerLevel(Attr::Float(e, "doppler", 1));
        src->SetSpatialBlend(Attr::Float(e, "spatialBlend", 0));
        src->SetDistances(Attr::Float(e, "minDistance", 1), Attr::Float(e, "maxDistance", 500));
        src->SetEnabled(Attr::Bool(e, "enabled", true));
        return true;
    });
    Template::RegisterReader("AudioListener", [](Object& obj, const pugi::xml_node& e, TemplateBuild&) {
        obj.AddComponent<AudioListener>()->SetEnabled(Attr::Bool(e, "enabled", true));
        return true;
    });
    Template::RegisterReader("AudioLowPassFilter", [](Object& obj, const pugi::xml_node& e, TemplateBuild&) {
        Ref<AudioLowPassFilter> f = obj.AddComponent<AudioLowPassFilter>();
        f->cutoffFrequency = Attr::Float(e, "cutoff", 5000);
        f->SetEnabled(Attr::Bool(e, "enabled", true));
        return true;
    });
}

namespace {
// Templates can name audio components as soon as the audio layer is linked.
const bool kAudioReadersRegistered = (RegisterAudioTemplateReaders(), true);
}  // namespace

}  // namespace platform
