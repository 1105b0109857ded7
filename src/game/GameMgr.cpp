/*
 * Moves the player's state between fields in memory and the shared preference store, builds the
 * shop list from the data tables, and works out which language to show. LoadData fills the fields
 * through readers that replace damaged values and raise _loadRepaired; when that flag is up at the
 * end, the repaired values are written straight back. Setters change only memory, so a change
 * lasts past the run only once a matching Save call has put it in the store. The language comes
 * from the store, or failing that from an override, the environment and SDL, in that order.
 */
#include "game/GameMgr.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/resources/PrefStore.h"
#include "table/TableHelper.h"
#include "table/Tables.h"

namespace Framework {

namespace Log = platform::Log;
using namespace DEFINE;

namespace {

platform::PrefStore& Prefs() { return platform::PrefStore::Main(); }

// The static is built on first use and shared by SetDeviceLanguageOverride and DeviceLanguage; an
// empty optional means no override.
std::optional<std::string>& LocaleOverride() {
    static std::optional<std::string> locale;
    return locale;
}

// A whole number the way the game writes them: optional surrounding white
// space and sign, decimal digits.
bool ParseInt(std::string_view s, int& out) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so the plus is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text, or "12a" would pass as 12. A value too large
    // for int fails through ec.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Empty pieces are kept: "a,,b" gives three parts, and an empty text gives one empty part. The
// parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// Entries joined the way the saved formats join them: "a-b,c-d" and so on.
template <class Map, class Fn>
std::string Join(const Map& map, const char* sep, Fn entry) {
    std::string text;
    for (const auto& [key, value] : map) {
        if (!text.empty()) text += sep;
        text += entry(key, value);
    }
    return text;
}

}  // namespace

// InitShopItem only appends, so the list must be empty when this runs; Terminate empties it again.
bool GameMgr::Initialize(const Ref<Transform>& refParent) {
    if (!ValidateComponent(refParent)) return false;
    SetHideFlags(platform::HideNone);
    LoadData();
    InitShopItem();
    return true;
}

// SaveData covers only the seven scalar keys. Items, options and language changed since their own
// Save calls are not written here.
void GameMgr::Terminate() {
    SaveData();
    _listShopItem.clear();
    ReleaseComponent();
}

// Repairs made during a load must be reported through here and not by a plain Log::Warning: the
// flag is what makes LoadData write the repaired values back.
void GameMgr::WarnRepaired(const std::string& text) {
    Log::Warning(text);
    _loadRepaired = true;
}

// A key that holds a value of another kind reads as the default, with a
// warning: a damaged store must not stop the game.
int GameMgr::ReadInt(const char* key, int def) {
    // The store returns the given default when it cannot read the value, so asking with two
    // different defaults exposes it: a key holding "abc" answers 0 and then 1, while a key holding
    // 5 answers 5 both times.
    const platform::PrefStore& p = Prefs();
    if (p.HasKey(key) && p.GetInt(key, 0) != p.GetInt(key, 1)) {
        WarnRepaired(std::string("GameMgr stored value is not a number : ") + key);
        return def;
    }
    return p.GetInt(key, def);
}

float GameMgr::ReadFloat(const char* key, float def) {
    const platform::PrefStore& p = Prefs();
    // NaN never equals itself, so a stored NaN also ends up here and reads as the default.
    if (p.HasKey(key) && p.GetFloat(key, 0.0f) != p.GetFloat(key, 1.0f)) {
        WarnRepaired(std::string("GameMgr stored value is not a number : ") + key);
        return def;
    }
    return p.GetFloat(key, def);
}

// A stored time that is not a number or lies beyond any play is held at
// the limit (NaN at 0), with a warning.
float GameMgr::ReadSeconds(const char* key) {
    const float v = ReadFloat(key, 0);
    if (std::isfinite(v) && std::fabs(v) <= kStoredSecondsLimit) return v;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    WarnRepaired(std::string("GameMgr stored time is out of range : ") + key + " " + text);
    // NaN is tested first because clamp would hand it through unchanged. 5e9 becomes 1e9, and
    // minus infinity becomes -1e9.
    return std::isnan(v) ? 0.0f : std::clamp(v, -kStoredSecondsLimit, kStoredSecondsLimit);
}

void GameMgr::LoadData() {
    // Cleared before the first read, since each reader below may raise it.
    _loadRepaired = false;
    _playTime = 0;
    _playDone = ReadInt("PlayDone", 0) == 1;
    _playTutorial = ReadInt("PlayTutorial", 0) == 1;
    _fireStep = ReadInt("FireStep", 3);
    _happyPoint = ReadInt("HappyPoint", 0);
    if (_happyPoint > kHappyPointLimit || _happyPoint < -kHappyPointLimit) {
        WarnRepaired("GameMgr stored happy points are out of range : " + std::to_string(_happyPoint));
        _happyPoint = std::clamp(_happyPoint, -kHappyPointLimit, kHappyPointLimit);
    }
    _totalGameTime = ReadSeconds("TotalPlayTime");
    _prevGameTime = ReadSeconds("PrevPlayTime");
    _remainFireTime = ReadSeconds("RemainFireTime");
    // LANG_NUM, one past the last language slot, stands for "no language chosen" and is the
    // default for a missing key.
    int language = ReadInt("Language", LANG_NUM);
    // Until the first play is done the points are 300 whatever the store held. This comes before
    // the repair step, so a repaired store receives the 300 too.
    if (!_playDone) _happyPoint = 300;

    // LoadItems returns at once on an empty text, so without this clear the items of an earlier
    // load would remain.
    _dicItem.clear();
    LoadItems(Prefs().GetString("Item", ""));

    if (language < 0 || language > LANG_NUM) {
        WarnRepaired("GameMgr stored language is out of range : " + std::to_string(language));
        language = LANG_NUM;
    }
    // The local variable keeps LANG_NUM while _language takes the device's answer. The repair
    // below is given the local one, so a store with no chosen language goes on following the
    // device.
    _language = language == LANG_NUM ? DeviceLanguage() : static_cast<eLanguage>(language);

    _dicOption.clear();
    LoadOptions(Prefs().GetString("Option", "1-1"));

    // Has to come last: the repair writes the fields and both maps as they stand, so everything
    // must be loaded by now.
    if (_loadRepaired) RepairStoredValues(language);
}

// What loaded with a warning is written back as it was repaired, and the
// file it came from is not kept as the backup: the last good backup stays
// until the store has written these values.
void GameMgr::RepairStoredValues(int storedLanguage) {
    platform::PrefStore& p = Prefs();
    // SaveData would not do here: _playTime has just been set to 0, and that would replace the
    // previous run's time.
    SaveScalars(_prevGameTime);  // the previous run's time, as it loaded
    p.SetInt("Language", storedLanguage);
    SaveItemData();
    SaveOption();
    p.DistrustLoadedFile();
}

// Reads "3-120,7-45" as item 3 with 120 seconds and item 7 with 45. If an index appears twice, the
// later time wins but the entry keeps its first position.
void GameMgr::LoadItems(const std::string& text) {
    if (text.empty()) return;
    for (std::string_view piece : Split(text, ',')) {
        std::vector<std::string_view> parts = Split(piece, '-');
        // A piece with more or fewer than two parts is passed over without a warning, so it does
        // not by itself cause a write-back.
        if (parts.size() != 2) continue;
        int index = 0, seconds = 0;
        if (!ParseInt(parts[0], index) || !ParseInt(parts[1], seconds)) {
            WarnRepaired("GameMgr skips a stored item it cannot read : " + std::string(piece));
            continue;
        }
        _dicItem.Set(index, static_cast<float>(seconds));
    }
}

void GameMgr::LoadOptions(const std::string& text) {
    // Split would turn an empty text into one empty piece, which ParseInt rejects, and a merely
    // empty value would then count as a repair.
    if (text.empty()) return;
    std::vector<std::string_view> parts = Split(text, '-');
    for (size_t i = 0; i < parts.size(); ++i) {
        int value = 0;
        if (!ParseInt(parts[i], value)) {
            WarnRepaired("GameMgr skips a stored option it cannot read : " + std::string(parts[i]));
            continue;
        }
        // The position in the text is the option's key: "1-0" sets option 0 to 1 and option 1 to
        // 0.
        _dicOption.Set(static_cast<int>(i), value);
    }
    // Effect sounds are on unless the store says otherwise.
    if (_dicOption.size() <= 1 && !_dicOption.Contains(OPTION_SOUND_EFF)) _dicOption.Set(OPTION_SOUND_EFF, 1);
}

// Adds one entry for each shop row that has an item and is exposed. It does not clear the list, so
// a second call without ClearShopItems would double the entries.
void GameMgr::InitShopItem() {
    using namespace Table;
    const BaseShopTable* shop = DataTableMgr::Instance().FindEx<BaseShopTable>();
    if (!shop) return;
    for (const auto& entry : *shop) {
        const ShopTable* row = entry.row.get();
        if (!row) {
            Log::Info("Shop Table Is Null : " + std::to_string(entry.index));
            continue;
        }
        const ItemTable* item = TableHelper::GetItemTable(static_cast<int>(row->m_dwItemIDX));
        if (!item) {
            Log::Error("Item Table Is Null : " + std::to_string(row->m_dwItemIDX));
            continue;
        }
        // Tested after the item lookup, so a hidden row with a missing item still logs its error.
        if (row->m_dwExposure == 0) continue;
        stShopItem s;
        s.Init();
        s._itemTable = item;
        s._itemIDX = item->m_dwIndex;
        s._itemType = row->m_dwType;
        s._itemPrice = row->m_dwPriceValue;
        s._itemUseTime = static_cast<float>(item->m_dwValue);
        _listShopItem.push_back(s);
    }
}

// This run's play time is stored as PrevPlayTime, which the next LoadData reads into
// _prevGameTime.
void GameMgr::SaveData() { SaveScalars(static_cast<float>(_playTime)); }

void GameMgr::SaveScalars(float prevPlayTime) {
    platform::PrefStore& p = Prefs();
    p.SetInt("PlayDone", _playDone ? 1 : 0);
    p.SetInt("PlayTutorial", _playTutorial ? 1 : 0);
    p.SetInt("FireStep", _fireStep);
    p.SetInt("HappyPoint", _happyPoint);
    p.SetFloat("TotalPlayTime", static_cast<float>(_totalGameTime));
    p.SetFloat("PrevPlayTime", prevPlayTime);
    p.SetFloat("RemainFireTime", _remainFireTime);
}

// Only the store is emptied. The fields keep their values, so a later SaveData writes the current
// ones back.
void GameMgr::ClearData() { Prefs().DeleteAll(); }

void GameMgr::AddHappyPoint(int64_t nValue) {
    // The amount is first held to the 32-bit range so that the 64-bit sum cannot overflow. With
    // 999999990 points, adding 50 gives 1000000040, which the next line holds at 999999999.
    const int64_t sum = static_cast<int64_t>(_happyPoint) + std::clamp<int64_t>(nValue, INT32_MIN, INT32_MAX);
    _happyPoint = static_cast<int>(std::clamp<int64_t>(sum, -kHappyPointLimit, kHappyPointLimit));
}

void GameMgr::SaveFireTime() { Prefs().SetFloat("RemainFireTime", _remainFireTime); }

// Leaves PrevPlayTime alone, so the previous run's time stays in the store until SaveData runs.
void GameMgr::SaveTimeData() {
    Prefs().SetFloat("RemainFireTime", _remainFireTime);
    Prefs().SetFloat("TotalPlayTime", static_cast<float>(_totalGameTime));
}

void GameMgr::SaveFireStep() { Prefs().SetInt("FireStep", _fireStep); }
void GameMgr::SaveHappyPoint() { Prefs().SetInt("HappyPoint", _happyPoint); }
// Once a real slot is stored, LoadData uses it and no longer asks the device.
void GameMgr::SaveLang() { Prefs().SetInt("Language", static_cast<int>(_language)); }

void GameMgr::SaveOption() {
    // Positions are the keys: only the values are written.
    Prefs().SetString("Option", Join(_dicOption, "-", [](int, int value) { return std::to_string(value); }));
}

void GameMgr::SaveItemData() {
    // Seconds are written whole, the fraction dropped.
    Prefs().SetString("Item", Join(_dicItem, ",", [](int index, float seconds) {
                          // Held at the int range: a cast beyond it would give
                          // a negative number, which the next load drops.
                          return std::to_string(index) + "-" + std::to_string(platform::TruncToInt(seconds));
                      }));
}

void GameMgr::SaveTutorialData() {
    Prefs().SetString("Tutorial", Join(_dicTutorial, ",", [](const std::string& key, int value) {
                          return key + "-" + std::to_string(value);
                      }));
}

// The value is unsigned and may exceed 2147483647, the largest int, so it is written as text.
void GameMgr::SaveUserExp() { Prefs().SetString("UserExp", std::to_string(_userExp)); }

void GameMgr::SaveQuizData() {
    Prefs().SetString("QuizPercent", std::to_string(_quizSuccessCount) + "-" + std::to_string(_quizTotalCount));
}

// Unlike the other saves, this one sets the field as well, so the caller need not call
// SetShowReview.
void GameMgr::SaveReview() {
    Prefs().SetInt("ShowReview", 1);
    _showReview = true;
}

void GameMgr::AddItem(int nItemIDX, int nItemTime) { _dicItem.Set(nItemIDX, static_cast<float>(nItemTime)); }

// Changes only an item already in the map; an unknown index is ignored, where AddItem would append
// it.
void GameMgr::UpdateItem(int nItemIDX, int nItemTime) {
    if (float* v = _dicItem.Find(nItemIDX)) *v = static_cast<float>(nItemTime);
}

void GameMgr::RemoveItem(int nItemIDX) { _dicItem.Erase(nItemIDX); }
void GameMgr::RemoveAllItem() { _dicItem.clear(); }

// Only a stored 1 counts as on; any other number reads as off. DoTutorial below is looser and
// accepts any value above 0.
bool GameMgr::GetOption(int nIDX) const {
    const int* v = _dicOption.Find(nIDX);
    return v && *v == 1;
}

void GameMgr::SetOption(int nIDX, bool value) { _dicOption.Set(nIDX, value ? 1 : 0); }

void GameMgr::SetTutorial(const std::string& szKey, bool bDone) { _dicTutorial.Set(szKey, bDone ? 1 : 0); }

bool GameMgr::DoTutorial(const std::string& szKey) const {
    const int* v = _dicTutorial.Find(szKey);
    return v && *v > 0;
}

// A stage without an entry reads as 0, the same as a stage whose score is 0.
int GameMgr::GetStageScore(int nStage) const {
    const int* v = _dicScore.Find(nStage);
    return v ? *v : 0;
}

int GameMgr::GetStageExp(int nStage) const {
    const int* v = _dicStageExp.Find(nStage);
    return v ? *v : 0;
}

void GameMgr::SetStageScore(int nStage, int nScore) { _dicScore.Set(nStage, nScore); }

void GameMgr::AddStageExp(int nStage, int nValue) {
    if (int* v = _dicStageExp.Find(nStage)) *v += nValue;
    else _dicStageExp.Set(nStage, nValue);
}

// Does nothing for a stage without an entry; AddStageExp is the one that creates it.
void GameMgr::SetStageExp(int nStage, int nValue) {
    if (int* v = _dicStageExp.Find(nStage)) *v = nValue;
}

float GameMgr::GetQuizPercentage() const {
    // Guards the division below when no quiz has been counted.
    if (_quizTotalCount <= 0) return 0;
    // The inner cast drops the fraction: 2 of 3 is 66.67 and returns 66.
    return static_cast<float>(static_cast<int>(static_cast<float>(_quizSuccessCount) / _quizTotalCount * 100.0f));
}

void GameMgr::ClearQuizData() {
    _quizSuccessCount = 0;
    _quizTotalCount = 0;
}

// Null means that either the characteristic or the property has no entry. The pointer refers to
// the set inside the map, so it must not be kept once that entry is removed.
const std::set<unsigned>* GameMgr::GetProperty(int nCharacteristic, unsigned nProperty) const {
    auto it = _dicTamletData.find(nCharacteristic);
    if (it == _dicTamletData.end()) return nullptr;
    auto jt = it->second.find(nProperty);
    return jt == it->second.end() ? nullptr : &jt->second;
}

const std::set<unsigned>* GameMgr::GetProperty(int nCharacteristic) const {
    auto it = _dicTamletTotalData.find(nCharacteristic);
    return it == _dicTamletTotalData.end() ? nullptr : &it->second;
}

namespace {
std::string Lowered(const std::string& text) {
    std::string l;
    // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    for (char c : text) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
}

// The language part of a locale name: "pt" of "pt_BR.UTF-8".
std::string LanguageCode(const std::string& lowered) { return lowered.substr(0, lowered.find_first_of("_-.@")); }

}  // namespace

// Unknown languages read as English: English itself is the one that does
// not fall back.
bool GameMgr::Speaks(const std::string& locale) {
    // "ko_KR" passes the first test and "en_GB" the second; "fr_FR" maps to English without being
    // "en", so it fails both.
    return LanguageFromLocale(locale) != LANG_ENG || LanguageCode(Lowered(locale)) == "en";
}

const char* GameMgr::LanguageTag(eLanguage language) {
    // The order must match eLanguage, since the slot is the index. A slot added to the enum
    // without a tag here would yield a null pointer.
    static const char* const kTags[LANG_NUM] = {"en", "ko", "ja", "zh-Hans", "zh-Hant", "es", "ru", "pt", "th", "vi"};
    return language >= 0 && language < LANG_NUM ? kTags[language] : kTags[LANG_ENG];
}

eLanguage GameMgr::LanguageFromLocale(const std::string& locale) {
    const std::string l = Lowered(locale);
    const std::string lang = LanguageCode(l);
    if (lang == "en") return LANG_ENG;
    if (lang == "ko") return LANG_KOR;
    if (lang == "ja") return LANG_JPN;
    if (lang == "zh") {
        // The whole lowered name is searched, not just its language part: "zh_TW.UTF-8" contains
        // "_tw" and is traditional, while "zh_CN" matches nothing and is simplified.
        bool traditional = l.find("hant") != std::string::npos || l.find("_tw") != std::string::npos ||
                           l.find("-tw") != std::string::npos || l.find("_hk") != std::string::npos ||
                           l.find("-hk") != std::string::npos || l.find("_mo") != std::string::npos ||
                           l.find("-mo") != std::string::npos;
        return traditional ? LANG_CHN_TRADITIONAL : LANG_CHN_SIMPLE;
    }
    if (lang == "es") return LANG_SPA;
    if (lang == "ru") return LANS_RUS;
    if (lang == "pt") return LANG_POR;
    if (lang == "th") return LANG_THA;
    if (lang == "vi") return LANG_VIT;
    return LANG_ENG;
}

// Passing nullopt lifts the override. LoadData is where the device language reaches _language, so
// set it before that call.
void GameMgr::SetDeviceLanguageOverride(std::optional<std::string> locale) { LocaleOverride() = std::move(locale); }

std::optional<std::string> GameMgr::LocaleFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    auto names = [](const std::string& value) { return !value.empty() && value != "C" && value != "POSIX"; };
    // LANGUAGE is a list in order of preference: the first entry the game
    // speaks wins, as gettext would pick it; a list of none of them still
    // names a language (the game's English).
    std::optional<std::string> firstNamed;
    if (const char* list = getenv("LANGUAGE"))
        for (std::string_view rest = list; !rest.empty();) {
            const size_t colon = rest.find(':');
            const std::string entry(rest.substr(0, colon));
            if (names(entry)) {
                // With "fr:ko_KR:en", "fr" is only remembered and "ko_KR" is returned. With
                // "fr:de" the loop ends and "fr" is returned, which LanguageFromLocale turns into
                // English.
                if (Speaks(entry)) return entry;
                if (!firstNamed) firstNamed = entry;
            }
            // After the last entry there is no colon, and the empty view ends the loop.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    if (firstNamed) return firstNamed;
    // Unlike the LANGUAGE list, the first of these that names a locale is returned even if the
    // game does not speak it.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = getenv(variable); value && names(value)) return std::string(value);
    return std::nullopt;
}

eLanguage GameMgr::DeviceLanguage() {
    if (LocaleOverride()) return LanguageFromLocale(*LocaleOverride());
    // SDL reads LANG before LANGUAGE and skips LC_ALL and LC_MESSAGES: the
    // environment is asked first, in its own order.
    if (auto named = LocaleFromEnvironment([](const char* v) { return std::getenv(v); }))
        return LanguageFromLocale(*named);
    // SDL returns null when it has no locales to offer; English is then the answer.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string name;
        if (locales[0].language) {
            // Only the first preference is used. Language "pt" with country "BR" becomes "pt_BR",
            // the form LanguageFromLocale expects.
            name = locales[0].language;
            if (locales[0].country) name += std::string("_") + locales[0].country;
        }
        // The caller owns SDL's array, and its strings go with it, so the name is copied out
        // before this call.
        SDL_free(locales);
        if (!name.empty()) return LanguageFromLocale(name);
    }
    return LANG_ENG;
}

}  // namespace Framework
