#pragma once
// Text: fonts chosen per run of script through fontconfig, shaped by SDL_ttf
// (HarfBuzz), laid out in lines with alignment, wrapping and best fit, and
// rendered to white line textures that labels tint when they draw.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class Script { Common, Latin, Cyrillic, Thai, Hangul, Kana, Han };

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
Script ScriptOf(char32_t cp);

// A run of text in one face.
struct FontFace {
    std::string file;
    int index = 0;  // face inside a collection (.ttc)
    bool operator<(const FontFace& o) const { return file != o.file ? file < o.file : index < o.index; }
    bool operator==(const FontFace& o) const = default;
};

class FontLibrary {
public:
    static FontLibrary& Main();
    ~FontLibrary();

    // The language whose forms Chinese characters take: "ja", "ko",
    // "zh-Hans", "zh-Hant"; anything else prefers Simplified Chinese forms.
    void SetPreferredLanguage(const std::string& lang);
    const std::string& preferredLanguage() const { return language_; }

    // A face that covers cp for this script (fontconfig charset match).
    FontFace FaceFor(char32_t cp, Script script, bool bold);
    // An open font, cached by face, pixel size and outline width.
    TTF_Font* Open(const FontFace& face, int pixelSize, int outline = 0);
    size_t OpenFontCount() const { return fonts_.size(); }
    void Clear();

private:
    FontLibrary();
    FontFace Match(const std::string& family, char32_t cp, bool bold);
    std::string language_ = "en";
    std::map<std::tuple<FontFace, int, int>, TTF_Font*> fonts_;
    std::map<std::tuple<int, bool, std::string>, FontFace> familyFaces_;  // (script, bold, lang)
    std::map<std::pair<char32_t, bool>, FontFace> fallback_;
};

struct TextStyle {
    float fontSize = 40;      // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 0;        // 0: fontSize
    float outline = 0;        // canvas units around each glyph
};

// A piece of a line set in one face.
struct TextRun {
    std::string text;
    FontFace face;
    Script script = Script::Common;
};

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;  // pixels
};

// Lines measured in pixels at a pixel font size.
struct TextLayout {
    int pixelSize = 0;
    int lineHeight = 0;
    int ascent = 0;
    std::vector<TextLine> lines;
    int height() const;
    int width() const;
};

// Splits text into runs of one face each.
std::vector<TextRun> SplitRuns(std::string_view text, bool bold);
// Lays text out in lines no wider than maxWidth pixels (<= 0: no limit).
TextLayout LayoutText(std::string_view text, int pixelSize, bool bold, bool wrap, int maxWidth, float lineSpacing);
// A white line with alpha coverage (outline > 0: the outline only), or null.
SDL_Surface* RenderLine(const TextLine& line, int pixelSize, const TextLayout& layout, int outline);
// Whether the face of every run provides every code point of it.
bool LineHasAllGlyphs(const TextLine& line, int pixelSize, std::string* missing = nullptr);

}  // namespace platform
