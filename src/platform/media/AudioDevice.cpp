/*
 * Opens SDL_mixer on first need or settles for silence, decodes clips and lends mixer channels to
 * sources. The mode decides what callers get: outside Mixer there are no chunks and no channels,
 * and sources go by the clock alone. Opening and closing both raise generation_, which invalidates
 * channel numbers handed out before. Clips are held weakly, but sounding_ holds plain pointers, so
 * a source must untrack itself before it goes.
 */
#include "platform/media/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace platform {

namespace {
// The pool and the dedicated sources of the game fit; more are added on need.
constexpr int kInitialChannels = 32;
}  // namespace

AudioDevice& AudioDevice::Main() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() { Close(); }

AudioDevice::Mode AudioDevice::EnsureOpen() {
    if (mode_ != Mode::Closed) return mode_;
    if (Application::isHeadless()) OpenSilent();
    else OpenMixer();
    return mode_;
}

bool AudioDevice::OpenMixer() {
    if (mode_ == Mode::Mixer) return true;
    if (mode_ == Mode::Silent) Close();
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (ok) {
        Mix_Init(MIX_INIT_OGG);
        ok = Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, 2048) == 0;
        // SDL counts subsystem openings, so the successful one above is given back when the mixer
        // itself fails.
        if (!ok) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!ok) {
        Log::Warning(std::string("Audio device unavailable, running silent : ") + SDL_GetError());
        mode_ = Mode::Silent;
        ++generation_;
        return false;
    }
    mode_ = Mode::Mixer;
    ++generation_;
    allocated_ = Mix_AllocateChannels(kInitialChannels);
    // A fresh mixer numbers its channels from 0 again, so nothing is carried over from an earlier
    // opening.
    nextChannel_ = 0;
    freeChannels_.clear();
    HookFrames();
    // Close before SDL itself goes, while the chunks can still be freed.
    // Closing twice does nothing, so every opening may add its hook.
    Engine::Get().AddShutdownHook([] { AudioDevice::Main().Close(); });
    return true;
}

void AudioDevice::OpenSilent() {
    if (mode_ == Mode::Mixer) Close();
    mode_ = Mode::Silent;
    ++generation_;
    HookFrames();
}

void AudioDevice::HookFrames() {
    Engine::Get().AddFrameEndHook([] { AudioDevice::Main().StopInactiveSources(); });
}

void AudioDevice::Track(AudioSource* source) {
    if (std::find(sounding_.begin(), sounding_.end(), source) == sounding_.end()) sounding_.push_back(source);
}

void AudioDevice::Untrack(AudioSource* source) { std::erase(sounding_, source); }

void AudioDevice::StopInactiveSources() {
    // Stop() untracks the source itself, so walk from the back.
    for (size_t i = sounding_.size(); i-- > 0;) {
        // Guards against a Stop that took more than one source off the list, which would leave i
        // past its end.
        if (i >= sounding_.size()) continue;
        AudioSource* source = sounding_[i];
        if (!source->isActiveAndEnabled()) source->Stop();
    }
}

// The order matters: channels halt before their chunks are freed, and chunks are freed before the
// mixer closes. Clearing a clip's chunk also lets ChunkFor decode it again after a reopening.
// Tracked sources stay listed; their old channel numbers no longer match the generation.
void AudioDevice::Close() {
    if (mode_ == Mode::Mixer) {
        Mix_HaltChannel(-1);
        for (auto& weak : decoded_)
            if (auto clip = weak.lock()) clip->SetChunk(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    decoded_.clear();
    ahead_.clear();
    aheadWaiting_.clear();
    arrivedWhileSuspended_.clear();
    freeChannels_.clear();
    suspendedChannels_.clear();
    suspended_ = false;
    nextChannel_ = 0;
    allocated_ = 0;
    mode_ = Mode::Closed;
    ++generation_;
}

void AudioDevice::SetSuspended(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    if (mode_ == Mode::Mixer && on) {
        suspendedChannels_.clear();
        // Mix_Playing also counts paused channels, so the second test is what keeps sounds the
        // game paused out of the list to resume.
        for (int ch = 0; ch < allocated_; ++ch)
            if (Mix_Playing(ch) && !Mix_Paused(ch)) {
                Mix_Pause(ch);
                suspendedChannels_.push_back(ch);
            }
        return;
    }
    if (on) return;
    for (int ch : suspendedChannels_) Mix_Resume(ch);
    suspendedChannels_.clear();
    std::vector<std::weak_ptr<AudioClip>> arrived;
    // suspended_ is already false here, so ClipArrived goes through instead of queueing the clip
    // again. The swap leaves the member empty while the copy is walked.
    arrived.swap(arrivedWhileSuspended_);
    for (const std::weak_ptr<AudioClip>& weak : arrived)
        if (std::shared_ptr<AudioClip> clip = weak.lock()) ClipArrived(clip);
}

Mix_Chunk* AudioDevice::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || mode_ != Mode::Mixer) return nullptr;
    if (clip->chunk()) return clip->chunk();
    if (clip->decodeFailed() || clip->pending()) return nullptr;
    Mix_Chunk* chunk = nullptr;
    // The 1 makes SDL_mixer close the stream itself, whether or not decoding succeeds.
    if (SDL_RWops* rw = SDL_RWFromFile(clip->file().c_str(), "rb")) chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) {
        Log::Warning("Audio clip could not be decoded : " + clip->file() + " : " + Mix_GetError());
        // Remembered on the clip, so later calls return null without another try or another log
        // line.
        clip->MarkDecodeFailed();
        return nullptr;
    }
    clip->SetChunk(chunk);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The chunk is already in the output format, so its size gives a length that replaces the one
    // from the headers. In 16-bit stereo a frame takes 4 bytes: 352800 bytes are 88200 frames, or
    // 2 seconds at 44100 Hz.
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        if (bytesPerFrame > 0) clip->SetLength(static_cast<float>(double(chunk->alen) / bytesPerFrame / frequency));
    }
    // Drops clips that are gone, so the list does not grow with every clip ever decoded.
    std::erase_if(decoded_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    decoded_.push_back(clip);
    return chunk;
}

// A pending clip waits in its own list until ClipArrived passes it here again. A clip may be
// queued twice; DecodeNextAhead skips it once it has a chunk.
void AudioDevice::DecodeAhead(const std::shared_ptr<AudioClip>& clip) {
    if (clip && clip->pending()) aheadWaiting_.push_back(clip);
    else if (clip && !clip->chunk() && !clip->decodeFailed()) ahead_.push_back(clip);
}

// Arrived must have been called on the clip first, as a pending one is ignored.
void AudioDevice::ClipArrived(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->pending()) return;
    if (suspended_) {
        // Nobody hears the game now: it starts when the game is seen again.
        arrivedWhileSuspended_.push_back(clip);
        return;
    }
    bool ahead = false;
    // Removes this clip and any expired ones in one pass, noting whether this one was waiting.
    std::erase_if(aheadWaiting_, [&](const std::weak_ptr<AudioClip>& weak) {
        std::shared_ptr<AudioClip> c = weak.lock();
        if (c == clip) ahead = true;
        return !c || c == clip;
    });
    if (ahead) DecodeAhead(clip);
    // Play() tracks the source again: walk a copy.
    const std::vector<AudioSource*> sources = sounding_;
    // Starting one source may untrack or destroy another, so each pointer is looked up in the live
    // list before it is used.
    for (AudioSource* source : sources)
        if (std::find(sounding_.begin(), sounding_.end(), source) != sounding_.end()) source->StartArrived(clip);
}

bool AudioDevice::DecodeNextAhead() {
    if (mode_ == Mode::Silent) ahead_.clear();  // nothing is ever decoded
    if (mode_ != Mode::Mixer) return false;
    // Entries that are gone, already decoded or failed are skipped at no cost, so a call makes at
    // most one decoding attempt. It returns true even when that attempt fails.
    while (!ahead_.empty()) {
        std::shared_ptr<AudioClip> clip = ahead_.front().lock();
        ahead_.pop_front();
        if (clip && !clip->chunk() && !clip->decodeFailed()) {
            ChunkFor(clip);
            return true;
        }
    }
    return false;
}

// Reuses released channels first, then takes the next unused number, doubling the pool when it
// runs out: with all 32 taken it asks for 64 and hands out channel 32. Gives -1 when the mixer
// grants no more.
int AudioDevice::AcquireChannel() {
    if (mode_ != Mode::Mixer) return -1;
    if (!freeChannels_.empty()) {
        int ch = freeChannels_.back();
        freeChannels_.pop_back();
        return ch;
    }
    if (nextChannel_ >= allocated_) allocated_ = Mix_AllocateChannels(allocated_ > 0 ? allocated_ * 2 : kInitialChannels);
    return nextChannel_ < allocated_ ? nextChannel_++ : -1;
}

void AudioDevice::ReleaseChannel(int channel, unsigned generation) {
    // A number from an earlier opening may belong to another source by now, and halting it would
    // cut that sound off.
    if (channel < 0 || generation != generation_ || mode_ != Mode::Mixer) return;
    Mix_HaltChannel(channel);
    freeChannels_.push_back(channel);
}

}  // namespace platform
