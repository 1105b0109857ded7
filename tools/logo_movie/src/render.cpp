/*
 * Paints any frame of the movie from its number alone, so frames can be rendered singly or in any
 * order with the same result. The render method turns the frame into a time, derives the state of
 * the flame, clears a float RGB image and runs the drawing passes over it from back to front.
 * Passes either cover what is there or add light to it, so values may exceed 1 until the last step
 * fades, dithers and converts them to bytes. Variation comes from hashes and noise with fixed
 * seeds. Larger passes split their rows among threads, and each row writes only its own pixels.
 */
#include "render.hpp"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "noise.hpp"

namespace logo {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1, so 0xff9a3c becomes about 1.0, 0.604, 0.235.
constexpr Rgb hex(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xffU) / 255.0f,
            static_cast<float>((v >> 8) & 0xffU) / 255.0f, static_cast<float>(v & 0xffU) / 255.0f};
}

constexpr Rgb kCream = hex(0xfff3dc);
constexpr Rgb kGold = hex(0xffd27a);
constexpr Rgb kAmber = hex(0xff9a3c);
constexpr Rgb kEmber = hex(0xe2452b);
constexpr Rgb kCore = hex(0xfff8ea);

constexpr std::uint32_t kSeed = 0x6c6f676fU;

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Covers dst by the share a: 0 leaves it alone and 1 replaces it.
void over(Rgb& dst, Rgb src, float a) {
    dst.r += (src.r - dst.r) * a;
    dst.g += (src.g - dst.g) * a;
    dst.b += (src.b - dst.b) * a;
}

// Adds light without a limit; clipping waits for quantise.
void add(Rgb& dst, Rgb src, float k) {
    dst.r += src.r * k;
    dst.g += src.g * k;
    dst.b += src.b * k;
}

// Starts fast and settles gently: halfway through, the result is already 0.875.
float easeOutCubic(float u) {
    u = clamp01(u);
    const float v = 1.0f - u;
    return 1.0f - v * v * v;
}

// Runs past its goal and comes back: 0.5 gives 1.05, the peak is about 1.07 near 0.61, and 1 gives
// exactly 1.
float easeOutBack(float u) {
    u = clamp01(u);
    constexpr float c1 = 1.4f;
    constexpr float c3 = c1 + 1.0f;
    const float v = u - 1.0f;
    return 1.0f + c3 * v * v * v + c1 * v * v;
}

// Rises from 0 at a to 1 at b, holds, then falls back to 0 from c to d.
float pulse(float t, float a, float b, float c, float d) {
    // Where the rise and the fall overlap, the product stays below 1. Each pair of edges must
    // differ, since smoothstep divides by the gap.
    return smoothstep(a, b, t) * (1.0f - smoothstep(c, d, t));
}

// Ember colour ramp over a particle's life: gold, amber, then deep red.
Rgb emberRamp(float u) {
    // Both halves meet at amber when u is 0.5, so the colour does not jump.
    return u < 0.5f ? mix(kGold, kAmber, u * 2.0f) : mix(kAmber, kEmber, (u - 0.5f) * 2.0f);
}

// Signed distance (pixels, approximately) from a flame teardrop: a round
// bottom of radius r sitting on py = 0 that tapers to a point at py = h.
// px runs sideways from the axis, py upward from the base.
float teardrop(float px, float py, float h, float r, float p, float wobble) {
    // Too short to taper, so the shape is a plain circle. This also keeps the span below from
    // getting close to zero.
    if (h <= r * 1.05f) {
        return std::hypot(px, py - r) - r;
    }
    if (py < r) {
        return std::hypot(px, py - r) - r;
    }
    // At or above the tip only the distance to the point counts. Returning here also keeps rest
    // above zero for the powers below.
    if (py >= h) {
        return std::hypot(px, py - h);
    }
    const float span = h - r;
    const float v = (py - r) / span;
    const float rest = 1.0f - v;
    // The wobble fades in above the round bottom so the outline stays smooth.
    const float w = 1.0f + (wobble - 1.0f) * smoothstep(0.0f, 0.35f, v);
    // At v = 0 this equals r with no slope, so the sides leave the round bottom without a kink,
    // and at v = 1 it is 0. With p = 1.5, halfway up, the width is about 0.62 r.
    const float width = r * std::pow(rest, p) * (1.0f + p * v) * w;
    // Size of the derivative of the width along py, with the wobble left out. Dividing by sqrt(1 +
    // slope^2) turns the sideways gap into a rough perpendicular distance, which keeps edges
    // equally soft on steep and flat parts.
    const float slope = p * (1.0f + p) * r * v * std::pow(rest, p - 1.0f) / span;
    return (std::fabs(px) - width) / std::sqrt(1.0f + slope * slope);
}

// Gives an edge one pixel wide: distance -0.5 or less is full, 0 is half, and 0.5 or more is
// nothing.
float coverage(float distance) { return clamp01(0.5f - distance); }

// Blends two distances into one rounded union.
float smoothUnion(float a, float b, float k) {
    // When the distances differ by k or more this is the plain minimum. When they are equal the
    // result is k / 4 lower, which fills the crease between the shapes.
    const float h = clamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1.0f - h);
}

struct Layer {
    Rgb colour;
    float height;  // share of the flame height
    float radius;  // share of the flame height
    float lift;    // base raised by this share of the flame height
    // Exponent passed to teardrop; larger values narrow the sides sooner.
    float taper;
    // Share by which noise stretches or shrinks the layer's height.
    float flicker;
    float side;    // height of the two side tongues, share of this layer's height
    // Added to kSeed so that the layers do not flicker in step.
    std::uint32_t seed;
};

// Order matters: outermost first. Each later layer is painted over the earlier ones, and drawFlame
// stops at the first layer that misses a pixel, so a layer must fit inside the one before it. A
// side of 0 means no side tongues.
constexpr Layer kLayers[] = {
    {kEmber, 1.00f, 0.255f, 0.000f, 1.85f, 0.10f, 0.58f, 11U},
    {kAmber, 0.80f, 0.200f, 0.035f, 1.75f, 0.11f, 0.52f, 23U},
    {kGold, 0.56f, 0.145f, 0.065f, 1.60f, 0.12f, 0.0f, 37U},
    {kCore, 0.28f, 0.082f, 0.090f, 1.40f, 0.10f, 0.0f, 53U},
};

constexpr int kLicks = 2;
constexpr int kEmbers = 30;
constexpr int kBurstSparks = 11;

// Timeline, in seconds.
constexpr float kSparkIn = 0.22f;
constexpr float kBurstAt = 0.42f;
constexpr float kGrowFrom = 0.45f;
constexpr float kGrowTo = 1.55f;
// Letter i starts at 1.30 + 0.055 * i. The last of ten starts at 1.795 and rests at 2.345, just
// before the highlight sweep begins at 2.45.
constexpr float kLettersFrom = 1.30f;
constexpr float kLetterStagger = 0.055f;
constexpr float kLetterRise = 0.55f;
constexpr float kRuleFrom = 2.05f;
constexpr float kRuleTo = 2.70f;
constexpr float kFadeFrom = 3.45f;
constexpr float kFadeTo = 4.25f;

constexpr float kSparkLift = 16.0f;  // the spark sits this far above the flame's base

}  // namespace

// State worked out once per frame in render and read by the passes, so that glow, flame and text
// agree. Frame y grows downward, so heights are subtracted from baseY.
struct LogoRenderer::Flame {
    float cx = 0.0f;       // axis of the flame
    float baseY = 0.0f;    // bottom of the outer teardrop
    float fullHeight = 0.0f;
    float height = 0.0f;   // current outer height
    // Overshoots to about 1.07 while growing and sinks to 0.72 during the closing fade.
    float growth = 0.0f;   // 0 = spark, 1 = full flame
    float flicker = 1.0f;  // brightness wobble around 1
    float glowX = 0.0f;
    float glowY = 0.0f;
    float master = 1.0f;   // overall fade
};

// Calls fn once for each row from y0 up to but not including y1, clipped to the frame height, and
// returns when all are done. Rows run in no fixed order and at the same time, so fn may write only
// to data of its own row. The clip also applies when a caller counts rows of its own buffer, as
// drawText does, so such a buffer must not be taller than the frame.
template <typename RowFn>
void LogoRenderer::forRows(int y0, int y1, RowFn&& fn) const {
    y0 = std::max(0, y0);
    y1 = std::min(format_.height, y1);
    if (y1 <= y0) return;
    const int rows = y1 - y0;
    // Small jobs get fewer threads: 40 rows give at most 40 / 16 + 1 = 3.
    const unsigned workers = std::max(1U, std::min<unsigned>(threads_, static_cast<unsigned>(rows) / 16U + 1U));
    if (workers == 1U) {
        for (int y = y0; y < y1; ++y) fn(y);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(workers);
    for (unsigned w = 0; w < workers; ++w) {
        // w is copied because the loop changes it; the references stay valid because the threads
        // are joined before returning.
        pool.emplace_back([&, w] {
            // Workers take interleaved rows, so costly neighbouring rows are shared out evenly.
            for (int y = y0 + static_cast<int>(w); y < y1; y += static_cast<int>(workers)) fn(y);
        });
    }
    for (auto& th : pool) th.join();
}

LogoRenderer::LogoRenderer(const MovieFormat& format, Lettering lettering, unsigned threads)
    : format_(format), lettering_(std::move(lettering)), threads_(std::max(1U, threads)) {
    image_.resize(static_cast<std::size_t>(format_.width) * static_cast<std::size_t>(format_.height));
}

void LogoRenderer::render(int frame, std::vector<std::uint8_t>& out) {
    const float t = static_cast<float>(frame) / static_cast<float>(format_.fps);

    Flame flame;
    flame.cx = static_cast<float>(format_.width) * 0.5f;
    flame.baseY = static_cast<float>(lettering_.capTop) - 118.0f;
    flame.fullHeight = 360.0f;
    const float grow = easeOutBack((t - kGrowFrom) / (kGrowTo - kGrowFrom));
    const float settle = 1.0f - 0.28f * smoothstep(kFadeFrom + 0.1f, kFadeTo, t);
    // The floor guards against rounding, which can leave the eased value slightly below zero at
    // the start.
    flame.growth = std::max(0.0f, grow) * settle;
    // The fixed second coordinates pick separate tracks through the noise, so the brightness and
    // height curves do not move together.
    flame.flicker = 1.0f + 0.07f * gradNoise(t * 3.1f, 0.5f, kSeed) + 0.04f * gradNoise(t * 9.0f, 3.5f, kSeed);
    flame.height = flame.fullHeight * flame.growth * (1.0f + 0.05f * gradNoise(t * 2.3f, 7.5f, kSeed));
    flame.glowX = flame.cx;
    // The glow sits 36% up the flame. Before there is a flame, it lies 10 pixels above the base,
    // near the spark.
    flame.glowY = flame.baseY - 0.36f * flame.height - 10.0f * (1.0f - flame.growth);
    flame.master = 1.0f - smoothstep(kFadeFrom, kFadeTo, t);

    // The passes build on what is already in the image, so the previous frame has to go first.
    // Their order is the stacking order: the flame hides the glint, and the burst lies over the
    // flame.
    std::fill(image_.begin(), image_.end(), Rgb{});
    drawBackgroundGlow(flame, t);
    drawText(flame, t);
    drawEmbers(flame, t);
    drawGlint(flame, t);
    drawFlame(flame, t);
    drawHotGlow(flame);
    drawBurst(flame, t);
    quantise(frame, flame.master, out);
}

void LogoRenderer::drawBackgroundGlow(const Flame& f, float t) {
    const float spark = pulse(t, kSparkIn, kBurstAt, kBurstAt + 0.1f, kGrowTo);
    const float g = f.growth;
    const float warm = f.flicker * g;
    const float r1 = 40.0f + 170.0f * g;
    const float r2 = 80.0f + 520.0f * g;
    const float i1 = 0.55f * warm + 0.55f * spark;
    const float i2 = 0.21f * warm + 0.10f * spark;
    // A flat pool of light around the base. The constant parts keep both radii above zero when the
    // flame has no height.
    const float bedRx = 20.0f + 0.62f * f.height;
    const float bedRy = 6.0f + 0.11f * f.height;
    const float iBed = 0.55f * warm;
    // Nothing glows before the first spark. The bed needs no test of its own, because it is zero
    // whenever warm is zero.
    if (i1 <= 0.0f && i2 <= 0.0f) return;
    forRows(0, format_.height, [&](int y) {
        const float dy = static_cast<float>(y) - f.glowY;
        const float by = (static_cast<float>(y) - f.baseY) / bedRy;
        for (int x = 0; x < format_.width; ++x) {
            const float dx = static_cast<float>(x) - f.glowX;
            const float d2 = dx * dx + dy * dy;
            const float q1 = 1.0f / (1.0f + d2 / (r1 * r1));
            const float q2 = 1.0f / (1.0f + d2 / (r2 * r2));
            Rgb& p = *pixel(x, y);
            // The two glows fall off differently: at one radius the inner keeps 0.25 of its
            // strength and the outer about 0.35, so the outer has the longer tail.
            add(p, kAmber, i1 * q1 * q1);
            add(p, kEmber, i2 * q2 * std::sqrt(q2));
            const float bx = dx / bedRx;
            const float bed = std::exp(-(bx * bx + by * by));
            add(p, kEmber, iBed * bed);
        }
    });
}

void LogoRenderer::drawText(const Flame& f, float t) {
    const Lettering& L = lettering_;
    if (L.letters.empty() || t < kLettersFrom) return;
    const float textFade = 1.0f - smoothstep(kFadeFrom - 0.1f, kFadeTo - 0.2f, t);
    if (textFade <= 0.0f) return;

    const int w = format_.width;
    const int capH = L.capBottom - L.capTop;
    // The working band reaches beyond the capitals to hold the glows, the letters still 46 pixels
    // low, and the rule. The rule lies 0.42 * capH + 12 below the baseline, so the lower margin
    // has to grow if the letters get much taller.
    const int top = L.capTop - 90;
    const int bottom = L.capBottom + 130;
    const int h = bottom - top;
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Cleared every frame, because the letters are merged into it with max.
    textMask_.assign(n, 0.0f);

    // Letters rise into place one after another.
    float shown = 0.0f;
    for (std::size_t i = 0; i < L.letters.size(); ++i) {
        const LetterMask& m = L.letters[i];
        const float u = (t - kLettersFrom - kLetterStagger * static_cast<float>(i)) / kLetterRise;
        const float e = easeOutCubic(u);
        // Summed before the skip so that the average counts letters that have not started yet; the
        // glows grow with it.
        shown += e;
        if (e <= 0.0f) continue;
        const float rise = 46.0f * (1.0f - e);
        // The offset is split into whole rows and a fraction. At e = 0.7 it is 13.8, so a source
        // row gives 20% to the row 13 below and 80% to the row 14 below.
        const int iy = static_cast<int>(std::floor(rise));
        const float fy = rise - static_cast<float>(iy);
        // One extra row receives the part of the last source row that spills down.
        for (int y = 0; y < m.h + 1; ++y) {
            const int ty = m.y + y + iy - top;
            if (ty < 0 || ty >= h) continue;
            for (int x = 0; x < m.w; ++x) {
                const int tx = m.x + x;
                if (tx < 0 || tx >= w) continue;
                // Sub-pixel vertical offset by blending two source rows.
                const float a0 = y < m.h ? m.alpha[static_cast<std::size_t>(y * m.w + x)] : 0.0f;
                const float a1 = y > 0 ? m.alpha[static_cast<std::size_t>((y - 1) * m.w + x)] : 0.0f;
                const float a = (a0 * (1.0f - fy) + a1 * fy) * e;
                float& dst = textMask_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) + static_cast<std::size_t>(tx)];
                // Max rather than a sum, so overlapping letter boxes do not turn brighter.
                dst = std::max(dst, a);
            }
        }
    }
    shown /= static_cast<float>(L.letters.size());

    // Two glows: a tight warm halo and a wide amber bloom.
    auto blur = [&](const std::vector<float>& src, std::vector<float>& dst, int radius) {
        dst = src;
        scratch_.resize(n);
        const float inv = 1.0f / static_cast<float>(2 * radius + 1);
        // Three box blurs in a row come close to a Gaussian. Each pass goes sideways from dst to
        // scratch_, then down the columns back into dst.
        for (int pass = 0; pass < 3; ++pass) {
            forRows(0, h, [&](int y) {
                const float* row = &dst[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
                float* o = &scratch_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
                float acc = 0.0f;
                // Starts the sum with the window around x = 0, repeating the edge pixel outside
                // the row.
                for (int x = -radius; x <= radius; ++x) acc += row[std::clamp(x, 0, w - 1)];
                for (int x = 0; x < w; ++x) {
                    o[x] = acc * inv;
                    // Sliding the window adds one pixel and drops one, so the cost per pixel does
                    // not depend on the radius.
                    acc += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
                }
            });
            // The columns are handled in strips of 64 with one running sum each, so memory is read
            // row by row instead of jumping down single columns.
            for (int x0 = 0; x0 < w; x0 += 64) {
                const int x1 = std::min(w, x0 + 64);
                std::vector<float> acc(static_cast<std::size_t>(x1 - x0), 0.0f);
                auto at = [&](int x, int y) {
                    return scratch_[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
                };
                for (int x = x0; x < x1; ++x)
                    for (int y = -radius; y <= radius; ++y) acc[static_cast<std::size_t>(x - x0)] += at(x, y);
                for (int y = 0; y < h; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        float& a = acc[static_cast<std::size_t>(x - x0)];
                        dst[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = a * inv;
                        a += at(x, y + radius + 1) - at(x, y - radius);
                    }
                }
            }
        }
    };
    blur(textMask_, blurA_, 5);
    blur(textMask_, blurB_, 22);

    const float glowSwell = pulse(t, 2.15f, 2.75f, 3.0f, 3.8f);
    const float halo = (0.30f * shown + 0.45f * glowSwell) * textFade;
    const float bloom = (0.38f * shown + 0.55f * glowSwell) * textFade;

    // A highlight sweeps across the word once it has settled.
    const float sweepU = (t - 2.45f) / 0.75f;
    // The path starts 120 pixels left of the ink and ends 120 right of it, so the highlight does
    // not pop up or vanish on a letter.
    const float sweepX = static_cast<float>(L.left) - 120.0f +
                         (static_cast<float>(L.right - L.left) + 240.0f) * smoothstep(0.0f, 1.0f, sweepU);
    const float sweepOn = (sweepU > 0.0f && sweepU < 1.0f) ? 1.0f : 0.0f;

    // A thin warm rule draws outward beneath the word.
    const float ruleY = static_cast<float>(L.capBottom) + 0.42f * static_cast<float>(capH) + 12.0f;
    const float ruleHalf = 0.30f * static_cast<float>(L.right - L.left) *
                           easeOutCubic((t - kRuleFrom) / (kRuleTo - kRuleFrom));
    const float ruleThick = 2.2f;

    forRows(0, h, [&](int ry) {
        // ry indexes the band buffers and y the frame; a band row off the frame is skipped.
        const int y = top + ry;
        if (y < 0 || y >= format_.height) return;
        const float fy = static_cast<float>(y);
        const float topness = clamp01(1.0f - (fy - static_cast<float>(L.capTop)) / static_cast<float>(std::max(1, capH)));
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(ry) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            Rgb& p = *pixel(x, y);
            // Both glows go in before the letter is painted, so they show around it rather than on
            // it.
            add(p, kGold, halo * blurA_[i]);
            add(p, kAmber, bloom * blurB_[i]);

            const float fx = static_cast<float>(x);
            // Also keeps the division below away from a zero length while the rule has not
            // started.
            if (ruleHalf > 0.5f) {
                const float along = std::fabs(fx - f.cx) / ruleHalf;
                if (along < 1.0f) {
                    const float across = std::fabs(fy - ruleY);
                    // The rule is about 4.4 pixels thick. The fourth power keeps it strong until
                    // near its ends: halfway out it still has 94%.
                    const float a = coverage(across - ruleThick) * (1.0f - along * along * along * along);
                    over(p, mix(kGold, kEmber, along), a * textFade);
                    add(p, kAmber, 0.25f * textFade * std::exp(-across * across / 30.0f) * (1.0f - along));
                }
            }

            const float a = textMask_[i];
            if (a <= 0.0f) continue;
            const float ddx = fx - f.glowX;
            const float ddy = fy - f.glowY;
            // Light from the flame falls to half at 560 pixels and follows the flame's flicker and
            // growth.
            const float light = f.flicker * f.growth / (1.0f + (ddx * ddx + ddy * ddy) / (560.0f * 560.0f));
            Rgb c = mix(kCream, kGold, 0.30f * light * topness * topness);
            const float lit = 0.84f + 0.16f * light;
            c = {c.r * lit, c.g * lit, c.b * lit};
            if (sweepOn > 0.0f) {
                // The row term slants the highlight: each row further down meets it 0.45 pixels
                // further left.
                const float s = (fx - sweepX) + 0.45f * (fy - static_cast<float>(L.capTop));
                const float shine = std::exp(-s * s / (2.0f * 38.0f * 38.0f)) * sweepOn;
                c = mix(c, Rgb{1.0f, 1.0f, 0.97f}, 0.85f * shine);
                add(p, kGold, 0.25f * shine * blurA_[i]);
            }
            over(p, c, a * textFade);
        }
    });
}

void LogoRenderer::drawFlame(const Flame& f, float t) {
    const float H = f.height;
    // Also protects the divisions by H below.
    if (H < 1.5f) return;

    // Tongues that pinch off the tip and rise away.
    struct Lick {
        float x, baseY, h, r;
    };
    Lick licks[kLicks];
    int lickCount = 0;
    const float lickOn = smoothstep(0.55f, 0.9f, f.growth);
    // Each tongue repeats with its own period, and the number of the cycle picks its random
    // values. For k = 0 at t = 2.0 the phase is 3.23, so the cycle is 3, u is 0.23 and the id is
    // 1006.
    for (int k = 0; k < kLicks && lickOn > 0.0f; ++k) {
        const float period = 0.62f + 0.17f * static_cast<float>(k);
        const float phase = (t + 0.29f * static_cast<float>(k)) / period;
        const float cycle = std::floor(phase);
        const float u = phase - cycle;
        const auto id = static_cast<std::uint32_t>(static_cast<int>(cycle) * kLicks + k + 1000);
        const float side = (rand01(id, 1, kSeed) - 0.5f) * 0.10f * H;
        // Shrinks to nothing as u nears 1, so the jump to the next cycle cannot be seen.
        const float size = (0.12f + 0.06f * rand01(id, 2, kSeed)) * H * std::pow(1.0f - u, 1.6f) * lickOn;
        if (size < 3.0f) continue;
        const float base = f.baseY - H * (0.84f + 0.40f * u);
        licks[lickCount++] = {side, base, size, size * 0.27f};
    }

    const float left = f.cx - 0.45f * H - 40.0f;
    const float right = f.cx + 0.45f * H + 40.0f;
    // Leaves room for the tongues, whose bases climb to 1.24 H. Raising them further needs a
    // larger box, or they are cut off.
    const int y0 = static_cast<int>(f.baseY - 1.45f * H) - 4;
    const int y1 = static_cast<int>(f.baseY) + 4;

    float heights[std::size(kLayers)];
    float sides[std::size(kLayers)][2];
    for (std::size_t l = 0; l < std::size(kLayers); ++l) {
        const Layer& layer = kLayers[l];
        const float fl = static_cast<float>(l);
        // Heights do not depend on the pixel, so they are worked out once here and only read by
        // the row threads.
        heights[l] = H * layer.height * (1.0f + layer.flicker * gradNoise(t * 3.8f, 11.3f + fl, kSeed + layer.seed));
        for (int s = 0; s < 2; ++s) {
            const float jitter = gradNoise(t * 4.6f + 5.0f * static_cast<float>(s), 21.7f + fl, kSeed + layer.seed);
            sides[l][s] = heights[l] * layer.side * (1.0f + 0.26f * jitter);
        }
    }

    forRows(y0, y1, [&](int y) {
        const float fy = static_cast<float>(y) + 0.5f;
        // Share of the flame's height, 0 at the base and below. The sway grows with a power of v,
        // so the foot stays still while the tip moves.
        const float v = std::max(0.0f, (f.baseY - fy) / H);
        // One shared sway keeps the layers nested inside each other.
        const float sway = H * (0.15f * fbm(v * 1.5f - t * 2.6f, t * 0.6f, kSeed) * std::pow(v, 1.4f) +
                                0.03f * std::sin(t * 2.2f) * v * v);
        const float wobble = 1.0f + 0.07f * gradNoise(v * 3.0f - t * 2.6f, 2.0f, kSeed + 5U);
        for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
            if (x < 0 || x >= format_.width) continue;
            const float fx = static_cast<float>(x) + 0.5f - f.cx - sway;
            Rgb& p = *pixel(x, y);
            // Tongues come first so that the main layers cover them where they overlap.
            for (int k = 0; k < lickCount; ++k) {
                const Lick& lk = licks[k];
                const float a = coverage(teardrop(fx - lk.x, lk.baseY - fy, lk.h, lk.r, 1.5f, 1.0f));
                if (a > 0.0f) over(p, kEmber, a);
            }
            for (std::size_t l = 0; l < std::size(kLayers); ++l) {
                const Layer& layer = kLayers[l];
                const float py = f.baseY - H * layer.lift - fy;
                const float inner = 1.0f + 0.04f * gradNoise(v * 4.0f - t * 3.1f, static_cast<float>(l), kSeed + layer.seed);
                float d = teardrop(fx, py, heights[l], H * layer.radius, layer.taper, wobble * inner);
                if (layer.side > 0.0f) {
                    // Two shorter tongues leaning outward either side of the main one.
                    const float offset = 0.55f * H * layer.radius;
                    const float r = 0.60f * H * layer.radius;
                    for (int s = 0; s < 2; ++s) {
                        const float dir = s == 0 ? -1.0f : 1.0f;
                        const float hs = sides[l][s];
                        // The lean grows with height up to 0.20, and the max in the next line
                        // keeps the round bottom in place.
                        const float lean = 0.20f * std::min(py, hs) / std::max(1.0f, hs);
                        // Mirroring by dir makes positive px point outward on both sides, so one
                        // formula serves both tongues.
                        const float px = dir * (fx - dir * offset) - lean * std::max(0.0f, py - r);
                        d = smoothUnion(d, teardrop(px, py - 0.02f * H, hs, r, layer.taper, 1.0f), 0.05f * H);
                    }
                }
                const float a = coverage(d);
                if (a <= 0.0f) break;  // inner layers sit inside this one
                over(p, layer.colour, a);
            }
        }
    });
}

// Runs after drawFlame, so its light brightens the flame itself as well as the surroundings.
void LogoRenderer::drawHotGlow(const Flame& f) {
    if (f.height < 1.5f) return;
    softGlow(f.cx, f.baseY - 0.22f * f.height, 0.30f * f.height, kGold, 0.16f * f.flicker);
}

void LogoRenderer::drawGlint(const Flame& f, float t) {
    // The first spark: a four-pointed glint that the young flame swallows.
    const float glint = pulse(t, kSparkIn, kBurstAt, kBurstAt + 0.05f, kGrowFrom + 0.30f);
    const float sx = f.cx;
    const float sy = f.baseY - kSparkLift;
    if (glint > 0.001f) {
        const float R = 46.0f * glint * (1.0f + 0.12f * gradNoise(t * 14.0f, 0.0f, kSeed + 99U));
        const float spin = 0.6f * (t - kSparkIn);
        const float cs = std::cos(spin);
        const float sn = std::sin(spin);
        const int x0 = static_cast<int>(sx - R) - 2;
        const int x1 = static_cast<int>(sx + R) + 2;
        const int y0 = static_cast<int>(sy - R) - 2;
        const int y1 = static_cast<int>(sy + R) + 2;
        const float sr = std::sqrt(R);
        for (int y = std::max(0, y0); y < std::min(format_.height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(format_.width, x1); ++x) {
                // Counts hits among 4 x 4 points inside the pixel: 8 of 16 gives half coverage.
                // The thin points of the star would look jagged with a single test.
                int hits = 0;
                for (int s = 0; s < 16; ++s) {
                    const float px = static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4.0f - sx;
                    const float py = static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4.0f - sy;
                    const float rx = px * cs - py * sn;
                    const float ry = px * sn + py * cs;
                    // The sum of roots makes a star with hollow sides. With R = 36 it reaches 36
                    // pixels along each axis, but only 9 in x and y on the diagonal.
                    if (std::sqrt(std::fabs(rx)) + std::sqrt(std::fabs(ry)) < sr) ++hits;
                }
                if (hits > 0) over(*pixel(x, y), kCream, static_cast<float>(hits) / 16.0f);
            }
        }
        disc(sx, sy, 5.0f * glint, Rgb{1.0f, 1.0f, 1.0f}, 1.0f);
        softGlow(sx, sy, 26.0f, kGold, 0.6f * glint);
    }
}

void LogoRenderer::drawBurst(const Flame& f, float t) {
    // A handful of sparks thrown off as it catches.
    const float sx = f.cx;
    const float sy = f.baseY - kSparkLift;
    const float age = t - kBurstAt;
    // No spark lives longer than 0.55 s, so later frames can leave at once.
    if (age < 0.0f || age > 0.8f) return;
    for (int i = 0; i < kBurstSparks; ++i) {
        const auto id = static_cast<std::uint32_t>(i);
        const float life = 0.30f + 0.25f * rand01(id, 0, kSeed + 7U);
        const float u = age / life;
        if (u >= 1.0f) continue;
        // Alternate sides and keep clear of the rising flame's axis.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // -1.5708 points straight up. The offset of 0.55 to 1.40 radians throws sparks about 32 to
        // 80 degrees to either side.
        const float angle = -1.5708f + side * (0.55f + 0.85f * rand01(id, 1, kSeed + 7U));
        const float speed = 220.0f + 260.0f * rand01(id, 2, kSeed + 7U);
        auto pos = [&](float a) {
            // Distance covered under drag. It levels off at a third of the speed, so 300 pixels
            // per second ends near 100 pixels. The term with a * a below pulls the spark down.
            const float drag = (1.0f - std::exp(-3.0f * a)) / 3.0f;
            return std::pair<float, float>{sx + std::cos(angle) * speed * drag,
                                           sy + std::sin(angle) * speed * drag + 60.0f * a * a};
        };
        const auto [x1, y1] = pos(age);
        // The streak runs from where the spark was 0.045 s ago; the floor keeps a newborn streak
        // from starting behind its origin.
        const auto [x0, y0] = pos(std::max(0.0f, age - 0.045f));
        const float alpha = 1.0f - u * u;
        const Rgb c = emberRamp(u);
        capsule(x0, y0, x1, y1, 2.2f * (1.0f - 0.5f * u), c, alpha);
        softGlow(x1, y1, 9.0f, c, 0.35f * alpha);
    }
}

void LogoRenderer::drawEmbers(const Flame& f, float t) {
    for (int i = 0; i < kEmbers; ++i) {
        const auto id = static_cast<std::uint32_t>(i);
        // Births are staggered by 0.088 s, so the last ember appears at about 3.5 s. Each random
        // property uses its own slot number; sharing one would tie two properties together.
        const float born = 0.95f + 0.088f * static_cast<float>(i) + 0.06f * rand01(id, 0, kSeed + 3U);
        const float life = 1.0f + 0.7f * rand01(id, 1, kSeed + 3U);
        const float age = t - born;
        if (age < 0.0f || age > life) continue;
        const float u = age / life;
        // Uses the full height, not the current one, so an ember's path does not jump when the
        // flame flickers.
        const float H = f.fullHeight;
        const float startX = f.cx + (rand01(id, 2, kSeed + 3U) - 0.5f) * 0.28f * H;
        const float startY = f.baseY - (0.55f + 0.30f * rand01(id, 3, kSeed + 3U)) * H;
        const float rise = 95.0f + 95.0f * rand01(id, 4, kSeed + 3U);
        const float swayAmp = 8.0f + 20.0f * rand01(id, 5, kSeed + 3U);
        const float swayFreq = 1.6f + 1.8f * rand01(id, 6, kSeed + 3U);
        const float phase = 6.283f * rand01(id, 7, kSeed + 3U);
        const float drift = (rand01(id, 8, kSeed + 3U) - 0.5f) * 60.0f;
        // Drift and sway are multiplied by u, so the path begins exactly at startX.
        const float x = startX + drift * u + swayAmp * std::sin(phase + swayFreq * age) * u;
        const float y = startY - rise * age;
        const float size = (2.0f + 2.6f * rand01(id, 9, kSeed + 3U)) * (1.0f - 0.6f * u);
        // Fades in over the first 12% of the life and out from 55% to the end, so no ember pops in
        // or out.
        const float alpha = smoothstep(0.0f, 0.12f, u) * (1.0f - smoothstep(0.55f, 1.0f, u));
        const Rgb c = emberRamp(u);
        disc(x, y, size, c, alpha);
        softGlow(x, y, size * 4.5f, c, 0.35f * alpha);
    }
}

void LogoRenderer::disc(float cx, float cy, float radius, Rgb colour, float alpha) {
    if (radius <= 0.0f || alpha <= 0.0f) return;
    // The box is padded by a few pixels for the soft edge and clipped to the frame, since pixel is
    // called without further checks.
    const int x0 = std::max(0, static_cast<int>(cx - radius) - 2);
    const int x1 = std::min(format_.width, static_cast<int>(cx + radius) + 3);
    const int y0 = std::max(0, static_cast<int>(cy - radius) - 2);
    const int y1 = std::min(format_.height, static_cast<int>(cy + radius) + 3);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) - radius;
            const float a = coverage(d);
            if (a > 0.0f) over(*pixel(x, y), colour, a * alpha);
        }
    }
}

void LogoRenderer::capsule(float x0, float y0, float x1, float y1, float radius, Rgb colour, float alpha) {
    if (alpha <= 0.0f) return;
    const int bx0 = std::max(0, static_cast<int>(std::min(x0, x1) - radius) - 2);
    const int bx1 = std::min(format_.width, static_cast<int>(std::max(x0, x1) + radius) + 3);
    const int by0 = std::max(0, static_cast<int>(std::min(y0, y1) - radius) - 2);
    const int by1 = std::min(format_.height, static_cast<int>(std::max(y0, y1) + radius) + 3);
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    // The floor avoids dividing by zero when both ends coincide, as for a spark at age 0; the
    // shape is then a disc.
    const float len2 = std::max(1e-4f, dx * dx + dy * dy);
    for (int y = by0; y < by1; ++y) {
        for (int x = bx0; x < bx1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - x0;
            const float py = static_cast<float>(y) + 0.5f - y0;
            // Nearest point along the segment, 0 at the first end and 1 at the second. The clamp
            // is what rounds the ends.
            const float h = clamp01((px * dx + py * dy) / len2);
            const float d = std::hypot(px - dx * h, py - dy * h) - radius;
            const float a = coverage(d);
            if (a > 0.0f) over(*pixel(x, y), colour, a * alpha);
        }
    }
}

void LogoRenderer::softGlow(float cx, float cy, float radius, Rgb colour, float intensity) {
    if (radius <= 0.0f || intensity <= 0.0f) return;
    // At four radii the falloff is already (1/17)^2, about 0.0035. The edge term takes it to zero
    // from 60% of the reach on, so the cut does not show.
    const float reach = radius * 4.0f;
    const int x0 = std::max(0, static_cast<int>(cx - reach));
    const int x1 = std::min(format_.width, static_cast<int>(cx + reach) + 1);
    const int y0 = static_cast<int>(cy - reach);
    const int y1 = static_cast<int>(cy + reach) + 1;
    const float inv = 1.0f / (radius * radius);
    auto row = [&](int y) {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        for (int x = x0; x < x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float q = 1.0f / (1.0f + (dx * dx + dy * dy) * inv);
            const float edge = 1.0f - smoothstep(0.6f * reach, reach, std::sqrt(dx * dx + dy * dy));
            add(*pixel(x, y), colour, intensity * q * q * edge);
        }
    };
    // Starting threads would cost more than a small glow. forRows clips the rows itself, so only
    // the plain loop has to do it here.
    if (reach > 60.0f) {
        forRows(y0, y1, row);
    } else {
        for (int y = std::max(0, y0); y < std::min(format_.height, y1); ++y) row(y);
    }
}

void LogoRenderer::quantise(int frame, float master, std::vector<std::uint8_t>& out) const {
    out.resize(image_.size() * 3U);
    const int w = format_.width;
    // Blue and green go first, so whatever is left glows like cooling embers.
    const float fadeR = std::pow(master, 0.8f);
    // At a master of 0.5, red keeps about 0.57, green 0.42 and blue 0.29.
    const float fadeG = std::pow(master, 1.25f);
    const float fadeB = std::pow(master, 1.8f);
    forRows(0, format_.height, [&](int y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            const Rgb& p = image_[i];
            // Light dither keeps the wide glows from banding.
            const float dither = rand01(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(frame & 3), kSeed + 1U) - 0.5f;
            // The dither lies between -0.5 and 0.5 and its pattern repeats every four frames. A
            // value of 100.3 becomes 101 for about 30% of the pixels and 100 for the rest, so the
            // average is kept. Exact black skips the dither and stays free of noise.
            auto q = [&](float c, float fade) {
                const float v = clamp01(c * fade) * 255.0f;
                if (v <= 0.0f) return std::uint8_t{0};
                return static_cast<std::uint8_t>(std::clamp(v + dither + 0.5f, 0.0f, 255.0f));
            };
            out[i * 3U + 0U] = q(p.r, fadeR);
            out[i * 3U + 1U] = q(p.g, fadeG);
            out[i * 3U + 2U] = q(p.b, fadeB);
        }
    });
}

}  // namespace logo
