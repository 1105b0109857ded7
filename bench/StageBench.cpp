// The stage as a player feels it: the frame loop's work on a fully loaded
// stage (eight items, rain, the top grade, the firewood panel), one drawn
// frame of it offscreen at the phone's two common sizes, and the in-process
// start-up from loading the start scene to the stage's first update.
#include <benchmark/benchmark.h>

#include <chrono>

#include "helpers/LoadedStage.h"
#include "platform/resources/Assets.h"
#include "platform/media/SoftTarget.h"

namespace {

using testing_support::LoadedStage;

// Engine::RunFrame() headless, nothing drawn.
void BM_StageFrame(benchmark::State& state) {
    LoadedStage stage;
    if (!stage.Load()) {
        state.SkipWithError(("the stage did not load: " + stage.Describe()).c_str());
        return;
    }
    platform::Engine& e = platform::Engine::Get();
    for (auto _ : state) e.RunFrame();
    if (!stage.Ready()) state.SkipWithError(("the stage changed meanwhile: " + stage.Describe()).c_str());
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame drawn by the software renderer into the offscreen surface, on
// the threads the target takes by itself (0: one at 540x960, up to four at
// 1080x1920) or on the number given.
// Nine repetitions: drawn frames move with whatever else the machine runs,
// and their median should not.
void BM_StageRenderedFrame(benchmark::State& state) {
    LoadedStage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!stage.Load()) {
        state.SkipWithError(("the stage did not load: " + stage.Describe()).c_str());
        return;
    }
    platform::Engine& e = platform::Engine::Get();
    if (auto* soft = platform::SoftTarget::For(stage.backend().Renderer())) soft->SetThreads(static_cast<int>(state.range(2)));
    // A second of drawn frames first: the art each size needs is
    // rasterised on its first draws.
    stage.backend().SetRenderEveryFrame(true);
    stage.Frames(60);
    stage.backend().SetRenderEveryFrame(false);
    for (auto _ : state) {
        state.PauseTiming();
        e.RunFrame();  // the game moves on between pictures
        state.ResumeTiming();
        e.RenderNow();
    }
    if (auto* soft = platform::SoftTarget::For(stage.backend().Renderer())) {
        state.counters["cached_quads"] = static_cast<double>(soft->QuadsFromCacheLastFrame());
        state.counters["filled_px"] = soft->PixelsFilledLastFrame();
    }
}
BENCHMARK(BM_StageRenderedFrame)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// From an engine with nothing loaded (asset caches empty) to the stage's
// first update, the logo's waiting excluded: headless frames do not wait.
void BM_StartUpToFirstStageFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        platform::Assets::Main().Clear();
        const auto t0 = std::chrono::steady_clock::now();
        {
            LoadedStage stage;
            frames = stage.EnterStage();
            const auto t1 = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            if (!LoadedStage::Stage()) state.SkipWithError("the stage never came");
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartUpToFirstStageFrame)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
