#pragma once
// Hands arbitrary bytes to the three file readers the way the game meets
// them: a table file in the resource folder, a template's text, and the
// preference file (or its backup) in the data directory. The fuzzers in
// fuzz/ and the regression tests beside this file share these feeders, so a
// saved input replays through exactly the path that found it.
//
// Every feeder tolerates what the readers are allowed to do with bad input:
// refuse it with an error line, or throw InvalidTableDataException for a
// table row (which the start-up load turns into its line). Anything else
// escapes: a crash, a sanitizer report, another exception, or a broken
// promise, which Feed returns as text (empty when all went well).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/resources/Assets.h"
#include "platform/resources/PrefStore.h"
#include "platform/resources/ResourceStore.h"
#include "platform/resources/Template.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/Renderer.h"
#include "platform/media/Tween.h"
#include "platform/ui/UIReaders.h"
#include "table/DataTableMgr.h"
#include "table/TableException.h"
#include "ui/LocalizationMgr.h"

namespace fuzz_feed {

namespace fs = std::filesystem;

// A private directory, on a memory file system when there is one (the
// preference writer syncs every file it writes), removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "vosket-fuzz-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

inline void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool LoggedError(const platform::LogCapture& log) {
    for (const platform::LogCapture::Line& line : log.Lines())
        if (line.level == platform::LogLevel::Error) return true;
    return false;
}

// ---- tables

// Input: one byte choosing the table (its number modulo the table count),
// then the text of that table's file. The text is stored as
// "Table/<Name>.xml" under a scratch resource root and read by the table's
// own container, as the start-up load does for each table in turn.
class TableFeeder {
public:
    TableFeeder() : previousRoot_(platform::ResourceStore::Main().Root()) {
        fs::create_directories(scratch_.Path() / "Table");
        platform::ResourceStore::Main().SetRoot(scratch_.Path());
        ReleaseTables();
        Framework::Table::DataTableMgr::Instance().Initialize();
    }
    ~TableFeeder() {
        ReleaseTables();
        platform::ResourceStore::Main().SetRoot(previousRoot_);
    }
    TableFeeder(const TableFeeder&) = delete;
    TableFeeder& operator=(const TableFeeder&) = delete;

    static constexpr int kTableCount = Framework::Table::DataTableMgr::eTableType_Max;

    std::string Feed(const uint8_t* data, size_t size) {
        if (size == 0) return {};
        Framework::Table::CargoBase* table =
            Framework::Table::DataTableMgr::Instance().GetTableByIndex(data[0] % kTableCount);
        const std::string name = table->SourceFileName();
        WriteFile(scratch_.Path() / "Table" / (name + ".xml"),
                  std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
        table->Unload();
        platform::LogCapture log;
        try {
            if (!table->LoadTableXMLData(name) && !LoggedError(log)) return "a refused table without an error line";
        } catch (const Framework::Table::InvalidTableDataException&) {
            // the start-up load logs this and stops the game
        }
        return {};
    }

private:
    static void ReleaseTables() {
        if (Framework::Table::DataTableMgr::HasInstance()) Framework::Table::DataTableMgr::Instance().Terminate();
    }
    ScratchDir scratch_;
    fs::path previousRoot_;
};

// ---- templates

// Input: a template's text. It is parsed, built in a fresh world with every
// component reader the game registers, run for a few frames, with draw set
// also drawn once into a small offscreen frame, and torn down. Art and sound
// paths resolve against whatever resource root is current.
class TemplateFeeder {
public:
    static constexpr int kFrames = 3;

    explicit TemplateFeeder(bool draw = false) : draw_(draw), screen_(platform::Engine::Get().screen()) {
        platform::ScreenSettings& screen = platform::Engine::Get().screen();
        screen.width = 108;  // a tenth of the design size keeps drawing cheap
        screen.height = 192;
        backend_.Init(screen);
        platform::RegisterUIComponents();
        platform::RegisterParticleTemplateReaders();
        platform::RegisterAnimatorTemplateReaders();
        platform::RegisterAnimationTemplateReaders();
        platform::RegisterTweenTemplateReaders();
        platform::RegisterAudioTemplateReaders();
        Framework::UI::RegisterUIFrameworkReaders();
    }
    ~TemplateFeeder() {
        platform::Assets::Main().Clear();
        platform::Engine::Get().screen() = screen_;
    }
    TemplateFeeder(const TemplateFeeder&) = delete;
    TemplateFeeder& operator=(const TemplateFeeder&) = delete;

    std::string Feed(const uint8_t* data, size_t size) {
        std::string problem;
        {
            platform::World world;
            platform::LogCapture log;
            auto tmpl = platform::Template::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
            if (!tmpl && !LoggedError(log)) problem = "a refused template without an error line";
            if (tmpl) {
                platform::Ref<platform::Object> built = tmpl->Instantiate();
                platform::Clock::Main().Reset();
                world.RunStarts();
                for (int frame = 0; frame < kFrames; ++frame) {
                    platform::Clock::Main().Advance(1.0 / 30.0);
                    world.RunUpdates();
                }
                world.RunDestroys();
                if (SDL_Renderer* target = draw_ ? backend_.Renderer() : nullptr)
                    platform::Renderer::Main().DrawFrame(target);
            }
        }
        platform::Clock::Main().Reset();
        platform::Assets::Main().Clear();
        return problem;
    }

private:
    bool draw_;
    platform::ScreenSettings screen_;
    platform::HeadlessBackend backend_;
};

// ---- preferences

// Input: one byte of mode, then the bytes of a file.
//   bit 0: the bytes are the backup, and the main file is broken;
//          otherwise they are the main file and there is no backup.
//   bit 1: the bytes are only the body; a header with the right size,
//          checksum and an entry count of one per line is put before them,
//          so the entry reader sees them and not the checksum test.
// After the load the store must still work: one new key is written, and a
// second store on the same directory must read back every key with the
// value the first one held.
class PrefsFeeder {
public:
    static constexpr std::string_view kProbeKey = "fuzz probe key";

    std::string Feed(const uint8_t* data, size_t size) {
        if (size == 0) return {};
        const uint8_t mode = data[0];
        std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
        if (mode & 2) bytes = WithHeader(bytes);

        ScratchDir dir;
        const fs::path main = dir.Path() / platform::PrefStore::kFileName;
        if (mode & 1) {
            WriteFile(main, "not a preference file\n");
            WriteFile(fs::path(main) += platform::PrefStore::kBackupSuffix, bytes);
        } else {
            WriteFile(main, bytes);
        }

        std::vector<std::pair<std::string, std::string>> loaded;
        {
            platform::PrefStore store(dir.Path());
            store.ForEachAsText([&](const std::string& key, const std::string& value) {
                loaded.emplace_back(key, value);
            });
            if (loaded.size() != store.KeyCount()) return "key count differs from the keys listed";
            if (store.HasKey(kProbeKey)) return {};  // the input named the probe itself
            store.SetInt(kProbeKey, 1);
            if (!store.Flush()) return "flush after a load failed";
        }
        loaded.emplace_back(std::string(kProbeKey), "1");
        std::sort(loaded.begin(), loaded.end());

        std::vector<std::pair<std::string, std::string>> reread;
        platform::PrefStore again(dir.Path());
        again.ForEachAsText([&](const std::string& key, const std::string& value) {
            reread.emplace_back(key, value);
        });
        if (reread != loaded) return "the written store reads back different";
        return {};
    }

    static std::string WithHeader(const std::string& body) {
        size_t lines = static_cast<size_t>(std::count(body.begin(), body.end(), '\n'));
        // CRC-32 (the zip one), bit by bit.
        uint32_t crc = ~0u;
        for (unsigned char byte : body) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc = ~crc;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", crc);
        return "VOSKETPREFS 1 " + std::to_string(lines) + " " + std::to_string(body.size()) + " " + hex + "\n" +
               body;
    }
};

}  // namespace fuzz_feed
