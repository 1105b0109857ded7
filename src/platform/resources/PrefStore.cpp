#include "platform/resources/PrefStore.h"

#include <cstdio>

// File format (version 1). One header line, then the body:
//
//   VOSKETPREFS 1 <entries> <body bytes> <crc32 of the body, 8 hex digits>\n
//   <kind> <key bytes> <value bytes> <key> <value>\n      (once per entry)
//
// kind is 'i' (int, decimal), 'f' (float, shortest decimal that reads back
// to the same bits) or 's' (string, raw bytes). The two lengths are decimal
// byte counts, so keys and strings may hold any byte: newlines, NUL,
// quotes, UTF-8. A file is accepted only whole: the header must parse, the
// body must have exactly the announced size, CRC and entry count, and every
// entry must parse. Anything else is treated as unreadable.
//
// Writing: the body goes to "<file>.tmp", which is flushed to the device
// (fsync) and closed; the current file, when it is known to be good, is
// renamed to "<file>.bak"; the temporary is renamed over "<file>"; the
// directory is synced. At every instant either the file or the backup is a
// complete, good copy. Loading tries the file, then the backup.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include "platform/core/CharConv.h"
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/UserDirs.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::string_view kMagic = "VOSKETPREFS";
constexpr int kVersion = 1;

uint32_t Crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

template <class T>
void AppendNumber(std::string& out, T value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

template <class T>
void AppendHex(std::string& out, T value, int width) {
    char text[16];
    auto result = std::to_chars(text, text + sizeof text, value, 16);
    int digits = static_cast<int>(result.ptr - text);
    out.append(static_cast<size_t>(width > digits ? width - digits : 0), '0');
    out.append(text, result.ptr);
}

// A number that fills the whole text.
template <class T>
bool ParseWhole(std::string_view text, T& value, int base = 10) {
    if (text.empty()) return false;
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(text.data(), text.data() + text.size(), value);
    else
        result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Reads a run of digits ended by one space, advancing pos.
bool ReadLength(std::string_view body, size_t& pos, size_t& length) {
    size_t space = body.find(' ', pos);
    if (space == std::string_view::npos || space == pos || space - pos > 12) return false;
    if (!ParseWhole(body.substr(pos, space - pos), length)) return false;
    pos = space + 1;
    return true;
}

struct ReadResult {
    std::string problem;  // empty when the file was read
    bool missing = false;
};

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void SyncDirectory(const fs::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

using ValueMap = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

// Parses a whole file into values, which it changes only on success. The
// one place that trusts nothing it reads.
ReadResult ReadFile(const fs::path& path, ValueMap& values) {
    ReadResult r;
    std::string data;
    FileReadResult read = ReadRegularFile(path, PrefStore::kMaxFileBytes, data);
    if (!read.ok()) {
        r.missing = read.missing;
        r.problem = read.problem;
        return r;
    }

    std::string_view all(data);
    size_t eol = all.find('\n');
    if (eol == std::string_view::npos || eol > 128) {
        r.problem = data.empty() ? "empty" : "bad header";
        return r;
    }
    // Header fields: magic, version, entries, body bytes, crc.
    std::string_view header = all.substr(0, eol);
    std::array<std::string_view, 5> field;
    size_t fieldCount = 0;
    for (size_t pos = 0; pos <= header.size() && fieldCount < field.size() + 1;) {
        size_t space = header.find(' ', pos);
        if (space == std::string_view::npos) space = header.size();
        if (fieldCount < field.size()) field[fieldCount] = header.substr(pos, space - pos);
        ++fieldCount;
        pos = space + 1;
    }
    int version = 0;
    size_t entries = 0, bodySize = 0;
    uint32_t crc = 0;
    if (fieldCount < 2 || field[0] != kMagic || !ParseWhole(field[1], version)) {
        r.problem = "bad header";
        return r;
    }
    if (version != kVersion) {
        r.problem = "unknown version " + std::string(field[1]);
        return r;
    }
    if (fieldCount != field.size() || !ParseWhole(field[2], entries) || !ParseWhole(field[3], bodySize) ||
        field[4].size() != 8 || !ParseWhole(field[4], crc, 16)) {
        r.problem = "bad header";
        return r;
    }
    std::string_view body = all.substr(eol + 1);
    if (body.size() < bodySize) {
        r.problem = "truncated";
        return r;
    }
    if (body.size() > bodySize) {
        r.problem = "trailing bytes";
        return r;
    }
    if (Crc32(body) != crc) {
        r.problem = "bad checksum";
        return r;
    }

    ValueMap parsed;
    size_t pos = 0, count = 0;
    while (pos < body.size()) {
        char kind = body[pos];
        size_t keyLength = 0, valueLength = 0;
        if (pos + 2 > body.size() || body[pos + 1] != ' ') break;
        pos += 2;
        if (!ReadLength(body, pos, keyLength) || !ReadLength(body, pos, valueLength)) break;
        if (body.size() - pos < keyLength + valueLength + 2) break;
        std::string_view key = body.substr(pos, keyLength);
        if (body[pos + keyLength] != ' ') break;
        std::string_view text = body.substr(pos + keyLength + 1, valueLength);
        if (body[pos + keyLength + 1 + valueLength] != '\n') break;
        pos += keyLength + valueLength + 2;
        if (kind == 'i') {
            int v = 0;
            if (!ParseWhole(text, v)) break;
            parsed.insert_or_assign(std::string(key), v);
        } else if (kind == 'f') {
            float v = 0;
            if (!ParseWhole(text, v)) break;
            parsed.insert_or_assign(std::string(key), v);
        } else if (kind == 's') {
            parsed.insert_or_assign(std::string(key), std::string(text));
        } else {
            break;
        }
        ++count;
    }
    if (pos != body.size() || count != entries) {
        r.problem = "bad entry";
        return r;
    }
    values = std::move(parsed);
    return r;
}

// The disk side of a write: the new file goes to "<main>.tmp" (created
// afresh, so nothing planted under that name, a link least of all, is
// followed or truncated), is synced and renamed over main; when keepBackup,
// the current main becomes "<main>.bak" first. Empty on success, else the
// step that failed with the reason.
std::string WriteAtomically(const fs::path& main, std::string_view header, std::string_view body, bool keepBackup) {
    fs::path temp = main;
    temp += PrefStore::kTempSuffix;
    fs::path backup = main;
    backup += PrefStore::kBackupSuffix;
    auto failed = [](const char* step) { return std::string(step) + " : " + ErrnoText(); };

    // A stale temporary from a crash, or anything else there, goes first.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return failed("open");
    bool written = WriteAll(fd, header) && WriteAll(fd, body) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && written) {
        ::unlink(temp.c_str());
        return failed("close");
    }
    if (!written) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        return failed("write");
    }
    if (keepBackup) ::rename(main.c_str(), backup.c_str());
    if (::rename(temp.c_str(), main.c_str()) != 0) return failed("rename");
    SyncDirectory(main.parent_path());
    return {};
}

}  // namespace

PrefStore& PrefStore::Main() {
    // Never destroyed: the log it might write to at exit could already be
    // gone. The engine flushes it at teardown.
    static PrefStore* store = new PrefStore();
    return *store;
}

fs::path PrefStore::DefaultDirectory() {
    fs::path data = XdgDirectory("XDG_DATA_HOME", fs::path(".local") / "share");
    // No home folder at all: the working folder, as a last resort.
    return (data.empty() ? fs::current_path() / ".local" / "share" : data) / "vosket";
}

PrefStore::~PrefStore() {
    if (dirty_ && !directory_.empty()) Write(lastTickTime_);
}

bool PrefStore::SetDirectory(const fs::path& directory) {
    Flush();  // what the old directory has not seen yet
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec || !fs::is_directory(directory, ec)) {
        Log::Error("PrefStore : cannot create " + directory.string() + " : " + ec.message() +
                   ", preferences will not be kept");
        directory_.clear();
        directoryRefused_ = true;
        return false;
    }
    directory_ = directory;
    directoryRefused_ = false;
    writeFailing_ = false;
    Load();
    return true;
}

fs::path PrefStore::FilePath() const { return directory_.empty() ? fs::path() : directory_ / kFileName; }

void PrefStore::Load() {
    values_.clear();
    dirty_ = false;
    mainFileGood_ = false;
    fs::path main = FilePath();
    fs::path backup = main;
    backup += kBackupSuffix;

    ReadResult first = ReadFile(main, values_);
    if (first.problem.empty()) {
        mainFileGood_ = true;
        return;
    }
    ReadResult second = ReadFile(backup, values_);
    if (second.problem.empty()) {
        Log::Warning("PrefStore : " + main.string() + " " +
                     (first.missing ? std::string("missing") : "unreadable (" + first.problem + ")") +
                     ", loaded the backup");
        return;
    }
    if (first.missing && second.missing) {
        Log::Info("PrefStore : no saved preferences in " + directory_.string());
        return;
    }
    Log::Warning("PrefStore : " + main.string() + " (" + first.problem + ") and its backup (" + second.problem +
                 ") are unreadable, starting empty");
}

template <class T>
const T* PrefStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

template <class T>
void PrefStore::Set(std::string_view key, T&& value) {
    using Stored = std::conditional_t<std::is_same_v<std::decay_t<T>, std::string_view>, std::string, std::decay_t<T>>;
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), Stored(value));
    } else if (Stored* current = std::get_if<Stored>(&it->second)) {
        if (*current == value) return;
        *current = value;
    } else {
        it->second = Stored(value);
    }
    dirty_ = true;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PrefStore::SetFloat(std::string_view key, float value) {
    // Compare bits, not values: a NaN must still be stored, and -0 differs from 0.
    auto it = values_.find(key);
    if (it != values_.end())
        if (const float* current = std::get_if<float>(&it->second))
            if (std::memcmp(current, &value, sizeof value) == 0) return;
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    dirty_ = true;
}

void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, value); }

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PrefStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PrefStore::Tick(double realTimeSeconds) {
    lastTickTime_ = realTimeSeconds;
    if (!dirty_ || directory_.empty()) return false;
    if (lastWriteTime_) {
        double since = realTimeSeconds - *lastWriteTime_;
        // A clock that went backwards does not hold writes back forever.
        if (since >= 0.0 && since < flushInterval_) return false;
    }
    return Write(realTimeSeconds);
}

bool PrefStore::Flush() {
    if (directory_.empty()) return false;
    if (!dirty_) return true;
    return Write(lastTickTime_);
}

bool PrefStore::Write(double now) {
    lastWriteTime_ = now;  // a failing disk is retried once per interval, too

    std::string& body = buffer_;
    body.clear();
    std::string number;
    for (const auto& [key, value] : values_) {
        char kind = 's';
        std::string_view text;
        number.clear();
        if (const int* i = std::get_if<int>(&value)) {
            kind = 'i';
            AppendNumber(number, *i);
            text = number;
        } else if (const float* f = std::get_if<float>(&value)) {
            kind = 'f';
            AppendNumber(number, *f);
            text = number;
        } else {
            text = std::get<std::string>(value);
        }
        body += kind;
        body += ' ';
        AppendNumber(body, key.size());
        body += ' ';
        AppendNumber(body, text.size());
        body += ' ';
        body += key;
        body += ' ';
        body += text;
        body += '\n';
    }
    std::string header(kMagic);
    header += ' ';
    AppendNumber(header, kVersion);
    header += ' ';
    AppendNumber(header, values_.size());
    header += ' ';
    AppendNumber(header, body.size());
    header += ' ';
    AppendHex(header, Crc32(body), 8);
    header += '\n';

    fs::path main = FilePath();
    std::string failedStep = WriteAtomically(main, header, body, mainFileGood_);
    if (!failedStep.empty()) {
        if (!writeFailing_)
            Log::Error("PrefStore : cannot write " + main.string() + " (" + failedStep +
                       "), keeping the changes in memory");
        writeFailing_ = true;
        return false;
    }

    if (writeFailing_) Log::Info("PrefStore : writing " + main.string() + " works again");
    writeFailing_ = false;
    mainFileGood_ = true;
    dirty_ = false;
    ++writeCount_;
    bytesWritten_ += header.size() + body.size();
    if (onWritten_) onWritten_(header + body);
    return true;
}

std::string PrefStore::ValueText(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
        return buf;
    }
    return std::get<std::string>(v);
}

}  // namespace platform
