#include "platform/ui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/resources/Pieces.h"

namespace platform {

// ---- UTF-8 ----

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the sequence length. A stray continuation byte, or a
        // byte that cannot start a sequence, gives 0 and is treated as malformed.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above U+10FFFF count as malformed too. Only the lead byte is
        // skipped, so decoding picks up again at the next byte: E2 41 gives U+FFFD and then 'A'.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

Script ScriptOf(char32_t cp) {
    // Setting bit 0x20 folds upper case onto lower, so one range test covers both. Digits, ASCII
    // punctuation and control characters are Common and follow the text around them.
    if (cp < 0x80) return ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z') ? Script::Latin : Script::Common;
    if (cp >= 0x0E00 && cp <= 0x0E7F) return Script::Thai;
    if (cp >= 0x0400 && cp <= 0x052F) return Script::Cyrillic;
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) ||
        (cp >= 0xAC00 && cp <= 0xD7FF))
        return Script::Hangul;
    if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF66 && cp <= 0xFF9F))
        return Script::Kana;
    if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0x20000 && cp <= 0x3FFFF))
        return Script::Han;
    // Punctuation, symbols, CJK punctuation and full-width forms take the
    // face of the text around them.
    if ((cp >= 0x2000 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
        (cp >= 0xFF00 && cp <= 0xFF65) || cp == 0xA0 || (cp >= 0xA1 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7)
        return Script::Common;
    // Whatever no range above claims is treated as Latin. FaceFor still finds another font when
    // the Latin family lacks the character.
    return Script::Latin;
}

namespace {
// Marks that join the character before them (one grapheme).
bool IsCombining(char32_t cp) {
    // Covers combining diacritics, Thai vowel and tone marks, variation selectors and the zero
    // width joiner. Both face assignment and line breaking rely on this, so a mark is not parted
    // from its base.
    return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) ||
           (cp >= 0x0E47 && cp <= 0x0E4E) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x200D ||
           (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x20D0 && cp <= 0x20FF);
}

// Break marks a text may carry: a zero-width space allows a break where the
// script has no spaces (Thai), a word joiner forbids one (a CJK word).
constexpr char32_t kZeroWidthSpace = 0x200B;
constexpr char32_t kWordJoiner = 0x2060;

// No line starts with these (closing punctuation, small kana, the
// prolonged sound mark, iteration marks).
bool NoBreakBefore(char32_t cp) {
    static const std::u32string kClosing =
        U"!%),.:;?]}¢°’”‰℃»…‥、。々〉》」』】〕〙〗゛゜ゝゞ・ヽヾーァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿぁぃぅぇぉっゃゅょゎゕゖ！），．：；？］｝～";
    return kClosing.find(cp) != std::u32string::npos;
}
// No line ends with these (opening brackets and quotes, inverted marks).
bool NoBreakAfter(char32_t cp) {
    static const std::u32string kOpening = U"([{‘“«¿¡〈《「『【〔〘〖（［｛";
    return kOpening.find(cp) != std::u32string::npos;
}

bool IsSpace(char32_t cp) { return cp == ' ' || cp == 0x3000 || cp == '\t'; }
// Where a line may end, the break marks included.
bool IsBreakSpace(char32_t cp) { return IsSpace(cp) || cp == kZeroWidthSpace; }
bool IsCjk(char32_t cp) {
    Script sc = ScriptOf(cp);
    return sc == Script::Han || sc == Script::Kana;
}
// Figures a counter after them stays with (10秒, 15%早く, 1,000点).
bool IsNumberPart(char32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 0xFF10 && cp <= 0xFF19) || cp == '.' || cp == ',' || cp == '%' ||
           cp == 0xFF05;
}

// Four-letter script tags as HarfBuzz expects them. Common has no tag of its own and is shaped as
// Latin.
const char* HarfBuzzScript(Script s) {
    switch (s) {
        case Script::Thai: return "Thai";
        case Script::Hangul: return "Hang";
        case Script::Kana: return "Kana";
        case Script::Han: return "Hani";
        case Script::Cyrillic: return "Cyrl";
        default: return "Latn";
    }
}

// The piece that brings a language's own faces where they stream in.
std::string FontPiece(const std::string& lang) { return "fonts-" + lang; }

// The same Han code point is drawn differently by region, so the language picks the family.
std::string HanFamily(const std::string& lang) {
    if (lang == "ja") return "Noto Sans CJK JP";
    if (lang == "ko") return "Noto Sans CJK KR";
    if (lang == "zh-Hant" || lang == "zh-TW" || lang == "zh-HK") return "Noto Sans CJK TC";
    return "Noto Sans CJK SC";
}
}  // namespace

// ---- fonts ----

namespace {
// Big-endian fields of an sfnt header.
uint32_t Be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool ReadAt(std::ifstream& in, uint64_t offset, unsigned char* out, size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
}

// Whether the font at offset has its table directory and every table
// inside a file of size bytes.
bool TablesInside(std::ifstream& in, uint64_t offset, uint64_t size) {
    unsigned char header[12];
    if (!ReadAt(in, offset, header, sizeof header)) return false;
    const uint16_t tables = Be16(header + 4);
    if (tables == 0) return false;
    for (uint16_t i = 0; i < tables; ++i) {
        unsigned char record[16];
        if (!ReadAt(in, offset + 12 + 16ull * i, record, sizeof record)) return false;
        if (uint64_t(Be32(record + 8)) + Be32(record + 12) > size) return false;
    }
    return true;
}
}  // namespace

std::string FontFileProblem(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end <= 0) return "empty";
    const uint64_t size = static_cast<uint64_t>(end);
    unsigned char tag[12];
    if (!ReadAt(in, 0, tag, sizeof tag)) return "cut short";
    const uint32_t kind = Be32(tag);
    constexpr uint32_t kTrueType = 0x00010000, kOtto = 0x4F54544F, kTrue = 0x74727565, kCollection = 0x74746366;
    if (kind == kCollection) {
        const uint32_t fonts = Be32(tag + 8);
        if (fonts == 0 || fonts > 4096) return "cut short";
        for (uint32_t i = 0; i < fonts; ++i) {
            unsigned char at[4];
            if (!ReadAt(in, 12 + 4ull * i, at, sizeof at) || !TablesInside(in, Be32(at), size)) return "cut short";
        }
        return {};
    }
    if (kind == kTrueType || kind == kOtto || kind == kTrue) return TablesInside(in, 0, size) ? "" : "cut short";
    return {};
}

bool FontLibrary::FileUsable(const std::string& file) {
    if (auto it = usableFiles_.find(file); it != usableFiles_.end()) return it->second;
    const std::string problem = FontFileProblem(file);
    if (!problem.empty()) Log::Warning("Font could not be opened : " + file + " : " + problem + ", passed over");
    return usableFiles_[file] = problem.empty();
}

bool FontLibrary::CanSetText() {
    const FontFace face = FaceFor(U'A', Script::Latin, false);
    return face.valid() && Open(face, 16) != nullptr;
}

FontLibrary& FontLibrary::Main() {
    // Built on first use, which is also when SDL_ttf and fontconfig are started.
    static FontLibrary lib;
    return lib;
}

void FontLibrary::Clear() {
    // Fonts may not be closed once SDL_ttf has shut down, so in that case the handles are just
    // dropped. Pointers handed out by Open are invalid after this.
    if (TTF_WasInit())
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

void FontLibrary::SetPreferredLanguage(const std::string& lang) {
    Pieces::Main().Want(FontPiece(lang));
    if (lang == language_) return;
    language_ = lang;
    byCodePoint_.clear();
}

void FontLibrary::PrepareLanguage(const std::string& lang) { Pieces::Main().Prefetch(FontPiece(lang)); }

FontFace FontLibrary::FaceFor(char32_t cp, Script script, bool bold, const std::string& lang) {
    const std::string& language = lang.empty() ? language_ : lang;
    auto key = std::make_tuple(cp, bold, static_cast<int>(script), script == Script::Han ? language : std::string());
    if (auto it = byCodePoint_.find(key); it != byCodePoint_.end()) return it->second;
    std::string family = "Noto Sans";
    switch (script) {
        case Script::Thai: family = "Noto Sans Thai"; break;
        case Script::Hangul: family = "Noto Sans CJK KR"; break;
        case Script::Kana: family = "Noto Sans CJK JP"; break;
        case Script::Han: family = HanFamily(language); break;
        default: break;
    }
    FontFace face = MatchFamily(family, bold);
    if (!FaceHas(face, cp)) face = MatchAny(cp, bold);
    byCodePoint_[key] = face;
    return face;
}

TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize, int outline) {
    if (!face.valid() || pixelSize <= 0 || !FileUsable(face.file)) return nullptr;
    auto key = std::make_tuple(face, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!f) {
        Log::Warning("Font could not be opened : " + face.file + " : " + TTF_GetError());
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    fonts_[key] = f;
    return f;
}

// ---- runs ----

namespace {
// Faces assigned to each code point of a text.
struct Shaped {
    // The three arrays run in parallel: index i in each describes the same code point.
    std::u32string cps;
    std::vector<FontFace> faces;
    std::vector<Script> scripts;
};

Shaped Assign(std::u32string cps, bool bold, const std::string& lang) {
    FontLibrary& lib = FontLibrary::Main();
    const std::string& language = lang.empty() ? lib.preferredLanguage() : lang;
    Shaped s;
    s.cps = std::move(cps);
    // Chinese characters take Japanese forms beside kana and Korean ones
    // beside hangul; otherwise the preferred language decides.
    Script hanAs = Script::Han;
    bool kana = false, hangul = false;
    for (char32_t cp : s.cps) {
        Script sc = ScriptOf(cp);
        kana = kana || sc == Script::Kana;
        hangul = hangul || sc == Script::Hangul;
    }
    if (kana) hanAs = Script::Kana;
    else if (hangul && language != "ja" && language.rfind("zh", 0) != 0)
        hanAs = Script::Hangul;
    s.faces.resize(s.cps.size());
    s.scripts.resize(s.cps.size());
    Script current = Script::Common;
    FontFace currentFace;
    for (size_t i = 0; i < s.cps.size(); ++i) {
        char32_t cp = s.cps[i];
        Script sc = ScriptOf(cp);
        if (sc == Script::Han) sc = hanAs;
        if (cp == '\n') {
            s.faces[i] = currentFace;
            s.scripts[i] = current;
            continue;
        }
        if (sc == Script::Common || IsCombining(cp)) {
            // Keep the face around it when it has the character.
            if (!currentFace.valid()) {
                // Look ahead for the script this punctuation leads into.
                for (size_t j = i + 1; j < s.cps.size(); ++j)
                    if (Script n = ScriptOf(s.cps[j]); n != Script::Common) {
                        current = n == Script::Han ? hanAs : n;
                        break;
                    }
                if (current == Script::Common) current = Script::Latin;
                currentFace = lib.FaceFor(cp, current, bold, language);
            }
            if (!lib.FaceHas(currentFace, cp)) {
                s.faces[i] = lib.FaceFor(cp, Script::Latin, bold);
                s.scripts[i] = Script::Latin;
                continue;
            }
            s.faces[i] = currentFace;
            s.scripts[i] = current;
            continue;
        }
        current = sc;
        currentFace = lib.FaceFor(cp, sc, bold, language);
        s.faces[i] = currentFace;
        s.scripts[i] = sc;
    }
    return s;
}

std::vector<TextRun> RunsOf(const Shaped& s, size_t begin, size_t end) {
    std::vector<TextRun> runs;
    size_t i = begin;
    while (i < end) {
        size_t j = i + 1;
        while (j < end && s.faces[j] == s.faces[i] && s.scripts[j] == s.scripts[i]) ++j;
        // The break marks only steer the layout; no face need draw them.
        std::u32string text;
        for (size_t k = i; k < j; ++k)
            if (s.cps[k] != kZeroWidthSpace && s.cps[k] != kWordJoiner) text += s.cps[k];
        if (!text.empty()) runs.push_back({EncodeUtf8(text), s.faces[i], s.scripts[i]});
        i = j;
    }
    return runs;
}

// The script name is a setting on a shared, cached handle that the previous run may have changed,
// so it is set again before each measuring or drawing.
TTF_Font* OpenFor(const TextRun& run, int pixelSize, int outline = 0) {
    TTF_Font* f = FontLibrary::Main().Open(run.face, pixelSize, outline);
    if (f) TTF_SetFontScriptName(f, HarfBuzzScript(run.script));
    return f;
}

// A run whose font cannot be opened or measured adds no width.
int MeasureRuns(const std::vector<TextRun>& runs, int pixelSize) {
    int total = 0;
    for (const TextRun& r : runs) {
        TTF_Font* f = OpenFor(r, pixelSize);
        int w = 0, h = 0;
        if (f && TTF_SizeUTF8(f, r.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

size_t TrimEnd(const std::u32string& cps, size_t begin, size_t end) {
    while (end > begin && IsBreakSpace(cps[end - 1])) --end;
    return end;
}

size_t TrimEnd(const Shaped& s, size_t begin, size_t end) { return TrimEnd(s.cps, begin, end); }

// Whether a line of [begin, end) is a lone CJK character (with the
// punctuation that clings to it), which reads badly as a paragraph's end.
bool IsLoneCjkCharacter(const std::u32string& cps, size_t begin, size_t end) {
    end = TrimEnd(cps, begin, end);
    int characters = 0;
    bool cjk = false;
    for (size_t k = begin; k < end; ++k) {
        if (IsCombining(cps[k]) || NoBreakBefore(cps[k]) || NoBreakAfter(cps[k]) || cps[k] == kWordJoiner) continue;
        ++characters;
        cjk = cjk || IsCjk(cps[k]);
    }
    return characters == 1 && cjk;
}
}  // namespace

namespace {
bool IsHiragana(char32_t cp) { return cp >= 0x3041 && cp <= 0x309F; }
bool IsKana(char32_t cp) { return ScriptOf(cp) == Script::Kana; }

// Japanese sets lines by phrase: a phrase is a content word with the kana
// that inflect or follow it (薪を, 燃やします, ハッピーポイントが), so a line
// breaks where kana give way to the next word, never inside a katakana word
// and never before a particle.
bool PhraseBreak(char32_t before, char32_t after) { return IsHiragana(before) && !IsHiragana(after); }

// One piece from i: a word (or CJK character, or in Japanese a phrase) with
// what clings to it and the spaces after it.
size_t PieceEnd(std::u32string_view cps, size_t i, size_t end, bool phrases) {
    size_t j = i;
    // Opening brackets stay with the word or character after them.
    while (j < end && NoBreakAfter(cps[j])) ++j;
    auto phrase = [&](size_t k) {
        while (k < end && IsCjk(cps[k]) && !PhraseBreak(cps[k - 1], cps[k])) ++k;
        return k;
    };
    if (j < end && IsCjk(cps[j])) {
        ++j;  // any two Chinese characters may part
        if (phrases) j = phrase(j);
    } else {
        // A word runs to a space or to a CJK character; a number keeps
        // the counter that follows it, a Japanese word its particle.
        const size_t word = j;
        bool number = true;
        while (j < end && !IsBreakSpace(cps[j])) {
            if (j > word && IsCjk(cps[j])) {
                if (phrases) j = phrase(j);
                else if (number) ++j;
                break;
            }
            number = number && IsNumberPart(cps[j]);
            ++j;
        }
    }
    // A word joiner holds the next character to this piece.
    while (j < end && cps[j] == kWordJoiner) {
        j = std::min(end, j + 2);
        if (phrases) j = phrase(j);
    }
    // Marks, closing punctuation and spaces stay on the line before.
    while (j < end && (IsCombining(cps[j]) || NoBreakBefore(cps[j]))) ++j;
    while (j < end && IsBreakSpace(cps[j])) ++j;
    return j == i ? i + 1 : j;
}

// The letters of [begin, end) without the spaces after them.
std::u32string_view WordOf(std::u32string_view cps, size_t begin, size_t end) {
    while (end > begin && IsBreakSpace(cps[end - 1])) --end;
    return cps.substr(begin, end - begin);
}

// A figure followed by a space: the word after it is its unit or what it
// counts (10 seconds, 50 очков, 30 แต้ม), which a line does not part from it.
bool IsSpacedNumber(std::u32string_view cps, size_t begin, size_t end) {
    std::u32string_view word = WordOf(cps, begin, end);
    if (word.empty() || word.size() == end - begin || cps[end - 1] != U' ') return false;
    while (!word.empty() && NoBreakAfter(word.front())) word.remove_prefix(1);
    bool digit = false;
    for (char32_t cp : word) {
        if (!IsNumberPart(cp)) return false;
        digit = digit || (cp >= '0' && cp <= '9') || (cp >= 0xFF10 && cp <= 0xFF19);
    }
    return digit;
}

char32_t LowerCase(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 32;
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 32;
    if (cp == 0x0401) return 0x0451;
    return cp;
}

// Short words that belong to the word after them and go down with it rather
// than end a line: every one-letter Russian word (в, к, с, и) and the
// Russian, Spanish and Portuguese prepositions, articles and conjunctions
// (на, от, для; de, la, un, por; em, do, com). Vietnamese syllables of the
// same spelling are rare in running text; English has none of these but a,
// which is the same there.
bool IsShortFunctionWord(std::u32string_view cps, size_t begin, size_t end) {
    std::u32string_view word = WordOf(cps, begin, end);
    if (word.size() == end - begin) return false;  // ends the text or sits before a mark
    while (!word.empty() && NoBreakAfter(word.front())) word.remove_prefix(1);
    if (word.empty() || word.size() > 4) return false;
    if (word.size() == 1 && ScriptOf(word.front()) == Script::Cyrillic) return true;
    std::u32string lower;
    for (char32_t cp : word) lower += LowerCase(cp);
    static const std::u32string_view kWords[] = {
        // Russian
        U"на", U"по", U"за", U"от", U"до", U"из", U"об", U"во", U"ко", U"со", U"не", U"ни", U"но", U"же",
        U"для", U"без", U"при", U"под", U"над", U"про", U"изо",
        // Spanish
        U"a", U"e", U"o", U"y", U"u", U"de", U"el", U"la", U"lo", U"en", U"al", U"un", U"se", U"su", U"tu",
        U"mi", U"ni", U"del", U"los", U"las", U"una", U"con", U"por", U"sin", U"que", U"muy",
        // Portuguese
        U"da", U"do", U"em", U"no", U"na", U"ao", U"à", U"os", U"as", U"um", U"dos", U"das", U"nos", U"nas",
        U"aos", U"às", U"uma", U"com", U"sem", U"num", U"numa", U"pelo", U"pela",
    };
    for (std::u32string_view w : kWords)
        if (lower == w) return true;
    return false;
}

bool HasKana(std::u32string_view cps) {
    return std::any_of(cps.begin(), cps.end(), IsKana);
}
}  // namespace

namespace {
std::vector<std::pair<size_t, size_t>> PiecesOf(std::u32string_view cps, size_t begin, size_t end, bool phrases) {
    std::vector<std::pair<size_t, size_t>> out;
    end = std::min(end, cps.size());
    size_t i = begin;
    while (i < end) {
        size_t last = i, j = PieceEnd(cps, i, end, phrases);
        if (j < end && IsSpacedNumber(cps, last, j)) {
            // A number keeps the word after it; a one-letter word there
            // is its unit (4 с), not a preposition.
            last = j;
            j = PieceEnd(cps, j, end, phrases);
        } else {
            while (j < end && IsShortFunctionWord(cps, last, j)) {
                last = j;
                j = PieceEnd(cps, j, end, phrases);
                if (j < end && IsSpacedNumber(cps, last, j)) {
                    last = j;
                    j = PieceEnd(cps, j, end, phrases);
                }
            }
        }
        out.push_back({i, j});
        i = j;
    }
    return out;
}
}  // namespace

std::vector<std::pair<size_t, size_t>> BreakPieces(std::u32string_view cps, size_t begin, size_t end) {
    // Kana anywhere in the text mean Japanese, which breaks by phrase.
    return PiecesOf(cps, begin, end, HasKana(cps));
}

std::vector<TextRun> SplitRuns(std::string_view text, bool bold, const std::string& lang) {
    Shaped s = Assign(DecodeUtf8(text), bold, lang);
    return RunsOf(s, 0, s.cps.size());
}

std::string KeepTogether(std::string_view name) {
    std::u32string out;
    for (char32_t cp : DecodeUtf8(name)) {
        if (cp == U' ') cp = 0x00A0;
        if (!out.empty() && (IsCjk(cp) || IsCjk(out.back())) && !IsBreakSpace(out.back()) && out.back() != 0x00A0)
            out += kWordJoiner;
        out += cp;
    }
    return EncodeUtf8(out);
}

int TextLayout::height() const {
    if (lines.empty()) return 0;
    // Line spacing applies between lines but not below the last one. Three lines with line height
    // 60, ascent 40 and descent 10 are 170 pixels tall.
    return lineHeight * static_cast<int>(lines.size() - 1) + ascent + descent;
}

int TextLayout::width() const {
    int w = 0;
    for (const TextLine& l : lines) w = std::max(w, l.width);
    return w;
}

TextLayout LayoutText(std::string_view text, int pixelSize, bool bold, bool wrap, int maxWidth, float lineSpacing,
                      const std::string& lang) {
    TextLayout layout;
    // Letters taller than any screen only cost memory (a damaged template
    // can ask for a font of thousands of pixels).
    pixelSize = std::min(pixelSize, kMaxTextPixelSize);
    layout.pixelSize = pixelSize;
    if (pixelSize <= 0) return layout;
    Shaped s = Assign(DecodeUtf8(text), bold, lang);

    // Vertical metrics: the tallest face used, so mixed lines share a baseline.
    FontLibrary& lib = FontLibrary::Main();
    std::vector<FontFace> used;
    for (const FontFace& f : s.faces)
        if (f.valid() && std::find(used.begin(), used.end(), f) == used.end()) used.push_back(f);
    if (used.empty()) used.push_back(lib.FaceFor('A', Script::Latin, bold));
    for (const FontFace& f : used)
        if (TTF_Font* font = lib.Open(f, pixelSize)) {
            layout.ascent = std::max(layout.ascent, TTF_FontAscent(font));
            layout.descent = std::max(layout.descent, -TTF_FontDescent(font));
        }
    layout.lineHeight = static_cast<int>(std::lround((layout.ascent + layout.descent) * lineSpacing));

    auto width = [&](size_t b, size_t e) { return MeasureRuns(RunsOf(s, b, TrimEnd(s, b, e)), pixelSize); };
    auto emit = [&](size_t b, size_t e) {
        e = TrimEnd(s, b, e);
        TextLine line;
        line.runs = RunsOf(s, b, e);
        line.width = MeasureRuns(line.runs, pixelSize);
        layout.lines.push_back(std::move(line));
    };

    size_t paraStart = 0;
    while (paraStart <= s.cps.size()) {
        size_t paraEnd = s.cps.find(U'\n', paraStart);
        if (paraEnd == std::u32string::npos) paraEnd = s.cps.size();
        if (!wrap || maxWidth <= 0) {
            emit(paraStart, paraEnd);
        } else {
            std::vector<std::pair<size_t, size_t>> pieces;
            // A Japanese phrase wider than the line parts between its
            // characters, as Chinese would, before any grapheme does.
            for (auto piece : BreakPieces(s.cps, paraStart, paraEnd)) {
                if (width(piece.first, piece.second) <= maxWidth) {
                    pieces.push_back(piece);
                    continue;
                }
                for (auto part : PiecesOf(s.cps, piece.first, piece.second, false)) pieces.push_back(part);
            }
            // The paragraph's line spans at a width, filled greedily.
            auto fill = [&](int lineWidth) {
                std::vector<std::pair<size_t, size_t>> lines;
                size_t lineStart = paraStart, lineEnd = paraStart;
                for (auto [b, e] : pieces) {
                    if (lineEnd > lineStart && width(lineStart, e) > lineWidth) {
                        lines.push_back({lineStart, lineEnd});
                        lineStart = b;
                    }
                    lineEnd = e;
                    // A piece wider than the line alone breaks between graphemes.
                    while (width(lineStart, lineEnd) > lineWidth) {
                        size_t cut = lineStart + 1;
                        while (cut < lineEnd && IsCombining(s.cps[cut])) ++cut;
                        size_t next = cut;
                        while (next < lineEnd) {
                            size_t g = next + 1;
                            while (g < lineEnd && IsCombining(s.cps[g])) ++g;
                            if (width(lineStart, g) > lineWidth) break;
                            cut = next = g;
                        }
                        if (cut >= lineEnd) break;
                        lines.push_back({lineStart, cut});
                        lineStart = cut;
                    }
                }
                lines.push_back({lineStart, lineEnd});
                return lines;
            };
            std::vector<std::pair<size_t, size_t>> lines = fill(maxWidth);
            // Lines of even length, as a typesetter balances them: among the
            // ways to set the paragraph in as few lines, the one whose lines
            // fall least short of the width (squared, the last line too), so
            // no word is left alone at the end and no middle line holds one.
            const size_t n = lines.size(), count = pieces.size();
            bool fits = n >= 2 && n <= count;
            std::vector<int> bare(count), spaced(count);
            for (size_t k = 0; fits && k < count; ++k) {
                bare[k] = width(pieces[k].first, pieces[k].second);
                spaced[k] = MeasureRuns(RunsOf(s, pieces[k].first, pieces[k].second), pixelSize);
                fits = bare[k] <= maxWidth;
            }
            if (fits) {
                // cost[k][j]: the best k lines holding the first j pieces.
                const double kNone = 1e300;
                std::vector<std::vector<double>> cost(n + 1, std::vector<double>(count + 1, kNone));
                std::vector<std::vector<size_t>> from(n + 1, std::vector<size_t>(count + 1, 0));
                cost[0][0] = 0;
                for (size_t k = 1; k <= n; ++k)
                    for (size_t j = k; j <= count; ++j) {
                        // Pieces i..j-1 on one line: the spaces between them, not after.
                        size_t i = j - 1;
                        long w = bare[j - 1];
                        while (w <= maxWidth) {
                            if (cost[k - 1][i] < kNone) {
                                const double shortBy = static_cast<double>(maxWidth - w);
                                // A Thai line ends at a space (between phrases) sooner than
                                // at a zero-width space (between words).
                                const double weak = j < count && s.cps[pieces[j - 1].second - 1] == kZeroWidthSpace
                                                        ? maxWidth * maxWidth / 16.0
                                                        : 0.0;
                                if (const double c = cost[k - 1][i] + shortBy * shortBy + weak; c < cost[k][j]) {
                                    cost[k][j] = c;
                                    from[k][j] = i;
                                }
                            }
                            if (i == k - 1) break;
                            w += spaced[--i];
                        }
                    }
                if (cost[n][count] < kNone) {
                    std::vector<std::pair<size_t, size_t>> balanced(n);
                    size_t j = count;
                    for (size_t k = n; k >= 1; --k) {
                        const size_t i = from[k][j];
                        balanced[k - 1] = {pieces[i].first, pieces[j - 1].second};
                        j = i;
                    }
                    // The sums above leave out kerning across pieces: keep the
                    // balanced lines only when each truly fits.
                    bool all = true;
                    for (auto [b, e] : balanced) all = all && width(b, e) <= maxWidth;
                    if (all) lines = std::move(balanced);
                }
            }
            // A lone CJK character on the last line takes the character
            // before it along, when the line before keeps something.
            if (lines.size() >= 2 && IsLoneCjkCharacter(s.cps, lines.back().first, lines.back().second)) {
                auto& prev = lines[lines.size() - 2];
                auto& last = lines.back();
                std::vector<std::pair<size_t, size_t>> prevPieces = BreakPieces(s.cps, prev.first, prev.second);
                if (prevPieces.size() >= 3 && prevPieces.back().second == prev.second) {
                    size_t moved = prevPieces.back().first;
                    if (width(moved, last.second) <= maxWidth) {
                        prev.second = moved;
                        last.first = moved;
                    }
                }
            }
            for (auto [b, e] : lines) emit(b, e);
        }
        paraStart = paraEnd + 1;
    }
    // An empty text has no lines.
    if (layout.lines.size() == 1 && layout.lines[0].runs.empty()) layout.lines.clear();
    return layout;
}

SDL_Surface* RenderLine(const TextLine& line, const TextLayout& layout, int pad, int outline) {
    if (line.runs.empty() || line.width <= 0) return nullptr;
    // The height comes from the layout and not from the line's own faces, so the surfaces of one
    // text are equally tall and share a baseline position.
    int w = line.width + 2 * pad, h = layout.ascent + layout.descent + 2 * pad;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Transparent white rather than transparent black, so that the colour stays white at any
    // coverage.
    SDL_FillRect(out, nullptr, 0x00FFFFFF);
    int x = 0;
    for (const TextRun& r : line.runs) {
        TTF_Font* plain = OpenFor(r, layout.pixelSize);
        // MeasureRuns counted this run as zero wide too, so the runs after it stay in place.
        if (!plain) continue;
        int advance = 0, th = 0;
        TTF_SizeUTF8(plain, r.text.c_str(), &advance, &th);
        TTF_Font* f = outline > 0 ? OpenFor(r, layout.pixelSize, outline) : plain;
        SDL_Surface* glyphs = f ? TTF_RenderUTF8_Blended(f, r.text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        if (glyphs) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                // Outlined glyphs start outline pixels further left and up, so both offsets take
                // that back. The ascent difference puts a smaller face on the shared baseline: pad
                // 4, layout ascent 40, face ascent 30 and outline 2 give oy = 12.
                int ox = pad + x - outline, oy = pad + layout.ascent - TTF_FontAscent(plain) - outline;
                // Coverage adds up as the larger of the two, so touching runs
                // do not darken each other's edges.
                for (int yy = 0; yy < argb->h; ++yy) {
                    int ty = oy + yy;
                    // Glyphs can reach beyond the surface, for instance when pad is smaller than
                    // outline; those pixels are cut off.
                    if (ty < 0 || ty >= h) continue;
                    auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + yy * argb->pitch);
                    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + ty * out->pitch);
                    for (int xx = 0; xx < argb->w; ++xx) {
                        int tx = ox + xx;
                        if (tx < 0 || tx >= w) continue;
                        Uint32 a = std::max(src[xx] >> 24, dst[tx] >> 24);
                        dst[tx] = (a << 24) | 0x00FFFFFF;
                    }
                }
                SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(glyphs);
        }
        // The advance comes from the plain font even when an outline is drawn, so an outlined line
        // and its plain version have matching glyph positions.
        x += advance;
    }
    return out;
}

// Missing characters are appended to the string without clearing it, so a caller can collect them
// over several lines. Repeated characters appear repeatedly.
bool LineHasAllGlyphs(const TextLine& line, int pixelSize, std::string* missing) {
    bool all = true;
    for (const TextRun& r : line.runs) {
        TTF_Font* f = FontLibrary::Main().Open(r.face, pixelSize);
        for (char32_t cp : DecodeUtf8(r.text)) {
            // Spaces, zero width characters and variation selectors draw nothing of their own, so
            // a face without them is not reported.
            if (IsSpace(cp) || cp == 0x200B || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F)) continue;
            // When the font cannot be opened, all remaining characters of the run count as
            // missing.
            if (f && TTF_GlyphIsProvided32(f, cp)) continue;
            all = false;
            if (missing) *missing += EncodeUtf8(std::u32string(1, cp));
        }
    }
    return all;
}

}  // namespace platform
