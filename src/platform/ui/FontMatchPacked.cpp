#include "platform/ui/Text.h"

// Faces chosen from the fonts packed with the browser build (no fontconfig
// there): "/fonts/<family without spaces>-<Regular|Bold>.ttf|.otf", each
// subset to the characters the game shows. Coverage is the face's own cmap.
#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <set>

#include "platform/core/Log.h"
#include "platform/resources/Pieces.h"

namespace platform {

namespace {
constexpr const char* kFontDir = "/fonts";
// Tried in this order for a character the script's family lacks.
constexpr std::array<const char*, 6> kFallbackOrder = {
    "Noto Sans", "Noto Sans Thai", "Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans CJK KR",
};
// The size faces are opened at to read their coverage.
constexpr int kProbeSize = 16;

std::string PackedFile(const std::string& family, bool bold) {
    std::string stem;
    for (char c : family)
        if (c != ' ') stem += c;
    std::error_code ec;
    for (const char* ext : {".ttf", ".otf"}) {
        std::string file = std::string(kFontDir) + "/" + stem + (bold ? "-Bold" : "-Regular") + ext;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}
}  // namespace

FontLibrary::FontLibrary() {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Text engine failed : ") + TTF_GetError());
    // A language's faces arrive after the start (over the base faces of the
    // same name, or beside them): every open face and every choice made is
    // forgotten before any glyph is read again. Nothing is drawn in a
    // language before its faces are there (the intro waits for them).
    Pieces::Main().AddArrivalListener([this](const std::string& piece, const std::set<std::string>&) {
        if (piece.rfind("fonts-", 0) != 0) return;
        Clear();
        families_.clear();
        byCodePoint_.clear();
    });
}

FontLibrary::~FontLibrary() { Clear(); }

FontFace FontLibrary::MatchFamily(const std::string& family, bool bold) {
    auto key = std::make_pair(family, bold);
    if (auto it = families_.find(key); it != families_.end()) return it->second;
    std::string file = PackedFile(family, bold);
    // A weight that was not packed falls back to the regular face.
    if (file.empty() && bold) file = PackedFile(family, false);
    FontFace face;
    if (!file.empty()) face = {file, 0};
    families_[key] = face;
    return face;
}

FontFace FontLibrary::MatchAny(char32_t cp, bool bold) {
    for (const char* family : kFallbackOrder) {
        FontFace face = MatchFamily(family, bold);
        if (FaceHas(face, cp)) return face;
    }
    return {};
}

bool FontLibrary::FaceHas(const FontFace& face, char32_t cp) {
    if (!face.valid() || !FileUsable(face.file)) return false;
    TTF_Font* f = Open(face, kProbeSize);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

}  // namespace platform
