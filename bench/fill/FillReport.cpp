// The pixels a frame of the loaded stage fills at 1080x1920 (top grade,
// rain, eight items, the firewood panel), on both drawing paths, headless:
//
//   vosket_fill [--draws N] [--frames N] [--grade G] [--save-soft PNG] [--save-gpu PNG]
//   vosket_fill --window PREFIX [--grade G]
//
// The software target counts the pixels it fills; the GPU path is the same
// frame drawn through SDL's renderer API, counting the area of every
// polygon it submits inside the clip (what a GPU rasterises), and again as
// it drew with every quad whole and no kept picture. Prints one line each
// (mean over the frames), the floors below which no drawing of the same
// frame can go (the software target counting, over its kept backdrop, the
// pixels each quad changes by more than two levels, and those where the
// frame differs from its backdrop), and with --draws the N nodes that fill
// the most on each path and that change the most. --grade lowers the fire to grade index G
// (0..5) first; --save-* keep the first measured frame of a path.
// --window draws one frame in a window through the GPU renderer (a display
// is needed; Xvfb will do) twice: with quads trimmed and the backdrop's
// picture kept, and with neither, into PREFIX-trimmed.png and
// PREFIX-whole.png.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "helpers/LoadedStage.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/media/GpuPicture.h"
#include "platform/media/Renderer.h"
#include "platform/media/SoftTarget.h"

namespace {

class Tally : public platform::FillCounter {
public:
    void BeginDraw(const std::string& node) override { node_ = node; }
    void Pixels(double pixels) override {
        total += pixels;
        if (pixels > 0) {
            Node& n = byNode[node_];
            n.pixels += pixels;
            ++n.quads;
        }
    }
    void VisiblePixels(double pixels) override {
        visible += pixels;
        byNode[node_].visible += pixels;
    }
    struct Node {
        double pixels = 0;
        double visible = 0;
        long quads = 0;
    };
    double total = 0, visible = 0;
    std::map<std::string, Node> byNode;

private:
    std::string node_ = "(outside a canvas)";
};

struct PathFigures {
    double pixels = 0;  // a frame, mean
    double copied = 0;  // the kept backdrop copied back, a frame (software target)
    double beyond = 0;   // pixels that differ from the kept backdrop, a frame (software target)
    double visible = 0;  // pixels the quads over it change, a frame (software target, Counting::Visible)
    double ms = 0;      // drawing a frame, mean
    Tally tally;
};

enum class Counting {
    Total,     // the software target counts its own pixels as it goes
    EachQuad,  // every quad is reported to the counter (always so on the GPU path)
    Visible,   // the software target also counts what each quad over its kept picture changes
};

// frames drawn, the game moving on between them. With Counting::EachQuad
// the software target fills each quad at once and without its kept
// picture, so each node's share is its own.
PathFigures Measure(testing_support::LoadedStage& stage, int frames, const std::string& save, Counting counting) {
    const bool tally = counting == Counting::EachQuad;
    platform::Engine& e = platform::Engine::Get();
    PathFigures f;
    platform::SoftTarget* soft = platform::SoftTarget::For(stage.backend().Renderer());
    if (soft && tally) soft->SetCaching(false);
    // Two seconds first: the art of this path is made on its first draws,
    // and the fire has crossed into its grade's look (the sky's glow fades
    // in over the first 36 frames, and is part of the kept picture once it
    // holds still).
    for (int i = 0; i < 120; ++i) {
        e.RunFrame();
        e.RenderNow();
    }
    // The GPU path draws only the saved frame.
    f.tally.countOnly = !soft && save.empty();
    f.tally.countVisible = counting == Counting::Visible;
    if (!soft || counting != Counting::Total) platform::Renderer::Main().SetFillCounter(&f.tally);
    double seconds = 0, filled = 0;
    for (int i = 0; i < frames; ++i) {
        e.RunFrame();
        const auto t0 = std::chrono::steady_clock::now();
        e.RenderNow();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (soft) {
            filled += soft->PixelsFilledLastFrame();
            f.copied += soft->PixelsCopiedLastFrame();
            if (counting == Counting::Visible) f.beyond += soft->PixelsBeyondKeptPicture();
        }
        if (i == 0 && !save.empty()) {
            platform::Renderer::SaveTarget(stage.backend().Renderer(), save);
            f.tally.countOnly = !soft;
        }
    }
    platform::Renderer::Main().SetFillCounter(nullptr);
    if (soft && tally) soft->SetCaching(true);
    f.pixels = (soft ? filled : f.tally.total) / frames;
    f.copied /= frames;
    f.beyond /= frames;
    f.visible = f.tally.visible / frames;
    f.ms = seconds * 1000 / frames;
    return f;
}

// The N nodes that fill the most, or (changed) that change the most over
// the kept picture, with what they fill.
void PrintDraws(const char* path, const PathFigures& f, int frames, size_t count, bool changed = false) {
    std::vector<std::pair<std::string, Tally::Node>> rows(f.tally.byNode.begin(), f.tally.byNode.end());
    auto measure = [changed](const Tally::Node& n) { return changed ? n.visible : n.pixels; };
    std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return measure(a.second) > measure(b.second); });
    std::printf("%s: the nodes that %s the most (a frame)\n", path, changed ? "change" : "fill");
    for (size_t i = 0; i < rows.size() && i < count && measure(rows[i].second) > 0; ++i) {
        const Tally::Node& n = rows[i].second;
        if (changed)
            std::printf("  %-28s %9.3f M px changed of %6.3f M px filled\n", rows[i].first.c_str(), n.visible / frames / 1e6,
                        n.pixels / frames / 1e6);
        else
            std::printf("  %-28s %9.3f M px  %6.1f quads\n", rows[i].first.c_str(), n.pixels / frames / 1e6,
                        static_cast<double>(n.quads) / frames);
    }
}

int CompareInWindow(const std::string& prefix, int grade) {
    testing_support::LoadedStage stage(1080, 1920, std::make_unique<platform::SdlBackend>(platform::RendererChoice::Gpu));
    if (!stage.Initialised()) {
        std::fprintf(stderr, "no window here (no display)\n");
        return 1;
    }
    if (!stage.Load() || (grade != 5 && !stage.LowerTo(grade))) {
        std::fprintf(stderr, "the stage did not load: %s\n", stage.Describe().c_str());
        return 1;
    }
    SDL_Renderer* renderer = stage.Renderer();
    stage.Frames(3);  // the backdrop's picture is made
    size_t fromPicture = 0;
    for (bool trim : {true, false}) {
        platform::Renderer::Main().SetTrimsQuads(trim);
        platform::GpuPicture::Main().SetKeeping(trim);
        platform::Renderer::Main().DrawFrame(renderer);
        if (trim) fromPicture = platform::GpuPicture::Main().QuadsFromPictureLastFrame();
        platform::Renderer::SaveTarget(renderer, prefix + (trim ? "-trimmed.png" : "-whole.png"));
    }
    platform::Renderer::Main().SetTrimsQuads(true);
    platform::GpuPicture::Main().SetKeeping(true);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    std::printf("drawn by %s, %zu quads from the kept picture\n", info.name ? info.name : "?", fromPicture);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    size_t draws = 0;
    int frames = 600, grade = 5;
    std::string saveSoft, saveGpu, window;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--draws" && i + 1 < argc) draws = static_cast<size_t>(std::max(0, std::atoi(argv[++i])));
        else if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--grade" && i + 1 < argc) grade = std::atoi(argv[++i]);
        else if (a == "--save-soft" && i + 1 < argc) saveSoft = argv[++i];
        else if (a == "--save-gpu" && i + 1 < argc) saveGpu = argv[++i];
        else if (a == "--window" && i + 1 < argc) window = argv[++i];
        else {
            std::fprintf(stderr, "usage: vosket_fill [--draws N] [--frames N] [--grade G] [--save-soft PNG] [--save-gpu PNG]\n");
            return 2;
        }
    }
    if (!window.empty()) return CompareInWindow(window, grade);
    testing_support::LoadedStage stage;
    if (!stage.Load() || (grade != 5 && !stage.LowerTo(grade))) {
        std::fprintf(stderr, "the stage did not load: %s\n", stage.Describe().c_str());
        return 1;
    }
    SDL_Renderer* renderer = stage.backend().Renderer();
    SDL_Surface* surface = stage.backend().Surface();
    const double screen = static_cast<double>(surface->w) * surface->h;
    const PathFigures soft = Measure(stage, frames, saveSoft, Counting::Total);
    const PathFigures softDraws = draws > 0 ? Measure(stage, frames, "", Counting::EachQuad) : PathFigures{};
    const PathFigures softVisible = Measure(stage, frames, "", Counting::Visible);
    // The same renderer without the software target: every quad goes
    // through SDL_RenderGeometry, as on a GPU.
    platform::SoftTarget::Detach(renderer);
    const PathFigures gpu = Measure(stage, frames, saveGpu, Counting::EachQuad);
    // And as the GPU path drew before it trimmed quads and kept a picture.
    platform::Renderer::Main().SetTrimsQuads(false);
    platform::GpuPicture::Main().SetKeeping(false);
    const PathFigures gpuWhole = Measure(stage, frames, "", Counting::EachQuad);
    platform::Renderer::Main().SetTrimsQuads(true);
    platform::GpuPicture::Main().SetKeeping(true);
    platform::SoftTarget::Attach(renderer, surface);
    if (!stage.Ready(grade)) {
        std::fprintf(stderr, "the stage changed meanwhile: %s\n", stage.Describe().c_str());
        return 1;
    }
    std::printf("Filled pixels a frame, the loaded stage at %dx%d (%s):\n", surface->w, surface->h, stage.Describe().c_str());
    std::printf("  software target: %.2f M px (%.2f screens), the kept backdrop copied besides: %.2f M px; %.2f ms a frame\n",
                soft.pixels / 1e6, soft.pixels / screen, soft.copied / 1e6, soft.ms);
    std::printf("  over the kept backdrop: the frame differs from it by more than two levels at %.2f M px, and each "
                "quad drawn over it changes that much %.2f M px together\n",
                softVisible.beyond / 1e6, softVisible.visible / 1e6);
    std::printf("  floors: the screen and those, %.2f M px, drawn in layers as the stage is (%.2f M px if every "
                "layer over the backdrop were drawn in one)\n",
                (screen + softVisible.visible) / 1e6, (screen + softVisible.beyond) / 1e6);
    std::printf("  GPU path:        %.2f M px (%.2f screens), through SDL's renderer API\n", gpu.pixels / 1e6, gpu.pixels / screen);
    std::printf("  GPU path with every quad whole and no kept picture: %.2f M px (%.2f screens)\n", gpuWhole.pixels / 1e6,
                gpuWhole.pixels / screen);
    if (draws > 0) {
        PrintDraws("software target, without its kept picture", softDraws, frames, draws);
        PrintDraws("GPU path", gpu, frames, draws);
        PrintDraws("software target, over its kept picture", softVisible, frames, draws, true);
    }
    return 0;
}
