// Disk traffic of the preference store under the game's save pattern: the
// remaining fire time and total play time every frame at 60 fps, plus one
// item-list save per placed item per frame (up to eight), with the frame
// loop's Tick at the end of every frame. Each iteration is one minute of
// simulated play; the counters are per minute.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/resources/PrefStore.h"
#include "prefs/PrefTestSupport.h"

namespace {

constexpr int kFps = 60;
constexpr int kFramesPerMinute = 60 * kFps;

// The saved state a player has after a while: every key the game writes.
void FillTypicalState(platform::PrefStore& store) {
    store.SetInt("PlayDone", 1);
    store.SetInt("PlayTutorial", 1);
    store.SetInt("FireStep", 4);
    store.SetInt("HappyPoint", 1250);
    store.SetFloat("PrevPlayTime", 812.5f);
    store.SetInt("Language", 1);
    store.SetString("Option", "1-1");
    store.SetString("Tutorial", "");
    store.SetString("UserExp", "0");
    store.SetString("QuizPercent", "0-0");
    store.SetInt("ShowReview", 1);
}

// One item list as the game writes it: "idx-seconds" joined by commas.
void BuildItems(std::string& out, int items, double playSeconds) {
    out.clear();
    for (int i = 0; i < items; ++i) {
        if (i) out += ',';
        out += std::to_string(i + 1);
        out += '-';
        out += std::to_string(static_cast<int>(1800.0 - playSeconds) + i * 60);
    }
}

void PlayMinute(platform::PrefStore& store, int items, int& frame, std::string& list) {
    for (int f = 0; f < kFramesPerMinute; ++f, ++frame) {
        const double t = static_cast<double>(frame) / kFps;
        store.SetFloat("RemainFireTime", static_cast<float>(600.0 - t * 0.01));
        store.SetFloat("TotalPlayTime", static_cast<float>(t));
        for (int i = 0; i < items; ++i) {  // UpdateItem + SaveItemData per placed item
            BuildItems(list, items, t);
            store.SetString("Item", list);
        }
        store.Tick(t);
    }
}

void BM_PrefStoreMinuteOfPlay(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    platform::Log::SetEcho(false);
    prefs_test::ScratchDir dir;
    platform::PrefStore store(dir.Path());
    FillTypicalState(store);
    store.Flush();
    const uint64_t writes0 = store.WriteCount(), bytes0 = store.BytesWritten();
    int frame = 0;
    std::string list;
    for (auto _ : state) PlayMinute(store, items, frame, list);
    using benchmark::Counter;
    state.counters["writes_per_min"] = Counter(static_cast<double>(store.WriteCount() - writes0), Counter::kAvgIterations);
    state.counters["bytes_per_min"] = Counter(static_cast<double>(store.BytesWritten() - bytes0), Counter::kAvgIterations);
    state.counters["frames_per_write"] =
        static_cast<double>(frame) / static_cast<double>(store.WriteCount() - writes0);
}
BENCHMARK(BM_PrefStoreMinuteOfPlay)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// The same saves against a memory-only store: what a frame's saves cost
// the frame loop when no write is due.
void BM_PrefStoreFrameSavesInMemory(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    platform::PrefStore store;
    FillTypicalState(store);
    int frame = 0;
    std::string list;
    for (auto _ : state) PlayMinute(store, items, frame, list);
    state.SetItemsProcessed(state.iterations() * kFramesPerMinute);
}
BENCHMARK(BM_PrefStoreFrameSavesInMemory)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
