#include "platform/media/AudioClip.h"

#include <SDL_mixer.h>

#include <filesystem>

namespace platform {

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->file_ = file;
    c->name_ = std::filesystem::path(file).stem().string();
    return c;
}

void AudioClip::SetChunk(Mix_Chunk* chunk) {
    if (chunk_ && chunk_ != chunk) Mix_FreeChunk(chunk_);
    chunk_ = chunk;
}

}  // namespace platform
