/*
 * Turns a word into one coverage mask per letter, placed in frame pixels. The font is opened
 * twice: once at a probe size to measure the word, then at the size that brings its advance close
 * to the wanted width. The second font gives the capital height and baseline, and a pen then walks
 * the word, rendering each letter and copying its alpha. The pen must advance by the same rule as
 * the measuring function, or the word would no longer be centred.
 */
#include "lettering.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace logo {
namespace {

// Ties TTF_Quit to scope. It must be declared before any font in the function, because destruction
// runs in reverse and fonts have to close before the library shuts down.
struct TtfSession {
    bool ok = false;
    TtfSession() : ok(TTF_Init() == 0) {}
    ~TtfSession() {
        if (ok) TTF_Quit();
    }
};

using FontPtr = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct GlyphLayout {
    int advance = 0;
    int minx = 0;
};

// Pen advance of the word at the given size, including tracking.
float wordAdvance(TTF_Font* font, const std::string& word, float tracking) {
    float pen = 0.0f;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Zeroed so that a glyph whose metrics cannot be read adds no width.
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        TTF_GlyphMetrics32(font, static_cast<unsigned char>(word[i]), &minx, &maxx, &miny, &maxy,
                           &adv);
        pen += static_cast<float>(adv);
        if (i + 1 < word.size()) {
            pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(
                       font, static_cast<unsigned char>(word[i]),
                       static_cast<unsigned char>(word[i + 1]))) +
                   tracking;
        }
    }
    return pen;
}

}  // namespace

// The word is walked byte by byte, so it has to be plain ASCII. On failure out may be left partly
// filled.
bool buildLettering(const std::string& fontPath, const std::string& word, int centreX,
                    int centreY, int targetWidth, float trackingEm, Lettering& out,
                    std::string& error) {
    TtfSession session;
    if (!session.ok) {
        error = std::string("cannot start the font rasteriser: ") + TTF_GetError();
        return false;
    }
    if (word.empty()) {
        error = "the word to letter is empty";
        return false;
    }

    // Measure at a reference size, then open again at the size that fits.
    constexpr int kProbeSize = 100;
    FontPtr probe(TTF_OpenFont(fontPath.c_str(), kProbeSize), &TTF_CloseFont);
    if (!probe) {
        error = "cannot open font '" + fontPath + "': " + TTF_GetError();
        return false;
    }
    // Tracking is given in ems, so it scales with the size: 0.07 em at size 100 adds 7 pixels
    // between letters, and none after the last.
    const float probeWidth = wordAdvance(probe.get(), word, trackingEm * kProbeSize);
    if (probeWidth <= 0.0f) {
        error = "font '" + fontPath + "' has no usable glyphs for the word";
        return false;
    }
    // Width grows nearly in step with size. A probe width of 700 and a target of 820 give 100 *
    // 820 / 700, rounded to 117.
    const int size = std::max(8, static_cast<int>(std::lround(kProbeSize * targetWidth / probeWidth)));
    FontPtr font(TTF_OpenFont(fontPath.c_str(), size), &TTF_CloseFont);
    if (!font) {
        error = "cannot open font '" + fontPath + "' at size " + std::to_string(size);
        return false;
    }
    // Hinting can change the metrics, so it is set before the second measurement and the
    // rendering.
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);

    const float tracking = trackingEm * static_cast<float>(size);
    const float width = wordAdvance(font.get(), word, tracking);
    const int ascent = TTF_FontAscent(font.get());

    // Capital height from the tallest flat-topped letter of the word.
    int capHeight = 0;
    for (char c : word) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        TTF_GlyphMetrics32(font.get(), static_cast<unsigned char>(c), &minx, &maxx, &miny, &maxy,
                           &adv);
        // The largest maxy of the whole word wins, round letters included.
        capHeight = std::max(capHeight, maxy);
    }
    // Frame y grows downward. With centreY 690 and capitals 80 high, the baseline is row 730 and
    // the capital tops are at row 650.
    const int baseline = centreY + capHeight / 2;
    out.capTop = baseline - capHeight;
    out.capBottom = baseline;
    out.letters.clear();
    // The extent starts inside out so that the first inked pixel replaces both ends.
    out.left = 1 << 30;
    out.right = -(1 << 30);

    // The pen stays fractional and is rounded only per letter, so rounding errors do not add up
    // along the word.
    float pen = static_cast<float>(centreX) - width * 0.5f;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto ch = static_cast<unsigned char>(word[i]);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        TTF_GlyphMetrics32(font.get(), ch, &minx, &maxx, &miny, &maxy, &adv);
        const char text[2] = {static_cast<char>(ch), '\0'};
        SurfacePtr rendered(TTF_RenderUTF8_Blended(font.get(), text, white), &SDL_FreeSurface);
        if (!rendered) {
            error = std::string("cannot render letter '") + text + "': " + TTF_GetError();
            return false;
        }
        SurfacePtr argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                        &SDL_FreeSurface);
        if (!argb) {
            error = std::string("cannot convert letter '") + text + "': " + SDL_GetError();
            return false;
        }
        LetterMask mask;
        mask.w = argb->w;
        mask.h = argb->h;
        // The surface's origin sits left of the pen when the glyph overhangs it.
        mask.x = static_cast<int>(std::lround(pen)) - std::max(0, -minx);
        // Row 0 of a rendered surface lies one ascent above the baseline, so every letter shares
        // this top edge.
        mask.y = baseline - ascent;
        mask.alpha.resize(static_cast<std::size_t>(mask.w) * static_cast<std::size_t>(mask.h));
        SDL_LockSurface(argb.get());
        for (int y = 0; y < mask.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                              y * argb->pitch);
            for (int x = 0; x < mask.w; ++x) {
                // The conversion to ARGB8888 puts alpha in the top eight bits, whatever format the
                // renderer returned.
                const float a = static_cast<float>((row[x] >> 24) & 0xffU) / 255.0f;
                mask.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.w) +
                           static_cast<std::size_t>(x)] = a;
                // Faint edge pixels do not count as ink: alpha 5 of 255 is below the limit and 6
                // is above it. The right end is inclusive.
                if (a > 0.02f) {
                    out.left = std::min(out.left, mask.x + x);
                    out.right = std::max(out.right, mask.x + x);
                }
            }
        }
        SDL_UnlockSurface(argb.get());
        out.letters.push_back(std::move(mask));

        pen += static_cast<float>(adv);
        if (i + 1 < word.size()) {
            pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(
                       font.get(), ch, static_cast<unsigned char>(word[i + 1]))) +
                   tracking;
        }
    }
    return true;
}

}  // namespace logo
