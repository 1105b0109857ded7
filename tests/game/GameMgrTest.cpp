// The saved game state: what loads from which stored keys, and what each
// save writes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <map>

#include "game/GameMgr.h"
#include "helpers/Frames.h"
#include "platform/core/Log.h"
#include "platform/resources/PrefStore.h"
#include "prefs/PrefTestSupport.h"
#include "table/DataTableMgr.h"

using namespace Framework;
using namespace Framework::DEFINE;
using platform::LogCapture;
using platform::PrefStore;

namespace {
// Gives each test an empty main store in its own directory, a fixed device language and a fresh
// world. The members are destroyed after TearDown, so the GameMgr is released while its world
// still exists.
class GameMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrefStore::Main().SetDirectory(dir_.Path());
        // The directory is switched first, so the clearing applies to the scratch store and not to
        // the one in use before.
        PrefStore::Main().DeleteAll();
        GameMgr::SetDeviceLanguageOverride(std::string("en_US.UTF-8"));
    }
    void TearDown() override {
        // Exists is asked first because Instance() would create a GameMgr just to release it.
        if (GameMgr::Exists()) GameMgr::Instance().ReleaseComponent();
        // The override is static and would otherwise carry over into later tests that read the
        // real environment.
        GameMgr::SetDeviceLanguageOverride(std::nullopt);
        PrefStore::Main().DeleteAll();
        PrefStore::Main().SetDirectory(dir_.Path() / "unused");
    }
    prefs_test::ScratchDir dir_;
    testing_support::FreshWorld world_;
};

// One map for each setter of the store, in the order ints, floats, strings. The cases rely on that
// order: {{}, {}, {{"Option", "0"}}} fills the strings alone.
struct Stored {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
};
}  // namespace

TEST_F(GameMgrTest, LoadCases) {
    // The device text stands in for the device's locale during the load, and check then looks at
    // the loaded GameMgr.
    struct Case {
        const char* name;
        Stored stored;
        const char* device;
        std::function<void(const GameMgr&)> check;
    };
    std::vector<Case> cases = {
        {"fresh install", {}, "ko_KR.UTF-8",
         [](const GameMgr& g) {
             EXPECT_FALSE(g.PlayDone());
             EXPECT_EQ(g.HappyPoint(), 300);
             EXPECT_EQ(g.FireStep(), 3);
             EXPECT_EQ(g.RemainFireTime(), 0);
             EXPECT_EQ(g.Language(), LANG_KOR);
             EXPECT_TRUE(g.GetOption(OPTION_SOUND_BGM));
             EXPECT_TRUE(g.GetOption(OPTION_SOUND_EFF));
             EXPECT_TRUE(g.Items().empty());
         }},
        {"new player points replace stored ones", {{{"HappyPoint", 50}}, {}, {}}, "en",
         [](const GameMgr& g) { EXPECT_EQ(g.HappyPoint(), 300); }},
        {"a returning player keeps them", {{{"HappyPoint", 50}, {"PlayDone", 1}}, {}, {}}, "en",
         [](const GameMgr& g) {
             // PlayDone decides whether the stored 50 counts: with 1 it is kept, without it the
             // new player's 300 takes its place.
             EXPECT_TRUE(g.PlayDone());
             EXPECT_EQ(g.HappyPoint(), 50);
         }},
        {"PlayDone 2 is false", {{{"PlayDone", 2}}, {}, {}}, "en", [](const GameMgr& g) { EXPECT_FALSE(g.PlayDone()); }},
        {"option 0: music off, effects on", {{}, {}, {{"Option", "0"}}}, "en",
         [](const GameMgr& g) {
             // Entries go by position, music first and effects second, with 0 for off. "0" says
             // nothing about effects, so they stay on.
             EXPECT_FALSE(g.GetOption(OPTION_SOUND_BGM));
             EXPECT_TRUE(g.GetOption(OPTION_SOUND_EFF));
         }},
        {"option 0-0: both off", {{}, {}, {{"Option", "0-0"}}}, "en",
         [](const GameMgr& g) {
             EXPECT_FALSE(g.GetOption(OPTION_SOUND_BGM));
             EXPECT_FALSE(g.GetOption(OPTION_SOUND_EFF));
         }},
        {"empty option: none", {{}, {}, {{"Option", ""}}}, "en",
         [](const GameMgr& g) { EXPECT_FALSE(g.GetOption(OPTION_SOUND_EFF)); }},
        {"garbage option entry skipped", {{}, {}, {{"Option", "x-0"}}}, "en",
         [](const GameMgr& g) {
             // An entry that cannot be read does not bring back the default of on, so both options
             // end up off.
             EXPECT_FALSE(g.GetOption(OPTION_SOUND_BGM));
             EXPECT_FALSE(g.GetOption(OPTION_SOUND_EFF));
         }},
        {"item 5-20,7 loads item 5 only", {{}, {}, {{"Item", "5-20,7"}}}, "en",
         [](const GameMgr& g) {
             // Items are index-seconds pairs parted by commas. The 7 has no seconds and is
             // dropped. The size is asserted first because the next line dereferences what Find
             // returns.
             ASSERT_EQ(g.Items().size(), 1u);
             EXPECT_EQ(*g.Items().Find(5), 20.0f);
         }},
        {"garbage items skipped one by one", {{}, {}, {{"Item", "3-9,a-1,4-zz,6-12"}}}, "en",
         [](const GameMgr& g) {
             // "a-1" fails on its index and "4-zz" on its time. The good entries on either side of
             // them must survive, so one bad entry may not end the reading.
             EXPECT_EQ(g.Items().size(), 2u);
             EXPECT_TRUE(g.Items().Contains(3));
             EXPECT_TRUE(g.Items().Contains(6));
         }},
        {"device language outside the ten gives English", {}, "de_DE.UTF-8",
         [](const GameMgr& g) { EXPECT_EQ(g.Language(), LANG_ENG); }},
        {"a stored language stays", {{{"Language", 4}}, {}, {}}, "ja_JP",
         [](const GameMgr& g) { EXPECT_EQ(g.Language(), LANG_CHN_TRADITIONAL); }},
        {"a number key holding text reads as its default", {{}, {}, {{"FireStep", "lots"}}}, "en",
         [](const GameMgr& g) { EXPECT_EQ(g.FireStep(), 3); }},
        {"times", {{{"PlayDone", 1}}, {{"TotalPlayTime", 12.5f}, {"PrevPlayTime", 3}, {"RemainFireTime", 40}}, {}}, "en",
         [](const GameMgr& g) {
             EXPECT_EQ(g.TotalGameTime(), 12.5f);
             EXPECT_EQ(g.PrevGameTime(), 3.0f);
             EXPECT_EQ(g.RemainFireTime(), 40.0f);
             // PlayTime counts the current run and starts at 0, while the stored PrevPlayTime
             // belongs to the run before.
             EXPECT_EQ(g.PlayTime(), 0.0f);
         }},
        {"happy points beyond the limit load held at it",
         {{{"PlayDone", 1}, {"HappyPoint", INT_MAX}}, {}, {}}, "en",
         [](const GameMgr& g) { EXPECT_EQ(g.HappyPoint(), GameMgr::kHappyPointLimit); }},
        {"and below it", {{{"PlayDone", 1}, {"HappyPoint", INT_MIN}}, {}, {}}, "en",
         [](const GameMgr& g) { EXPECT_EQ(g.HappyPoint(), -GameMgr::kHappyPointLimit); }},
        {"times that are no number or past any play",
         {{{"PlayDone", 1}}, {{"TotalPlayTime", NAN}, {"PrevPlayTime", -INFINITY}, {"RemainFireTime", 3e38f}}, {}},
         "en",
         [](const GameMgr& g) {
             // NaN becomes 0 and not a limit: it compares false with everything, so a plain clamp
             // would let it through. The infinity and 3e38 are held at the limits.
             EXPECT_EQ(g.TotalGameTime(), 0.0);
             EXPECT_EQ(g.PrevGameTime(), -GameMgr::kStoredSecondsLimit);
             EXPECT_EQ(g.RemainFireTime(), GameMgr::kStoredSecondsLimit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefStore& p = PrefStore::Main();
        // Cleared for each case, or keys stored by the one before would be loaded as well.
        p.DeleteAll();
        for (const auto& [k, v] : c.stored.ints) p.SetInt(k, v);
        for (const auto& [k, v] : c.stored.floats) p.SetFloat(k, v);
        for (const auto& [k, v] : c.stored.strings) p.SetString(k, v);
        GameMgr::SetDeviceLanguageOverride(std::string(c.device));
        LogCapture log;
        // The same GameMgr loads again for each case, so a load must replace the old state and not
        // add to it: the two items of "3-9,a-1,4-zz,6-12" are counted after an earlier case loaded
        // item 5.
        GameMgr::Instance().LoadData();
        c.check(GameMgr::Instance());
    }
}

TEST_F(GameMgrTest, SavesWriteExactlyTheirKeysAndFormats) {
    GameMgr& g = GameMgr::Instance();
    g.LoadData();
    g.AddItem(3, 95);
    g.AddItem(12, 30);
    g.UpdateItem(3, 95);
    g.UpdateItem(99, 5);  // absent: not added
    PrefStore& p = PrefStore::Main();
    // Emptying the store after the load makes KeyCount show what the following save writes and
    // nothing else.
    p.DeleteAll();
    g.SaveItemData();
    EXPECT_EQ(p.KeyCount(), 1u);
    EXPECT_EQ(p.GetString("Item"), "3-95,12-30");
    g.RemoveItem(3);
    // Removing an item that is already gone must do nothing.
    g.RemoveItem(3);
    g.SaveItemData();
    EXPECT_EQ(p.GetString("Item"), "12-30");
    g.RemoveAllItem();
    g.SaveItemData();
    // The default "x" tells an empty string that was written from a key that is absent.
    EXPECT_EQ(p.GetString("Item", "x"), "");

    g.SetOption(OPTION_SOUND_BGM, false);
    g.SaveOption();
    EXPECT_EQ(p.GetString("Option"), "0-1");

    g.SetTutorial("intro", true);
    g.SetTutorial("shop", false);
    g.SaveTutorialData();
    EXPECT_EQ(p.GetString("Tutorial"), "intro-1,shop-0");
    EXPECT_TRUE(g.DoTutorial("intro"));
    EXPECT_FALSE(g.DoTutorial("shop"));

    g.SetQuizSuccessCount(1);
    g.SetQuizTotalCount(3);
    g.SaveQuizData();
    EXPECT_EQ(p.GetString("QuizPercent"), "1-3");
    // One of three is 33.33 percent, and the result is expected as a whole 33.
    EXPECT_EQ(g.GetQuizPercentage(), 33.0f);
    // 4000000000 is above the int limit of 2147483647, so the value is checked as text and must
    // not come out negative.
    g.SetUserExp(4000000000u);
    g.SaveUserExp();
    EXPECT_EQ(p.GetString("UserExp"), "4000000000");
    g.SaveReview();
    EXPECT_EQ(p.GetInt("ShowReview"), 1);
    EXPECT_TRUE(g.ShowReview());

    p.DeleteAll();
    g.SetPlayTime(61.0f);
    g.SetRemainFireTime(12.0f);
    g.SaveTimeData();
    EXPECT_EQ(p.KeyCount(), 2u);
    EXPECT_EQ(p.GetFloat("RemainFireTime"), 12.0f);
    g.SaveData();
    // The store was not cleared after SaveTimeData, so the seven include the two time keys already
    // there.
    EXPECT_EQ(p.KeyCount(), 7u);
    EXPECT_EQ(p.GetFloat("PrevPlayTime"), 61.0f);  // this run's time, read back as the previous run's
}

TEST_F(GameMgrTest, HappyPointsEarnedAndChargedStopAtTheLimit) {
    constexpr int kLimit = GameMgr::kHappyPointLimit;
    // The amount is 64 bits wide because a table price can reach 4294967295, which an int cannot
    // hold.
    struct Case {
        int start;
        int64_t add;
        int expected;
    } cases[] = {
        {100, -30, 70},
        {kLimit - 5, 30, kLimit},
        {-kLimit + 10, -50, -kLimit},
        {0, -4294967295LL, -kLimit},  // the largest price a table can hold
        {kLimit, INT64_MAX, kLimit},
        {-kLimit, INT64_MIN, -kLimit},
        {INT_MAX, 1, kLimit},  // set from outside the range, it comes back in
    };
    GameMgr& g = GameMgr::Instance();
    for (const Case& c : cases) {
        g.SetHappyPoint(c.start);
        // With kLimit and INT64_MAX even a 64-bit sum would overflow, so the amount has to be
        // bounded before it is added.
        g.AddHappyPoint(c.add);
        EXPECT_EQ(g.HappyPoint(), c.expected) << c.start << " + " << c.add;
    }
}

TEST_F(GameMgrTest, ItemTimesAreWrittenWithinTheIntRange) {
    GameMgr& g = GameMgr::Instance();
    // INT_MAX is 2147483647, but the nearest float is 2147483648. Converting that straight back to
    // int is undefined, so the save has to hold it at 2147483647.
    g.AddItem(21, INT_MAX);  // as a float: 2^31, one past the range
    g.SaveItemData();
    EXPECT_EQ(PrefStore::Main().GetString("Item"), "21-2147483647");
    g.LoadData();
    EXPECT_TRUE(g.Items().Contains(21));
}

// Follows a damaged save through load, repair and two flushes. The backup must go from the last
// good save to the repaired one and at no point hold the damaged values.
TEST_F(GameMgrTest, AnAbsurdSaveIsRepairedAndNeverBecomesTheBackup) {
    // What HappyPoint the backup beside the store holds, read on its own.
    auto backupPoints = [](const std::filesystem::path& dir) {
        // The backup is copied under the main file's name into a directory of its own, so opening
        // it leaves the files under test untouched.
        prefs_test::ScratchDir copy;
        std::filesystem::copy_file(dir / "prefs.dat.bak", copy / "prefs.dat");
        PrefStore read(copy.Path());
        // -2 means the key is absent and -1 that its value does not read as a number, so neither
        // can be taken for an expected 50, 0 or limit.
        return read.HasKey("HappyPoint") ? read.GetInt("HappyPoint", -1) : -2;
    };
    // The field repaired is what the load should make of the damage: the limit for a number too
    // large, 0 for text where a number belongs.
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> damage;
        int repaired;
    } cases[] = {
        {"out of range", [](PrefStore& p) { p.SetInt("HappyPoint", INT_MAX); }, GameMgr::kHappyPointLimit},
        {"of the wrong kind", [](PrefStore& p) { p.SetString("HappyPoint", "lots"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_test::ScratchDir dir;
        {
            PrefStore p(dir.Path());
            p.SetInt("PlayDone", 1);
            p.SetInt("HappyPoint", 50);
            p.Flush();  // the good save, which becomes the backup
            c.damage(p);
            // This second flush moves the save with 50 points to the backup and leaves the damaged
            // one as the main file.
            p.Flush();
        }
        PrefStore::Main().SetDirectory(dir.Path());
        LogCapture log;
        GameMgr& g = GameMgr::Instance();
        g.LoadData();
        EXPECT_EQ(g.HappyPoint(), c.repaired);
        // One damaged value gives exactly one log line, so the repair is reported once and nothing
        // else is complained about.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(PrefStore::Main().GetInt("HappyPoint", -1), c.repaired);  // written back at once

        // A flush normally turns the previous main file into the backup. Here that file is the
        // damaged one, so the backup has to stay at 50.
        ASSERT_TRUE(PrefStore::Main().Flush());
        EXPECT_EQ(backupPoints(dir.Path()), 50);
        // The change gives the next flush something new to write and keeps the two files apart:
        // the main file gets repaired - 1, the backup gets repaired.
        g.AddHappyPoint(-1);
        g.SaveHappyPoint();
        ASSERT_TRUE(PrefStore::Main().Flush());
        EXPECT_EQ(backupPoints(dir.Path()), c.repaired);  // a save of sane values
        // The main store goes back to the fixture's directory before this case's own directory
        // object is destroyed.
        PrefStore::Main().SetDirectory(dir_.Path());
    }
}

// An item with under a second left is saved as 0 and dropped at the next
// start: played through the stage in StoreRun.AnItemQuitInItsLastSecondIsGoneAtTheNextStart.

TEST_F(GameMgrTest, StoreListFollowsTheShopTable) {
    // The tables must be initialized and loaded before InitShopItem, which builds its list from
    // the shop table.
    ASSERT_TRUE(Table::DataTableMgr::Instance().Initialize());
    ASSERT_TRUE(Table::DataTableMgr::Instance().LoadAll());
    GameMgr& g = GameMgr::Instance();
    g.InitShopItem();
    const auto* shop = Table::DataTableMgr::Instance().FindEx<Table::BaseShopTable>();
    size_t exposed = 0;
    // The comparison adds 1 for a row with a nonzero exposure and 0 for the others, so the count
    // follows the table's data and needs no change when rows are added.
    for (const auto& e : *shop) exposed += e.row->m_dwExposure != 0;
    EXPECT_EQ(g.ShopItems().size(), exposed);
    ASSERT_FALSE(g.ShopItems().empty());
    EXPECT_EQ(g.ShopItems()[0]._itemIDX, g.ShopItems()[0]._itemTable->m_dwIndex);
    // The tables are released last because the shop items checked above still point to table rows.
    Table::DataTableMgr::Instance().Terminate();
}

TEST(GameMgrLanguage, LocaleNames) {
    // Both "_" and "-" may follow the language. Chinese is split by region or script: CN and Hans
    // give the simple form, TW, HK and Hant the traditional one. French, "C" and an empty name
    // fall back to English.
    struct Case {
        const char* locale;
        eLanguage lang;
    } cases[] = {{"en_GB.UTF-8", LANG_ENG}, {"ko", LANG_KOR},          {"ja_JP", LANG_JPN},
                 {"zh_CN", LANG_CHN_SIMPLE}, {"zh-Hans", LANG_CHN_SIMPLE}, {"zh_TW.UTF-8", LANG_CHN_TRADITIONAL},
                 {"zh-Hant", LANG_CHN_TRADITIONAL}, {"zh_HK", LANG_CHN_TRADITIONAL}, {"es_MX", LANG_SPA},
                 {"ru_RU", LANS_RUS}, {"pt_BR", LANG_POR}, {"th_TH", LANG_THA}, {"vi_VN", LANG_VIT},
                 {"fr_FR", LANG_ENG}, {"C", LANG_ENG}, {"", LANG_ENG}};
    for (const Case& c : cases) EXPECT_EQ(GameMgr::LanguageFromLocale(c.locale), c.lang) << c.locale;
}

TEST(GameMgrLanguage, TheEnvironmentIsReadInThePosixOrder) {
    using Env = std::map<std::string, std::string>;
    // An empty optional means that no variable names a usable locale, as with LANG set to POSIX or
    // nothing set at all.
    struct Case {
        Env env;
        std::optional<std::string> locale;
    } cases[] = {
        {{{"LANGUAGE", "ko:en"}, {"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ko"},
        {{{"LANGUAGE", ""}, {"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ru_RU"}, {"LANG", "en_US"}}, "ja_JP.UTF-8"},
        {{{"LC_MESSAGES", "th_TH.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "th_TH.UTF-8"},
        {{{"LANGUAGE", "C:pt_BR"}, {"LANG", "en_US"}}, "pt_BR"},
        {{{"LANGUAGE", "fr:ja"}, {"LANG", "ko_KR"}}, "ja"},
        {{{"LANGUAGE", "fr_FR:de"}, {"LANG", "ko_KR"}}, "fr_FR"},
        {{{"LC_ALL", "C"}, {"LANG", "vi_VN"}}, "vi_VN"},
        {{{"LANG", "POSIX"}}, std::nullopt},
        {{}, std::nullopt},
    };
    // LANGUAGE is a list: "fr:ja" gives "ja" because French is not among the game's languages, but
    // "fr_FR:de" has no supported entry and gives its first, without going on to LANG. An empty
    // LANGUAGE counts as unset, and a "C" is passed over both in the list and in LC_ALL.
    for (const Case& c : cases) {
        // Has the shape of the real getenv but reads the case's map, so the process environment
        // plays no part. A null pointer means unset, which differs from a variable set to empty
        // text.
        auto getenv = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(GameMgr::LocaleFromEnvironment(getenv), c.locale) << (c.locale ? *c.locale : "none");
    }
}

TEST(GameMgrLanguage, ANewPlayersLanguageFollowsLanguageBeforeLang) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Holds the real environment for the end of the test. An empty optional marks a variable that
    // was not set, so it can be unset again and not left as empty text.
    std::map<std::string, std::optional<std::string>> kept;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        // The text is copied because the pointer from getenv may not survive the unsetenv and
        // setenv calls that follow.
        kept[n] = v ? std::optional<std::string>(v) : std::nullopt;
        unsetenv(n);
    }
    setenv("LANGUAGE", "ko", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(GameMgr::DeviceLanguage(), LANG_KOR);
    unsetenv("LANGUAGE");
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    // LANG is still en_US here, so Japanese shows that LC_MESSAGES is asked before it.
    EXPECT_EQ(GameMgr::DeviceLanguage(), LANG_JPN);
    // The checks above are EXPECTs, which do not leave the test on failure, so the environment is
    // put back even when one of them fails.
    for (const auto& [n, v] : kept)
        if (v) setenv(n.c_str(), v->c_str(), 1);
        else unsetenv(n.c_str());
}
