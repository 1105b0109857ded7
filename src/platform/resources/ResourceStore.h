#pragma once
// The resource store: content under one root folder, addressed by a path
// without extension ("Table/FireTable", "Prefabs/UI/UIStage").
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ResourceStore {
public:
    // The store the running game reads from.
    static ResourceStore& Main();

    void SetRoot(const std::filesystem::path& root);
    const std::filesystem::path& Root() const { return root_; }

    // A path is refused when it is absolute, contains "..", a backslash or a
    // NUL, or would resolve outside the root.
    bool IsSafePath(std::string_view path) const;

    // The file a resource path names: the path itself when it has one of the
    // extensions, else the first of path + ext that exists. Refused paths log
    // "ResourceStore refused path : " + path and give nothing.
    std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                 std::initializer_list<std::string_view> extensions) const;

    // The file a piece that has not arrived yet brings for path (Pieces), or
    // nothing: what loaders hand out as waiting instead of a miss. Refused
    // paths give nothing (Resolve has logged them).
    std::optional<std::filesystem::path> ResolvePending(std::string_view path,
                                                        std::initializer_list<std::string_view> extensions) const;

    // No content file of the game comes near this; a larger one (or one
    // that is not a regular file) is not read at all, so no file can make a
    // load take the memory of the machine.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // Whole file as text (".xml", ".txt" or ".json").
    std::optional<std::string> ReadText(std::string_view path, size_t maxBytes = kMaxFileBytes) const;
    // Whole file as bytes, for any extension list. Nothing when the file is
    // missing or refused (refusals log why).
    std::optional<std::string> ReadBytes(std::string_view path, std::initializer_list<std::string_view> extensions,
                                         size_t maxBytes = kMaxFileBytes) const;

    // Finds the resources folder of the running executable (argv0 stands in
    // where the system cannot say): the installed one in its prefix
    // (bin/../share/vosket), a resources/ folder beside it or one level up,
    // the source tree's when it runs from the build tree, else the working
    // directory's.
    static std::optional<std::filesystem::path> Locate(const std::filesystem::path& argv0);
    // The same search from a known executable path, without the working
    // directory.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable);

private:
    std::filesystem::path root_;
};

}  // namespace platform
