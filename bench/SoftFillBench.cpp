// Filling one screen-sized quad into a 540x960 software target: what a
// pixel costs for each way a quad meets what is below, and how much the
// size of the source image matters (it is read once for every pixel).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/media/SoftTarget.h"

namespace {

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    platform::SoftTarget* soft = nullptr;
    Target() {
        platform::SoftTarget::Attach(renderer, surface);
        soft = platform::SoftTarget::For(renderer);
    }
    ~Target() {
        platform::SoftTarget::Detach(renderer);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// A soft round glow, translucent towards its edge, of w x h pixels.
std::shared_ptr<const platform::SoftImage> Glow(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            const float a = std::max(0.0f, 1 - (dx * dx + dy * dy));
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = 255;
            p[1] = 180;
            p[2] = 90;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    auto img = platform::SoftImage::FromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

// range(0): blend mode; range(1): source pixels per screen pixel along a
// side, in percent (100: one to one; 25: a quarter-size image stretched).
void BM_SoftFillScreenQuad(benchmark::State& state) {
    Target t;
    const auto blend = static_cast<SDL_BlendMode>(state.range(0));
    const int percent = static_cast<int>(state.range(1));
    platform::SoftQuad q;
    q.image = Glow(540 * percent / 100 + 3, 960 * percent / 100 + 5);
    q.origin = {0, 0};
    q.alongU = {540, 0};
    q.alongV = {0, 960};
    q.color = {255, 255, 255, 200};
    q.blend = blend;
    for (auto _ : state) t.soft->Draw(q);
    state.counters["ns_per_px"] =
        benchmark::Counter(540.0 * 960.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoftFillScreenQuad)
    ->Args({SDL_BLENDMODE_BLEND, 100})
    ->Args({SDL_BLENDMODE_BLEND, 50})
    ->Args({SDL_BLENDMODE_BLEND, 25})
    ->Args({SDL_BLENDMODE_BLEND, 200})
    ->Args({SDL_BLENDMODE_ADD, 100})
    ->Args({SDL_BLENDMODE_ADD, 25})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Rain: three hundred thin streaks turned by 12 degrees, added on.
void BM_SoftFillStreaks(benchmark::State& state) {
    Target t;
    auto streak = Glow(16, 96);
    std::vector<platform::SoftQuad> quads;
    const float rad = 12 * 3.14159265f / 180;
    const float cs = std::cos(rad), sn = std::sin(rad);
    for (int i = 0; i < 300; ++i) {
        platform::SoftQuad q;
        q.image = streak;
        const float w = 8, h = 48;
        q.origin = {static_cast<float>((i * 37) % 520), static_cast<float>((i * 91) % 900)};
        q.alongU = {w * cs, w * sn};
        q.alongV = {-h * sn, h * cs};
        q.color = {180, 200, 255, 160};
        q.blend = SDL_BLENDMODE_ADD;
        quads.push_back(q);
    }
    for (auto _ : state)
        for (const auto& q : quads) t.soft->Draw(q);
    state.counters["ns_per_quad"] =
        benchmark::Counter(300, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoftFillStreaks)->Unit(benchmark::kMicrosecond);

}  // namespace
