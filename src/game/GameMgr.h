#pragma once
// The player's progress and settings while the game runs, kept in the
// preference store between runs, and the store list built from the tables.
// The stage and the popups change the fields and call the Save operations
// right after each change; the manager never saves on a timer.
#include <map>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/MonoSingleton.h"
#include "game/Define.h"
#include "game/OrderedMap.h"

namespace Framework {

class GameMgr : public MonoSingleton<GameMgr>, public ICommonMgr {
public:
    static constexpr const char* kFullTypeName = "Framework.GameMgr";
    // Happy points stay within plus or minus this: additions and charges
    // stop there, and a stored value beyond it loads clamped.
    static constexpr int kHappyPointLimit = 999999999;
    // A stored time beyond this many seconds (about 31 years) is absurd.
    static constexpr float kStoredSecondsLimit = 1e9f;

    bool Initialize(const Ref<Transform>& refParent) override;
    void Terminate() override;

    void LoadData();
    void InitShopItem();
    void SaveData();
    void ClearData();

    void SaveFireTime();
    void SaveTimeData();
    void SaveFireStep();
    void SaveHappyPoint();
    void SaveLang();
    void SaveOption();
    void SaveItemData();
    void SaveTutorialData();
    void SaveUserExp();
    void SaveQuizData();
    void SaveReview();

    // Placed items (the caller saves with SaveItemData).
    void AddItem(int nItemIDX, int nItemTime);
    void UpdateItem(int nItemIDX, int nItemTime);
    void RemoveItem(int nItemIDX);
    void RemoveAllItem();
    const OrderedMap<int, float>& Items() const { return _dicItem; }

    // Options (the caller saves with SaveOption). An option the map lacks
    // reads as off.
    bool GetOption(int nIDX) const;
    void SetOption(int nIDX, bool value);

    void SetTutorial(const std::string& szKey, bool bDone);
    bool DoTutorial(const std::string& szKey) const;

    int GetStageScore(int nStage) const;
    int GetStageExp(int nStage) const;
    void SetStageScore(int nStage, int nScore);
    void AddStageExp(int nStage, int nValue);
    void SetStageExp(int nStage, int nValue);
    void ClearStageScore() { _dicScore.clear(); }
    void ClearStageExp() { _dicStageExp.clear(); }

    float GetQuizPercentage() const;
    void ClearQuizData();

    const std::set<unsigned>* GetProperty(int nCharacteristic, unsigned nProperty) const;
    const std::set<unsigned>* GetProperty(int nCharacteristic) const;

    const std::vector<DEFINE::stShopItem>& ShopItems() const { return _listShopItem; }
    void ClearShopItems() { _listShopItem.clear(); }

    // The language the user's desktop or device asks for (the locale the
    // environment names, else SDL's preferred locales); English for any
    // language the game does not have.
    static DEFINE::eLanguage DeviceLanguage();
    // The locale the environment names for messages, in the POSIX order:
    // the first entry of LANGUAGE, then LC_ALL, LC_MESSAGES, LANG. Empty,
    // "C" and "POSIX" name none. getenv reads a variable (null when unset).
    static std::optional<std::string> LocaleFromEnvironment(const std::function<const char*(const char*)>& getenv);
    // Maps a locale name such as "pt_BR.UTF-8" or "zh-Hant" to a language slot.
    static DEFINE::eLanguage LanguageFromLocale(const std::string& locale);
    // The language tag of a language slot: "en", "ko", "ja", "zh-Hans",
    // "zh-Hant", "es", "ru", "pt", "th", "vi" (English outside the slots).
    static const char* LanguageTag(DEFINE::eLanguage language);
    // Whether the game has the language a locale names.
    static bool Speaks(const std::string& locale);
    // Tests and automation may pin the device language.
    static void SetDeviceLanguageOverride(std::optional<std::string> locale);

    // Properties.
    int CurrentStage() const { return _currStage; }
    void SetCurrentStage(int v) { _currStage = v; }
    uint32_t UserExp() const { return _userExp; }
    void SetUserExp(uint32_t v) { _userExp = v; }
    int GameSpeed() const { return _gameSpeed; }
    void SetGameSpeed(int v) { _gameSpeed = v; }
    int GamePlayCount() const { return _gamePlayCount; }
    void SetGamePlayCount(int v) { _gamePlayCount = v; }
    int QuizSuccessCount() const { return _quizSuccessCount; }
    void SetQuizSuccessCount(int v) { _quizSuccessCount = v; }
    int QuizTotalCount() const { return _quizTotalCount; }
    void SetQuizTotalCount(int v) { _quizTotalCount = v; }
    bool AutoMode() const { return _autoMode; }
    void SetAutoMode(bool v) { _autoMode = v; }
    bool ShowStageInfo() const { return _showStageInfo; }
    void SetShowStageInfo(bool v) { _showStageInfo = v; }
    bool ShowReview() const { return _showReview; }
    void SetShowReview(bool v) { _showReview = v; }
    bool PlayDone() const { return _playDone; }
    void SetPlayDone(bool v) { _playDone = v; }
    bool PlayTutorial() const { return _playTutorial; }
    void SetPlayTutorial(bool v) { _playTutorial = v; }
    int FireStep() const { return _fireStep; }
    void SetFireStep(int v) { _fireStep = v; }
    // The two running times add a frame's step every frame, so they are
    // kept in double precision (in float a step stops counting near 2^19 s
    // of total play, or at 32768 s with small steps); saved as floats.
    double TotalGameTime() const { return _totalGameTime; }
    void SetTotalGameTime(double v) { _totalGameTime = v; }
    float PrevGameTime() const { return _prevGameTime; }
    void SetPrevGameTime(float v) { _prevGameTime = v; }
    double PlayTime() const { return _playTime; }
    void SetPlayTime(double v) { _playTime = v; }
    float RemainFireTime() const { return _remainFireTime; }
    void SetRemainFireTime(float v) { _remainFireTime = v; }
    int HappyPoint() const { return _happyPoint; }
    void SetHappyPoint(int v) { _happyPoint = v; }
    // Earns (or, negative, charges) happy points, held within
    // kHappyPointLimit; the caller saves with SaveHappyPoint.
    void AddHappyPoint(int64_t nValue);
    DEFINE::eLanguage Language() const { return _language; }
    void SetLanguage(DEFINE::eLanguage v) { _language = v; }

private:
    void LoadItems(const std::string& text);
    void LoadOptions(const std::string& text);
    int ReadInt(const char* key, int def);
    float ReadFloat(const char* key, float def);
    float ReadSeconds(const char* key);
    void WarnRepaired(const std::string& text);
    void RepairStoredValues(int storedLanguage);
    // SaveData's seven keys, in its order.
    void SaveScalars(float prevPlayTime);

    int _currStage = 1;
    uint32_t _userExp = 0;
    int _gameSpeed = 0;
    int _gamePlayCount = 0;
    int _quizSuccessCount = 0;
    int _quizTotalCount = 0;
    bool _autoMode = false;
    bool _showStageInfo = false;
    bool _showReview = false;
    bool _playDone = false;
    bool _playTutorial = false;
    int _fireStep = 0;
    double _totalGameTime = 0;
    float _prevGameTime = 0;
    double _playTime = 0;
    float _remainFireTime = 0;
    int _happyPoint = 0;
    DEFINE::eLanguage _language = DEFINE::LANG_ENG;
    std::vector<DEFINE::stShopItem> _listShopItem;
    OrderedMap<int, float> _dicItem;
    OrderedMap<int, int> _dicScore;
    OrderedMap<int, int> _dicStageExp;
    OrderedMap<std::string, int> _dicTutorial;
    OrderedMap<int, int> _dicOption;
    std::map<int, std::map<unsigned, std::set<unsigned>>> _dicTamletData;
    std::map<int, std::set<unsigned>> _dicTamletTotalData;
    std::vector<int> _listItem;
    bool _loadRepaired = false;  // LoadData met a stored value it had to repair
};

}  // namespace Framework
