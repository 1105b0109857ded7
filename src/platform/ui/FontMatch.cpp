/*
 * Picks font files through fontconfig and keeps the character set of each picked face, so that
 * FaceHas can answer without opening the font. MatchFamily finds the closest face for a family and
 * weight and remembers it; MatchAny looks for a usable face that contains a given code point. Both
 * store the character sets that FaceHas reads.
 */
#include "platform/ui/Text.h"

// Faces chosen through fontconfig: by family and weight, and by coverage of a
// code point when the family's face lacks it.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/core/Log.h"

namespace platform {

FontLibrary::FontLibrary() {
    // Either failure is only logged, and construction goes on.
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Text engine failed : ") + TTF_GetError());
    if (!FcInit()) Log::Error("Font configuration failed to load");
}

FontLibrary::~FontLibrary() {
    Clear();
    // Each entry holds a reference taken with FcCharSetCopy, which has to be given back once.
    for (auto& [face, cs] : charsets_) FcCharSetDestroy(cs);
}

FontFace FontLibrary::MatchFamily(const std::string& family, bool bold) {
    auto key = std::make_pair(family, bold);
    if (auto it = families_.find(key); it != families_.end()) return it->second;
    FontFace face;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // The match is the closest font, not an exact one: an uninstalled family yields a face of
    // another.
    if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* cs = nullptr;
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            face = {reinterpret_cast<const char*>(file), index};
            // The set read here belongs to the pattern m; the copy keeps it alive after m is
            // destroyed. The count check avoids overwriting an entry, which would lose its
            // reference.
            if (!charsets_.count(face) && FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) == FcResultMatch)
                charsets_[face] = FcCharSetCopy(cs);
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
    // An empty face is stored too, so a failed lookup is not repeated.
    families_[key] = face;
    return face;
}

FontFace FontLibrary::MatchAny(char32_t cp, bool bold) {
    FontFace face;
    FcPattern* pat = FcPatternCreate();
    FcCharSet* want = FcCharSetCreate();
    FcCharSetAddChar(want, cp);
    FcPatternAddCharSet(pat, FC_CHARSET, want);
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans"));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // The wanted character only influences the order, so each font's coverage is still checked
    // below. FcFalse keeps fonts in the list that add no new characters.
    if (FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res)) {
        for (int i = 0; i < set->nfont && !face.valid(); ++i) {
            FcCharSet* cs = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, cp))
                continue;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            // An unusable file does not end the search; the next font in order is tried.
            if (!FileUsable(reinterpret_cast<const char*>(file))) continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            face = {reinterpret_cast<const char*>(file), index};
            if (!charsets_.count(face)) charsets_[face] = FcCharSetCopy(cs);
        }
        FcFontSetDestroy(set);
    }
    FcCharSetDestroy(want);
    FcPatternDestroy(pat);
    return face;
}

bool FontLibrary::FaceHas(const FontFace& face, char32_t cp) {
    if (!face.valid() || !FileUsable(face.file)) return false;
    // A face with no stored character set counts as lacking the character.
    auto it = charsets_.find(face);
    return it != charsets_.end() && FcCharSetHasChar(it->second, cp);
}

}  // namespace platform
