#include "platform/media/AudioSource.h"

namespace platform {

AudioSource::~AudioSource() = default;
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
void AudioSource::SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
void AudioSource::SetLoop(bool loop) { loop_ = loop; }
void AudioSource::Play() {}
void AudioSource::Stop() {}
void AudioSource::Pause() {}
void AudioSource::UnPause() {}
bool AudioSource::isPlaying() const { return false; }
float AudioSource::time() const { return 0; }
void AudioSource::OnDestroy() {}
double AudioSource::Position() const { return 0; }
bool AudioSource::ClockSaysPlaying() const { return false; }
void AudioSource::HaltChannel() {}
void AudioSource::ApplyChannelVolume() {}
void RegisterAudioTemplateReaders() {}

}  // namespace platform
