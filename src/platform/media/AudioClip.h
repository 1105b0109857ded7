#pragma once
// An audio clip: a sound file loaded once and shared by every source that
// plays it. The audio device decodes it on first play when a mixer is open;
// its length is read from the file's headers at load, so headless runs know
// it without decoding.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace platform {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads the file's length; nothing when the file is missing.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file);
    // A clip whose file has not arrived yet (Pieces): it has no length and
    // plays nothing until Arrived reads it.
    static std::shared_ptr<AudioClip> Pending(const std::string& file);
    bool pending() const { return pending_; }
    // The file is in place now.
    void Arrived();
    // Seconds of sound by the headers of an OGG Vorbis or a WAV file; 0 when
    // they cannot be read.
    static float ReadLength(const std::string& file);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& file() const { return file_; }
    // Seconds; 0 when unknown.
    float length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds; }

    Mix_Chunk* chunk() const { return chunk_; }
    void SetChunk(Mix_Chunk* chunk);
    bool decodeFailed() const { return decodeFailed_; }
    void MarkDecodeFailed() { decodeFailed_ = true; }

private:
    AudioClip() = default;
    std::string name_;
    std::string file_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
    bool decodeFailed_ = false;
    bool pending_ = false;
};

}  // namespace platform
