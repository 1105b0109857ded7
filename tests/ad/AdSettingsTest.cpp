// Ad unit ids: test units, overridden by ads.ini in the data directory,
// overridden by the command line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "ad/ADMgr.h"
#include "ad/AdSettings.h"
#include "app/Options.h"
#include "helpers/Frames.h"
#include "platform/core/Log.h"
#include "prefs/PrefTestSupport.h"

namespace {

using Framework::AdSettings;

// One row of the precedence table: the file text and the arguments go in, the ids and warnings
// must come out. A row that leaves `logged` out demands a silent run, because the number of log
// lines is compared too.
struct PrecedenceCase {
    const char* name;
    const char* file;  // null: no ads.ini
    std::vector<std::string> args;
    AdSettings expected;
    std::vector<std::string> logged = {};  // parts of the warnings, in order
};

// All three parameters are strings, so a swapped pair would still compile; keep the order banner,
// rewarded, interstitial in the rows below.
AdSettings Ids(std::string banner, std::string rewarded, std::string interstitial) {
    AdSettings s;
    s.banner = std::move(banner);
    s.rewarded = std::move(rewarded);
    s.interstitial = std::move(interstitial);
    return s;
}

TEST(AdSettings, CommandLineBeatsTheFileWhichBeatsTheTestUnits) {
    // The interstitial has no test unit of its own here: the rows expect the test banner id for it
    // as well.
    const std::string testBanner = AdSettings::kTestBannerId, testRewarded = AdSettings::kTestRewardedId;
    const PrecedenceCase cases[] = {
        {"defaults", nullptr, {}, Ids(testBanner, testRewarded, testBanner)},
        {"file", "banner = file-banner\ninterstitial=file-inter # ours\n", {},
         Ids("file-banner", testRewarded, "file-inter")},
        {"command line over file", "banner=file-banner\nrewarded=file-rewarded\n",
         {"--ad-rewarded-id", "cmd-rewarded", "--ad-interstitial-id", "cmd-inter"},
         Ids("file-banner", "cmd-rewarded", "cmd-inter")},
        {"bad lines are skipped, good ones kept",
         "# comment\nbanner\nvideo=x\nrewarded=\n\nrewarded=good-rewarded\n", {},
         Ids(testBanner, "good-rewarded", testBanner),
         {"line 2 skipped : expected key=value", "line 3 skipped : unknown key video",
          "line 4 skipped : empty ad unit id for rewarded"}},
    };
    for (const PrecedenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::ScratchDir dir;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // Resolve reads it.
        if (c.file) std::ofstream(dir / AdSettings::kFileName) << c.file;
        Framework::ParseResult parsed = Framework::ParseOptions(c.args);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        const Framework::Options& o = parsed.options;
        platform::LogCapture log;
        AdSettings s = AdSettings::Resolve(dir.Path().string(), o.adBannerId, o.adRewardedId, o.adInterstitialId);
        EXPECT_EQ(s.banner, c.expected.banner);
        EXPECT_EQ(s.rewarded, c.expected.rewarded);
        EXPECT_EQ(s.interstitial, c.expected.interstitial);
        // An assertion that stops the test, since the loop below indexes the log by the expected
        // count.
        ASSERT_EQ(log.Lines().size(), c.logged.size());
        for (size_t i = 0; i < c.logged.size(); ++i)
            EXPECT_NE(log.Lines()[i].text.find(c.logged[i]), std::string::npos) << log.Lines()[i].text;
    }
}

TEST(AdSettings, AFileThatIsNoSettingsFileIsRefusedBeforeReading) {
    // These are valid settings. If even one line were taken from a refused file, a planted id
    // would replace a test unit and the checks below would fail.
    const std::string lines = "banner=planted-banner\nrewarded=planted-rewarded\n";
    struct Hostile {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        const char* reason;
    };
    // A careless read would hang on two of these: opening a FIFO waits for a writer, and /dev/zero
    // has no end.
    const Hostile cases[] = {
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "not a regular file"},
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"over the size cap",
         [&lines](const std::filesystem::path& p) {
             // The valid lines come first and the padding alone fills the cap, so the file exceeds
             // it by the length of `lines`. A reader that merely stopped at the cap would still
             // pick up the planted ids.
             prefs_test::WriteAll(p, lines + std::string(AdSettings::kMaxFileBytes, '#'));
         },
         "too large"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::ScratchDir dir;
        const std::filesystem::path file = dir / AdSettings::kFileName;
        c.plant(file);
        prefs_test::FifoFeeder feeder(file, lines);
        platform::LogCapture log;
        // Empty ids stand for options that were not given, so they must not override the test
        // units.
        AdSettings s = AdSettings::Resolve(dir.Path().string(), "", "", "");
        EXPECT_EQ(s.banner, AdSettings::kTestBannerId);
        EXPECT_EQ(s.rewarded, AdSettings::kTestRewardedId);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
        // The text is matched up to the reason without a closing bracket, so more detail may
        // follow the reason.
        EXPECT_NE(log.Lines()[0].text.find(std::string("Ad settings could not be read : ") + file.string() + " (" +
                                           c.reason),
                  std::string::npos)
            << log.Lines()[0].text;
    }
}

TEST(AdSettings, AnAdUnitOptionWithoutAnIdIsAnError) {
    Framework::ParseResult r = Framework::ParseOptions({"--ad-banner-id"});
    EXPECT_EQ(r.error, "--ad-banner-id needs an ad unit id");
}

TEST(AdSettings, TheManagerTakesItsIdsWhenConstructed) {
    testing_support::FreshWorld fresh;
    // A copy, not a reference, so it keeps the old ids when the current settings are replaced.
    const AdSettings saved = AdSettings::Current();
    AdSettings::SetCurrent(Ids("b", "r", "i"));
    Framework::ADMgr& ads = Framework::ADMgr::Instance();
    // Restored before the checks: ids that still match must come from the manager's own fields,
    // and later tests get the settings they had.
    AdSettings::SetCurrent(saved);
    EXPECT_EQ(ads.adBannerID, "b");
    EXPECT_EQ(ads.adRewardID, "r");
    EXPECT_EQ(ads.adUnitId, "i");
}

}  // namespace
