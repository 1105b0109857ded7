// Inputs that once broke a file reader, replayed through the fuzzers' own
// feeders: every file under fixtures/fuzz/<harness>/ must go through
// without a crash, a sanitizer report or a complaint from the feeder.
// Inputs too large to keep as files are built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_regressions/FuzzFeed.h"
#include "platform/core/Log.h"
#include "table/DataTableMgr.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> SavedInputs(const std::string& harness) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VOSKET_TEST_FIXTURES) / "fuzz" / harness, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// How many inputs it replayed.
template <class Feeder>
size_t ReplaySaved(const std::string& harness, Feeder& feeder) {
    std::vector<fs::path> files = SavedInputs(harness);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::string bytes = fuzz_feed::ReadFile(file);
        EXPECT_EQ(feeder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
    }
    return files.size();
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

constexpr int kDeep = 100000;  // far past what the stack holds for one frame a level

TEST(FuzzRegressions, SavedInputsReplayCleanly) {
    size_t replayed = 0;
    {
        fuzz_feed::TableFeeder tables;
        replayed += ReplaySaved("table", tables);
    }
    {
        fuzz_feed::TemplateFeeder templates;
        replayed += ReplaySaved("template", templates);
    }
    {
        // Templates that once broke drawing, built and drawn.
        fuzz_feed::TemplateFeeder drawn(true);
        replayed += ReplaySaved("template-drawn", drawn);
    }
    fuzz_feed::PrefsFeeder prefs;
    replayed += ReplaySaved("prefs", prefs);
    EXPECT_GT(replayed, 0u) << "no saved inputs under " << VOSKET_TEST_FIXTURES << "/fuzz";
}

TEST(FuzzRegressions, DeeplyNestedCellTextIsStillRead) {
    using namespace Framework::Table;
    fuzz_feed::TableFeeder feeder;
    const std::string text = std::string(1, static_cast<char>(DataTableMgr::eTableType_HappypointTable)) +
                             "<table><data><row><Index>" + Repeat("<a>", kDeep) + " 7" + Repeat("</a>", kDeep) +
                             "</Index><Time>10</Time><HappyPoint>1</HappyPoint></row></data></table>";
    EXPECT_EQ(feeder.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size()), "");
    CargoBase* table = DataTableMgr::Instance().GetTableByIndex(DataTableMgr::eTableType_HappypointTable);
    EXPECT_EQ(table->Count(), 1);
    EXPECT_TRUE(table->IsExistIndex(7));
}

TEST(FuzzRegressions, TemplatesNestedTooDeeplyAreRefusedWithALine) {
    fuzz_feed::TemplateFeeder feeder;
    struct Case {
        int depth;
        bool builds;
    };
    for (Case c : {Case{128, true}, Case{129, false}, Case{kDeep, false}}) {
        SCOPED_TRACE(c.depth);
        const std::string text = Repeat("<Node>", c.depth) + Repeat("</Node>", c.depth);
        platform::LogCapture log;
        EXPECT_EQ(feeder.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size()), "");
        EXPECT_EQ(log.Contains("Template fuzz : nodes nested deeper than 128"), !c.builds);
    }
}

}  // namespace
