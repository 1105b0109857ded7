// Laying out a wrapped paragraph as a label does when its text or size
// changes: phrase and word breaks, then the balanced choice of lines. One
// item description per script at the purchase popup's width (760 px at
// 44 px), a new layout each time.
#include <benchmark/benchmark.h>

#include "platform/ui/Text.h"

namespace {

const char* const kParagraphs[] = {
    "Room for more wood. Branches grow back 10% and big logs 15% sooner.",
    "Больше места для дров. Ветки появляются на 10% быстрее, большие поленья — на 15%.",
    "薪をたくさん運べます。枝が10%、大きな丸太が15%早くたまります。",
    "能装下更多木柴。树枝的生长时间缩短10%，大原木缩短15%。",
    "ใส่ฟืนได้มากขึ้น กิ่งไม้กลับมาเร็วขึ้น\u00a010% ท่อนไม้ใหญ่เร็วขึ้น\u00a015%",
};

void BM_LayoutWrappedParagraph(benchmark::State& state) {
    const char* text = kParagraphs[state.range(0)];
    platform::FontLibrary::Main().SetPreferredLanguage("en");
    for (auto _ : state) {
        platform::TextLayout lay = platform::LayoutText(text, 44, false, true, 760, 1);
        benchmark::DoNotOptimize(lay.lines.size());
    }
}
BENCHMARK(BM_LayoutWrappedParagraph)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
