// The game's own tables: they load, hold every row the game asks for, refer
// only to rows that exist, carry every text in all ten languages with the
// placeholders their callers fill, and keep the pace the design asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "table/TableHelper.h"
#include "table/TableLoader.h"
#include "TableTestSupport.h"

namespace {

using namespace Framework::Table;

constexpr int kLanguages = 10;
constexpr int kStartHappyPoints = 300;
constexpr uint32_t kFireStoneShopRow = 10;
// The umbrella has the same number in the item table and in the shop table, so this one constant
// serves both lookups.
constexpr uint32_t kUmbrellaRow = 11;
constexpr uint32_t kFirewoodFxRow = 4;
constexpr uint32_t kRainEnvironmentRow = 2;

// Placeholders each caller fills; every other text is shown as it is.
const std::map<uint32_t, int> kPlaceholders = {
    {121, 1}, {123, 3}, {124, 2}, {125, 1}, {126, 3}, {127, 2}, {128, 1}, {131, 1},
    {132, 1}, {133, 3}, {134, 2}, {135, 1}, {136, 1}, {138, 1}, {140, 1}, {150, 1},
    {153, 1}, {154, 1}, {159, 3}, {160, 2}, {166, 1},
};

// The numbers that must be present: 100 to 146 and 149 to 179. 147 and 148 are not required. A row
// outside the set may exist, and its text is still checked like the others.
std::set<uint32_t> TextNumbersTheGameUses() {
    std::set<uint32_t> numbers;
    for (uint32_t n = 100; n <= 146; ++n) numbers.insert(n);
    for (uint32_t n = 149; n <= 179; ++n) numbers.insert(n);
    return numbers;
}

// The placeholder numbers of a text ({0}, {1:00} ...), or -1 when a brace
// stands outside a well-formed placeholder.
int PlaceholderCount(const std::string& text, std::set<int>& used) {
    // The set must come in empty, as numbers are added to it. A placeholder that occurs twice
    // counts once.
    for (size_t i = 0; i < text.size(); ++i) {
        // Each well-formed placeholder is skipped as a whole further down, so a closing brace met
        // here has no opening one.
        if (text[i] == '}') return -1;
        if (text[i] != '{') continue;
        size_t close = text.find('}', i);
        if (close == std::string::npos) return -1;
        // For "{1:00}" the inside is "1:00" and the number "1", since the format after ':' or '|'
        // is cut off. "{}" leaves an empty number and is refused.
        std::string inside = text.substr(i + 1, close - i - 1);
        std::string number = inside.substr(0, inside.find_first_of(":|"));  // {1:00}, {1| min}
        if (number.empty() || !std::all_of(number.begin(), number.end(), ::isdigit)) return -1;
        used.insert(std::stoi(number));
        // Jumps to the closing brace, and the loop's own step then moves past it.
        i = close;
    }
    // The numbers must run from 0 without a gap. {0} and {2} give a count of 2 but a largest
    // number of 2 instead of 1, hence -1. A text without placeholders gives 0.
    int count = static_cast<int>(used.size());
    return used.empty() || *used.rbegin() == count - 1 ? count : -1;
}

// Loads the tables once for the whole suite and keeps the outcome in static members. The tests
// read the tables and don't change them, so they can share one load and run in any order.
class TableShippedData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The resource root has to be set before the load, and the log capture must exist by then
        // to catch what the loader reports. The capture ends with this function, the root with the
        // suite.
        root_ = std::make_unique<table_test::ScopedResourceRoot>(VOSKET_TEST_RESOURCES);
        platform::LogCapture log;
        loaded_ = LoadAllTablesGuarded();
        // Everything above Info is kept as text. The load test compares it with an empty string,
        // so a failure prints the loader's own lines.
        for (const auto& line : log.Lines())
            if (line.level != platform::LogLevel::Info) problems_ += line.text + "\n";
    }
    static void TearDownTestSuite() { root_.reset(); }

    template <class Container>
    static const Container& Table() {
        // The result is dereferenced without a check, so Container must be one that the table
        // manager holds.
        return *DataTableMgr::Instance().FindEx<Container>();
    }

    static inline std::unique_ptr<table_test::ScopedResourceRoot> root_;
    static inline bool loaded_ = false;
    static inline std::string problems_;
};

TEST_F(TableShippedData, LoadWithoutAProblem) {
    EXPECT_TRUE(loaded_);
    EXPECT_EQ(problems_, "");
    // Goes through the tables by index, so a table added to the enumeration is covered without a
    // change here.
    for (int i = 0; i < DataTableMgr::eTableType_Max; ++i)
        EXPECT_GT(DataTableMgr::Instance().GetTableByIndex(i)->Count(), 0) << i;
}

TEST_F(TableShippedData, StageFireAndFirewoodRows) {
    const StageTable* stage = TableHelper::GetStageTable(1);
    ASSERT_NE(stage, nullptr);
    // Fire numbers count from 1 to 6, one for each grade. The pace test below subtracts 1 to get
    // an index into its array of limits.
    EXPECT_GE(stage->m_dwStartFireIDX, 1u);
    EXPECT_LE(stage->m_dwStartFireIDX, 6u);
    EXPECT_EQ(stage->m_szSkinPath, "Prefabs/UI/Stage_Skin_01");
    // A set, because the order in which the stage lists its music doesn't matter. All three pieces
    // must be there.
    std::set<std::string> music;
    for (uint32_t sound : stage->m_dwSound) {
        const SoundTable* row = TableHelper::GetSoundTable(sound);
        ASSERT_NE(row, nullptr) << sound;
        music.insert(row->m_szSoundPath);
    }
    EXPECT_EQ(music, (std::set<std::string>{"Sounds/BGM/Campfire_Night_01", "Sounds/BGM/Campfire_Night_02",
                                            "Sounds/BGM/Campfire_Night_03"}));

    // The first grade's limit is 0 so the fire goes out when its fuel ends.
    uint32_t previous = 0;
    // Grades 0 to 5 are the fire rows 101 to 106, and their effects are Fire_1 to Fire_6. The
    // limits must rise strictly, because a fire moves between grades by comparing its remaining
    // time with them.
    for (int grade = 0; grade < 6; ++grade) {
        SCOPED_TRACE(grade);
        const FireTable* fire = TableHelper::GetFireTable(101 + grade);
        ASSERT_NE(fire, nullptr);
        if (grade == 0)
            EXPECT_EQ(fire->m_dwLimitTime, 0u);
        else
            EXPECT_GT(fire->m_dwLimitTime, previous);
        previous = fire->m_dwLimitTime;
        EXPECT_NE(TableHelper::GetAnimationTable(fire->m_dwFireAnimIDX[0]), nullptr);
        const FxTable* fx = TableHelper::GetFxTable(fire->m_dwFireFXIDX);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->m_szFxPath, "Prefabs/fx/Fire_" + std::to_string(grade + 1));
    }

    // Slot, firewood row and throw animation share one number: slot 3 uses row 3 and the state
    // Firewood_Put_3. The item is found through the row and must be of type 1, firewood, with a
    // value above 0, or feeding it would add no time.
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        const FirewoodTable* wood = TableHelper::GetFirewoodTable(slot);
        ASSERT_NE(wood, nullptr);
        EXPECT_GT(wood->m_dwRegentime, 0u);
        const ItemTable* item = TableHelper::GetItemTable(wood->m_dwItemTBLIDX);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_dwType, 1u);
        EXPECT_GT(item->m_dwValue, 0u);
        const AnimationTable* throwState = TableHelper::GetAnimationTable(wood->m_dwFireAnimIDX);
        ASSERT_NE(throwState, nullptr);
        EXPECT_EQ(throwState->m_szAnimationPath, "Firewood_Put_" + std::to_string(slot));
    }
}

TEST_F(TableShippedData, EffectsWeatherAndSpecialItems) {
    EXPECT_NE(TableHelper::GetFxTable(kFirewoodFxRow), nullptr);
    const EnvironmentTable* rain = TableHelper::GetEnvironmentTable(kRainEnvironmentRow);
    ASSERT_NE(rain, nullptr);
    // The order counts: entry k here is compared with effect k of the rain row.
    const char* rainFx[] = {"Prefabs/fx/Rain", "Prefabs/fx/RainDrop", "Prefabs/fx/Cloud", "Prefabs/fx/Lightning"};
    for (int k = 0; k < 4; ++k) {
        const FxTable* fx = TableHelper::GetFxTable(rain->m_dwEnvFXDX[k]);
        ASSERT_NE(fx, nullptr) << k;
        EXPECT_EQ(fx->m_szFxPath, rainFx[k]);
    }
    for (const auto& entry : Table<BaseFxTable>())
        EXPECT_TRUE(entry.row->m_szFxPath.starts_with("Prefabs/fx/")) << entry.index;

    const ItemTable* umbrella = TableHelper::GetItemTable(kUmbrellaRow);
    ASSERT_NE(umbrella, nullptr);
    EXPECT_EQ(umbrella->m_dwType, 4u);
    EXPECT_EQ(umbrella->m_szIconImg, "Textures/Icon/icon_umbrella");
    ASSERT_NE(TableHelper::GetShopTable(kUmbrellaRow), nullptr);
    EXPECT_EQ(TableHelper::GetShopTable(kUmbrellaRow)->m_dwItemIDX, kUmbrellaRow);
    // The shop row leads to its item through m_dwItemIDX, so the item's own number needn't equal
    // the shop's and isn't written down here.
    const ShopTable* fireStone = TableHelper::GetShopTable(kFireStoneShopRow);
    ASSERT_NE(fireStone, nullptr);
    ASSERT_NE(TableHelper::GetItemTable(fireStone->m_dwItemIDX), nullptr);
    EXPECT_EQ(TableHelper::GetItemTable(fireStone->m_dwItemIDX)->m_dwType, 3u);
}

TEST_F(TableShippedData, ItemsAndShopRefersToRowsThatExist) {
    // An entry is made on first access with four zeros, so the comparison by maximum needs no
    // start value.
    std::map<uint32_t, std::array<uint32_t, 4>> strongestPerSlot;  // item slot -> largest shortening
    for (const auto& entry : Table<BaseItemTable>()) {
        const ItemTable& item = *entry.row;
        SCOPED_TRACE(entry.index);
        EXPECT_NE(TableHelper::GetStringTable(item.m_dwNameidx), nullptr);
        EXPECT_NE(TableHelper::GetStringTable(item.m_dwItemCommentIDX), nullptr);
        EXPECT_TRUE(item.m_szIconImg.starts_with("Textures/Icon/icon_"));
        EXPECT_GE(item.m_dwType, 1u);
        EXPECT_LE(item.m_dwType, 4u);
        // Only type 2, equipment, stands on a spot and shortens regrowth. The slot, prefab and
        // value checks below don't apply to the other types.
        if (item.m_dwType != 2) continue;
        EXPECT_GE(item.m_dwSlot, 1u);
        EXPECT_LE(item.m_dwSlot, 8u);
        EXPECT_TRUE(item.m_szPrefabPath.starts_with("Prefabs/Item/"));
        EXPECT_GT(item.m_dwValue, 0u);
        auto& strongest = strongestPerSlot[item.m_dwSlot];
        // The maximum is taken for each firewood slot by itself, so the four numbers may come from
        // different items. That makes the sum below an upper bound for whatever a player can set
        // up.
        for (int k = 0; k < 4; ++k) strongest[k] = std::max(strongest[k], item.m_dwValue2[k]);
    }
    EXPECT_EQ(strongestPerSlot.size(), 8u) << "every item slot has equipment";
    // With one item in each slot, no firewood slot may lose all its time.
    for (int k = 0; k < 4; ++k) {
        // The shortenings are percentages and add up over the eight item slots. Eight times 12 is
        // 96 and passes, eight times 13 is 104 and would leave no regrowth time.
        uint32_t total = 0;
        for (const auto& [slot, strongest] : strongestPerSlot) total += strongest[k];
        EXPECT_LT(total, 100u) << "firewood slot " << k + 1;
    }

    // If no equipment is on show this start value remains, and the comparison with the starting
    // points fails as it should.
    uint32_t cheapestEquipment = UINT32_MAX;
    for (const auto& entry : Table<BaseShopTable>()) {
        SCOPED_TRACE(entry.index);
        const ShopTable& shop = *entry.row;
        const ItemTable* item = TableHelper::GetItemTable(shop.m_dwItemIDX);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(shop.m_dwType, item->m_dwType);
        // Hidden rows must still point to an existing item of the same type, but the rules about
        // what is sold and at what price don't concern them.
        if (shop.m_dwExposure == 0) continue;
        EXPECT_NE(item->m_dwType, 1u) << "firewood is not sold";
        if (item->m_dwType == 2) cheapestEquipment = std::min(cheapestEquipment, shop.m_dwPriceValue);
    }
    EXPECT_LE(cheapestEquipment, static_cast<uint32_t>(kStartHappyPoints)) << "a new player can buy something";
}

TEST_F(TableShippedData, TextsInAllLanguagesWithTheirCallersPlaceholders) {
    std::set<uint32_t> missing = TextNumbersTheGameUses();
    // An ASSERT leaves the lambda, not the test. A row with a missing language gives up its
    // remaining languages, and the next row is still checked.
    auto check = [](const LocalizedTextRow& row, uint32_t index, int expected) {
        for (int language = 0; language < kLanguages; ++language) {
            SCOPED_TRACE("text " + std::to_string(index) + " language " + std::to_string(language));
            ASSERT_TRUE(row.m_szlanguage[language].has_value());
            const std::string& text = *row.m_szlanguage[language];
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find('\n'), std::string::npos) << "line breaks are written as \\n";
            std::set<int> used;
            // Each language is counted on its own with a new set, so a translation that drops or
            // adds a placeholder fails even if the others are right. The -1 of a malformed text
            // matches no expected count.
            EXPECT_EQ(PlaceholderCount(text, used), expected) << text;
        }
    };
    for (const auto& entry : Table<BaseStringTable>()) {
        missing.erase(entry.index);
        auto placeholders = kPlaceholders.find(entry.index);
        check(*entry.row, entry.index, placeholders == kPlaceholders.end() ? 0 : placeholders->second);
    }
    // gtest evaluates the streamed message only when the check fails, so begin() isn't
    // dereferenced on an empty set.
    EXPECT_TRUE(missing.empty()) << "first missing text " << *missing.begin();
    // UI labels fill no placeholder but the screenshot notes' file (saved,
    // downloaded).
    for (const auto& entry : Table<BaseUiLocalizedTable>())
        check(*entry.row, entry.index, entry.index == 100 || entry.index == 105 ? 1 : 0);
}

// Korean players keep the game's fixed Korean quit question and share note;
// the language list names each language in its own tongue, whatever the
// player's language.
TEST_F(TableShippedData, FixedKoreanTextsAndTheLanguageNames) {
    const auto& strings = Table<BaseStringTable>();
    // A missing row or language comes back as "<missing>". It fails a comparison with a real text
    // and, if both sides lack the row, the check that two texts differ.
    auto text = [&](uint32_t row, int language) -> std::string {
        const StringTable* r = strings.Find(row);
        return r && r->m_szlanguage[language] ? *r->m_szlanguage[language] : std::string("<missing>");
    };
    constexpr int kKorean = 1;
    EXPECT_EQ(text(155, kKorean), "게임을 종료하시겠습니까?");
    EXPECT_EQ(text(156, kKorean), "종 료");
    EXPECT_EQ(text(157, kKorean), "취 소");
    EXPECT_EQ(text(158, kKorean), "사진 공유되었습니다.");
    EXPECT_NE(text(155, 0), text(155, kKorean)) << "other languages get their own question";
    // Korean sentences never show both forms of a particle ("을(를)"): the
    // rows are worded so that none depends on the name before it.
    for (const auto& entry : strings)
        for (const char* both : {"(를)", "(을)", "(가)", "(이)", "(는)", "(은)", "(와)", "(과)", "(로)"})
            EXPECT_EQ(text(entry.index, kKorean).find(both), std::string::npos) << "row " << entry.index;
    // The position is the language's index, which is why Korean, index 1, comes second. The names
    // take rows 170 to 179 in the same order, and each row must read alike in all ten languages.
    const char* names[kLanguages] = {"English", "한국어",  "日本語",    "简体中文", "繁體中文",
                                     "Español", "Русский", "Português", "ไทย",      "Tiếng Việt"};
    for (int name = 0; name < kLanguages; ++name)
        for (int language = 0; language < kLanguages; ++language)
            EXPECT_EQ(text(170 + name, language), names[name]) << "row " << 170 + name << " language " << language;
}

// A player who feeds every piece the moment it is ready, from a new
// player's first fire: the fire reaches the happy point grades in a few
// minutes. Mirrors the stage's burning, throw and grade rules.
TEST_F(TableShippedData, AFeedingPlayerReachesTheTopGradesInAFewMinutes) {
    float limit[6];
    for (int g = 0; g < 6; ++g) limit[g] = static_cast<float>(TableHelper::GetFireTable(101 + g)->m_dwLimitTime);
    // left counts down to the next piece. It starts at the full regrowth time, so no piece is
    // ready at the beginning.
    float regen[4], adds[4], left[4];
    for (int k = 0; k < 4; ++k) {
        const FirewoodTable* wood = TableHelper::GetFirewoodTable(k + 1);
        regen[k] = left[k] = static_cast<float>(wood->m_dwRegentime);
        adds[k] = static_cast<float>(TableHelper::GetItemTable(wood->m_dwItemTBLIDX)->m_dwValue);
    }
    int grade = static_cast<int>(TableHelper::GetStageTable(1)->m_dwStartFireIDX) - 1;
    // The fire starts with the full limit of its grade. Starting at fire 1 would mean grade 0 with
    // a limit of 0, and the fire would be out after the first step.
    float remain = limit[grade];
    const float dt = 1.0f / 60.0f;
    float reachedTop = -1.0f;
    for (float t = 0; t < 600.0f && reachedTop < 0; t += dt) {
        remain -= dt;
        // Falls by one grade when less time is left than the limit of the grade below. This comes
        // after burning and before feeding, and the fire-out check stands between, so a piece due
        // in the same step can't save a fire that has ended.
        if (grade > 0 && remain < limit[grade - 1]) --grade;
        ASSERT_FALSE(grade == 0 && remain <= 0) << "the fire went out at " << t << " s";
        for (int k = 0; k < 4; ++k) {
            // A piece is thrown in the step in which its time runs out, and its countdown starts
            // again at the full time. The small overshoot isn't carried over.
            if ((left[k] -= dt) > 0) continue;
            left[k] = regen[k];
            remain += adds[k];
            // One piece lifts the fire by one grade at most, however much time it adds. The bound
            // keeps the grade at 5, the last index of limit.
            if (grade <= 4 && remain > limit[grade]) ++grade;
        }
        // Index 4 is the fifth grade, fire row 105, and the loop ends as soon as it is reached.
        if (grade >= 4) reachedTop = t;
    }
    // Stays at -1 when 600 s pass without success. A first fire already at grade 4 or 5 gives 0
    // and fails too, so the climb itself is required, and within five minutes.
    EXPECT_GT(reachedTop, 0.0f);
    EXPECT_LT(reachedTop, 300.0f);
}

}  // namespace
