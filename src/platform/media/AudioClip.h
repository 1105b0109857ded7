#pragma once
// An audio clip: a sound file loaded once and shared by every source that
// plays it. The audio layer decodes it when a device is open; headless runs
// only need its length.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace platform {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads the file; decoding happens in the audio layer.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& file() const { return file_; }
    // Seconds; 0 until known.
    float length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds; }

    Mix_Chunk* chunk() const { return chunk_; }
    void SetChunk(Mix_Chunk* chunk);

private:
    AudioClip() = default;
    std::string name_;
    std::string file_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace platform
