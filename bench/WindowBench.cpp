// The desktop window as a player has it: the loaded stage (eight items,
// rain, the top grade, the firewood panel) in a real SDL window, paced to
// 60 frames a second, drawn and presented every frame. Run it under a
// display (Xvfb will do); without one it is skipped.
//
// Each iteration is one frame; the time reported is the frame's drawing.
// fps is the frames the loop kept up, cpu_pct the process's CPU time over
// the wall time (100 = one core), both over all the frames of a repetition.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "helpers/LoadedStage.h"
#include "platform/media/SoftTarget.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using testing_support::LoadedStage;

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void WindowFrames(benchmark::State& state, platform::RendererChoice choice) {
    auto window = std::make_unique<platform::SdlBackend>(choice);
    platform::SdlBackend* sdl = window.get();
    LoadedStage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), std::move(window));
    if (!stage.Initialised()) {
        state.SkipWithError("no window here (no display)");
        return;
    }
    if (!stage.Load()) {
        state.SkipWithError(("the stage did not load: " + stage.Describe()).c_str());
        return;
    }
    platform::Engine& e = platform::Engine::Get();
    // A second of frames first: the art this size needs is rasterised.
    stage.Frames(60);
    long long frames = 0;
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        e.RunFrame();
        state.SetIterationTime(stage.LastDrawSeconds());
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = ProcessCpuSeconds() - cpu0;
    state.counters["fps"] = wall > 0 ? frames / wall : 0;
    state.counters["cpu_pct"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.counters["soft"] = sdl->DrawsThroughSoftTarget() ? 1 : 0;
    if (!stage.Ready()) state.SkipWithError(("the stage changed meanwhile: " + stage.Describe()).c_str());
}

// The renderer the game would pick by itself (--renderer auto).
void BM_WindowFrame(benchmark::State& state) { WindowFrames(state, platform::RendererChoice::Auto); }
BENCHMARK(BM_WindowFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The GPU renderer whatever it is (--renderer gpu): on a machine without a
// GPU, SDL's OpenGL renderer on a software rasteriser, for comparison.
void BM_WindowFrameGpu(benchmark::State& state) { WindowFrames(state, platform::RendererChoice::Gpu); }
BENCHMARK(BM_WindowFrameGpu)
    ->Args({540, 960})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
