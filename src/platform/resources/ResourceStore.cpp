/*
 * Turns resource names into files below one root directory and reads them. Lookups pass a lexical
 * check of the name, then try a caller's list of extensions in order, so the first match decides.
 * Resolve asks the disk, while ResolvePending applies the same naming to files that Pieces still
 * expects. Reads go through Resolve and hand back an empty optional on failure. Locate picks a
 * directory that can serve as the root, but setting it is left to the caller, and lookups depend
 * on SetRoot having run.
 */
#include "platform/resources/ResourceStore.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/resources/Pieces.h"

namespace fs = std::filesystem;

namespace platform {

ResourceStore& ResourceStore::Main() {
    static ResourceStore store;
    return store;
}

// The root is kept canonical because Resolve compares it with canonical file paths; a root reached
// through a link would otherwise seem not to contain its own files. If that fails, the path is
// kept as given.
void ResourceStore::SetRoot(const fs::path& root) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(root, ec);
    root_ = ec ? root : canonical;
}

bool ResourceStore::IsSafePath(std::string_view path) const {
    if (path.empty()) return false;
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole components, so "a/../b" is refused while "a..b/c" passes.
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> ResourceStore::Resolve(std::string_view path,
                                               std::initializer_list<std::string_view> extensions) const {
    if (!IsSafePath(path)) {
        Log::Warning("ResourceStore refused path : " + std::string(path));
        return std::nullopt;
    }
    fs::path base = root_ / fs::path(std::string(path));
    std::error_code ec;
    std::string ext = base.extension().string();
    // A name that already carries a listed extension is tried as it stands first. The comparison
    // is case-sensitive.
    for (std::string_view e : extensions) {
        if (!ext.empty() && ext == e && fs::is_regular_file(base, ec)) return base;
    }
    // The extension is appended, never substituted: "items.v2" with ".xml" becomes "items.v2.xml".
    for (std::string_view e : extensions) {
        fs::path candidate = base;
        candidate += std::string(e);
        if (fs::is_regular_file(candidate, ec)) {
            // A symbolic link inside the store must not lead out of it.
            fs::path real = fs::weakly_canonical(candidate, ec);
            if (ec) continue;
            // With root "/a/res", a link to "/a/other/x" yields "../other/x" and is refused. An
            // empty result means no relative path could be formed.
            auto rel = real.lexically_relative(root_);
            if (rel.empty() || *rel.begin() == "..") {
                Log::Warning("ResourceStore refused path : " + std::string(path));
                return std::nullopt;
            }
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> ResourceStore::ResolvePending(std::string_view path,
                                                      std::initializer_list<std::string_view> extensions) const {
    const Pieces& pieces = Pieces::Main();
    // Unlike Resolve, this rejects a bad name without logging.
    if (!pieces.AnyPending() || !IsSafePath(path)) return std::nullopt;
    fs::path base = root_ / fs::path(std::string(path));
    std::string ext = base.extension().string();
    for (std::string_view e : extensions)
        if (!ext.empty() && ext == e && !pieces.PieceOf(base.string()).empty()) return base;
    for (std::string_view e : extensions) {
        fs::path candidate = base;
        candidate += std::string(e);
        if (!pieces.PieceOf(candidate.string()).empty()) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ResourceStore::ReadBytes(std::string_view path,
                                                    std::initializer_list<std::string_view> extensions,
                                                    size_t maxBytes) const {
    auto file = Resolve(path, extensions);
    if (!file) return std::nullopt;
    std::string bytes;
    FileReadResult read = ReadRegularFile(*file, maxBytes, bytes);
    if (!read.ok()) {
        // A file that vanished after Resolve found it counts as an ordinary miss and is not
        // logged.
        if (!read.missing) Log::Warning("ResourceStore cannot read " + file->string() + " : " + read.problem);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ResourceStore::ReadText(std::string_view path, size_t maxBytes) const {
    return ReadBytes(path, {".xml", ".txt", ".json"}, maxBytes);
}

namespace {
// The running program's own file; argv0 only when the system cannot say
// (started through PATH, argv0 is a bare name that says nothing of where).
fs::path RunningExecutable(const fs::path& argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    // The empty result makes Candidates return nothing, which leaves Locate with the working
    // directory alone.
    if (argv0.empty() || !argv0.has_parent_path()) return {};
    return fs::weakly_canonical(argv0, ec);
}

bool IsUnder(const fs::path& path, const fs::path& dir) {
    // Matches by component, so "/opt/build2" is not under "/opt/build"; a directory counts as
    // under itself.
    auto [end, _] = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
    return end == dir.end();
}

bool HoldsResources(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "Table", ec) || fs::is_directory(dir / "Prefabs", ec);
}
}  // namespace

std::vector<fs::path> ResourceStore::Candidates(const fs::path& executable) {
    std::vector<fs::path> candidates;
    if (executable.empty()) return candidates;
    const fs::path dir = executable.parent_path();
    // For "/usr/bin/game" the order is "/usr/share/vosket", "/usr/bin/resources",
    // "/usr/resources".
    candidates.push_back(dir.parent_path() / "share" / "vosket");
    candidates.push_back(dir / "resources");
    candidates.push_back(dir.parent_path() / "resources");
#if defined(VOSKET_SOURCE_RESOURCES) && defined(VOSKET_BUILD_DIR)
    // Only a binary still in its build tree falls back on the sources: an
    // installed copy must find what was installed with it.
    std::error_code ec;
    if (IsUnder(fs::weakly_canonical(dir, ec), fs::weakly_canonical(VOSKET_BUILD_DIR, ec)))
        candidates.emplace_back(VOSKET_SOURCE_RESOURCES);
#endif
    return candidates;
}

std::optional<fs::path> ResourceStore::Locate(const fs::path& argv0) {
    std::error_code ec;
    std::vector<fs::path> candidates = Candidates(RunningExecutable(argv0));
    candidates.push_back(fs::current_path(ec) / "resources");
    // Content is looked for across the whole list before mere existence counts, so an empty
    // directory early on cannot hide a filled one later.
    for (const fs::path& c : candidates)
        if (HoldsResources(c)) return c;
    for (const fs::path& c : candidates)
        if (fs::is_directory(c, ec)) return c;
    return std::nullopt;
}

}  // namespace platform
