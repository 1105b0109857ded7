#pragma once
// Text: a face chosen per run of script through fontconfig, shaped by SDL_ttf
// (HarfBuzz), laid out in lines with wrapping, and rendered to white line
// surfaces that labels tint when they draw.
#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"

typedef struct _TTF_Font TTF_Font;
typedef struct _FcCharSet FcCharSet;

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

// One face of a font file (collections hold several).
struct FontFace {
    std::string file;
    int index = 0;
    bool valid() const { return !file.empty(); }
    // Spelled out: the browser build's libc++ has no <=> for strings.
    bool operator==(const FontFace& o) const { return index == o.index && file == o.file; }
    bool operator<(const FontFace& o) const { return file != o.file ? file < o.file : index < o.index; }
};

// Why a font file cannot be used, or empty when it can: an OpenType or
// TrueType file (or collection) whose table directory points past the end
// of the file was cut short, and would open yet draw nothing. Files of
// other kinds are left to the font engine.
std::string FontFileProblem(const std::string& file);

class FontLibrary {
public:
    static FontLibrary& Main();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Which forms Chinese characters take when the text itself does not say
    // (kana mean Japanese, hangul Korean): "ja", "ko", "zh-Hans", "zh-Hant";
    // anything else prefers Simplified Chinese forms.
    // Where the faces stream in (the browser build), the game now wants the
    // faces of lang (the piece "fonts-" + lang, when there is one).
    void SetPreferredLanguage(const std::string& lang);
    const std::string& preferredLanguage() const { return language_; }
    // The next start runs in lang: where the faces stream in, those of lang
    // may be fetched ahead. Nothing changes for this run.
    void PrepareLanguage(const std::string& lang);

    // A face that has cp, preferring the family of the script (fontconfig
    // charset match); Chinese characters take the forms of lang, or of the
    // preferred language when lang is empty. Invalid when no installed font
    // has it.
    FontFace FaceFor(char32_t cp, Script script, bool bold, const std::string& lang = {});
    bool FaceHas(const FontFace& face, char32_t cp);
    // An open font, cached by face, pixel size and outline width.
    TTF_Font* Open(const FontFace& face, int pixelSize, int outline = 0);
    size_t OpenFontCount() const { return fonts_.size(); }
    // Whether plain Latin text can be set at all: some face covers it and
    // opens. Without one the game would show no text.
    bool CanSetText();
    // A file FontFileProblem refuses is warned of once and then passed
    // over, for the next face that covers the text.
    bool FileUsable(const std::string& file);
    // Closes every font (they reopen on use).
    void Clear();

private:
    FontLibrary();
    FontFace MatchFamily(const std::string& family, bool bold);
    FontFace MatchAny(char32_t cp, bool bold);
    std::string language_ = "en";
    std::map<std::tuple<FontFace, int, int>, TTF_Font*> fonts_;
    std::map<std::pair<std::string, bool>, FontFace> families_;
    std::map<FontFace, FcCharSet*> charsets_;
    std::map<std::tuple<char32_t, bool, int, std::string>, FontFace> byCodePoint_;
    std::map<std::string, bool> usableFiles_;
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

// Lines measured in pixels at one pixel font size.
struct TextLayout {
    int pixelSize = 0;
    int ascent = 0;
    int descent = 0;     // positive, below the baseline
    int lineHeight = 0;  // baseline to baseline, line spacing applied
    std::vector<TextLine> lines;
    int height() const;
    int width() const;
};

// Splits text into runs of one face each (line breaks stay in the text).
// lang names the text's own language where it differs from the preferred
// one (a language's name in the language list), empty otherwise.
std::vector<TextRun> SplitRuns(std::string_view text, bool bold, const std::string& lang = {});
// A name set into a sentence (an item, a currency) as one unbreakable word:
// its spaces become no-break spaces and word joiners hold its CJK
// characters together.
std::string KeepTogether(std::string_view name);
// Where lines may break: the text of [begin, end) as consecutive pieces, a
// line may end after any piece. Breaks fall at spaces (and zero-width
// spaces, for Thai) and between Chinese characters; Japanese (a text with
// kana) breaks between phrases only, where kana give way to the next word.
// Never before closing punctuation or small kana, never after an opening
// bracket, never between a number and the counter or word after it, never
// after a short preposition, article or conjunction (Russian, Spanish,
// Portuguese), nor at a no-break space or across a word joiner.
std::vector<std::pair<size_t, size_t>> BreakPieces(std::u32string_view text, size_t begin, size_t end);
// Lays text out in lines no wider than maxWidth pixels (<= 0: no limit).
// Breaks between pieces (above), and inside a word (by grapheme) only when
// the word alone is too wide. A wrapped paragraph's lines are balanced: set
// at the narrowest width that takes no more lines, so no word is left alone
// on the last line; a paragraph does not end on a lone CJK character when
// the line before can give it a companion.
// Text is laid out at most this many pixels tall a line.
constexpr int kMaxTextPixelSize = 1024;
TextLayout LayoutText(std::string_view text, int pixelSize, bool bold, bool wrap, int maxWidth, float lineSpacing,
                      const std::string& lang = {});
// One line as white pixels with alpha coverage, padded by pad pixels on each
// side; with outline > 0 the glyphs widened by that many pixels. Null for an
// empty line. The caller frees it.
SDL_Surface* RenderLine(const TextLine& line, const TextLayout& layout, int pad, int outline);
// Whether each run's face provides every code point of the run.
bool LineHasAllGlyphs(const TextLine& line, int pixelSize, std::string* missing = nullptr);

}  // namespace platform
