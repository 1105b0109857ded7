// Weather: a draw every three minutes of game clock brings rain or sun; the
// umbrella button sells protection against the rain.
#include <algorithm>

#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Text.h"
#include "popups/UIPopupMsgBox.h"
#include "stage/StageView.h"
#include "stage/UIStage.h"
#include "table/TableHelper.h"
#include "ui/LocalizationMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;
using namespace DEFINE;
using namespace StageView;
using Table::TableHelper;

namespace {
// Runs the weather as an endless sequence that draws rain or sun and acts only when the draw
// differs from _currWeather. Rain starts the effects and shows the umbrella button; sun stops
// them, takes the umbrella buff away and hides the button. FollowRainSoundOption keeps the volume
// of the rain in step with the player's sound option, and OnBtnClickUmbrella trades happy points
// for the buff.
constexpr float kWeatherInterval = 180.0f;
constexpr int kRainChance = 33;  // draws 1..33 of 1..100 bring rain
}  // namespace

platform::Sequence UIStage::UpdateEnvironment() {
    _startWeatherTime = static_cast<float>(platform::Time::time());
    for (;;) {
        // The wait comes before the draw, so this loop changes nothing during its first interval.
        co_await platform::WaitSeconds(kWeatherInterval);
        CheckEnvironment();
        co_await platform::NextFrame();
    }
}

void UIStage::CheckEnvironment() {
    const int d = platform::Random::Main().Range(1, 101);
    if (d > kRainChance) {
        if (_currWeather == WEATHER_SUN) return;
        for (EffectElementPtr& fx : _rainFXElement) {
            if (fx) EffectMgr::Instance().StopEffect(fx, false);
            fx.reset();
        }
        _currWeather = WEATHER_SUN;
        RemoveBuffItem(BUFF_UMBRELLA);
        Show(_objUmbrella, false);
        return;
    }
    // A repeated draw changes nothing, so the running effects are not started twice and a bought
    // umbrella lasts through further rainy draws.
    if (_currWeather == WEATHER_RAIN) return;
    for (int k = 0; k < RAIN_FX_NUM; ++k) {
        if (_arrRainFXName[k].empty()) continue;
        const Ref<Object>& anchor = _objEnvFXPos[k];
        _rainFXElement[k] = EffectMgr::Instance().PlayEffect(
            _arrRainFXName[k], anchor ? anchor->transformRef() : Ref<Transform>(), {0, 0, 0}, {0, 0, 0}, {1, 1, 1},
            {0, 0, 0}, EFFECT_TYPE_FIX, true);
    }
    // Must be set before FollowRainSoundOption, which returns at once in any other weather. The -1
    // then matches neither 0 nor 1, so the volume is applied.
    _currWeather = WEATHER_RAIN;
    _rainVolume = -1;  // apply to the new rain's sources
    FollowRainSoundOption();
    Show(_objUmbrella, true);
}

void UIStage::FollowRainSoundOption() {
    // The rain's own sound is an effect sound: the player's switch silences
    // it, also when it is flipped in the options while it rains.
    if (_currWeather != WEATHER_RAIN || !GameMgr::Exists()) return;
    const float volume = GameMgr::Instance().GetOption(OPTION_SOUND_EFF) ? 1.0f : 0.0f;
    // Lets frequent calls return before they walk through the audio sources of the effects.
    if (volume == _rainVolume) return;
    _rainVolume = volume;
    for (const EffectElementPtr& fx : _rainFXElement)
        if (fx && fx->_particleObj)
            for (const auto& src : fx->_particleObj->GetComponentsInChildren<platform::AudioSource>(true))
                src->SetVolume(volume);
}

void UIStage::OnBtnClickUmbrella() {
    const Table::ShopTable* shop = TableHelper::GetShopTable(COMMON_DEFINE::ITEM_UMBRELLA_IDX);
    const Table::ItemTable* item = TableHelper::GetItemTable(COMMON_DEFINE::ITEM_UMBRELLA_IDX);
    if (!shop || !item) {
        Log::Error("Item or Shop Table Is Null : " + std::to_string(COMMON_DEFINE::ITEM_UMBRELLA_IDX));
        return;
    }
    GameMgr& game = GameMgr::Instance();
    // The price is unsigned; capping it first keeps a value above INT32_MAX from turning negative
    // in the cast.
    const int price = static_cast<int>(std::min<uint32_t>(shop->m_dwPriceValue, INT32_MAX));
    if (game.HappyPoint() < 0 || game.HappyPoint() < price) {
        PlayClickSound(SOUND_EFF_POPUP_NOTY);
        const LocalizationMgr& texts = LocalizationMgr::Instance();
        // A name set into a sentence does not break across lines.
        const std::string name = platform::KeepTogether(texts.GetStringByStringTable(item->m_dwNameidx));
        OpenConfirmBox(self<UIBase>(), StageRules::FillPlaceholders(texts.GetStringByStringTable(STRING_39), {name}));
    } else {
        game.AddHappyPoint(-price);
        game.SaveHappyPoint();
        PlayClickSound(SOUND_EFF_ITEM_PURCHASE);
        StartSequence(BuyItemResultMessageBox(UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA));
        AddBuffItem(BUFF_UMBRELLA);
    }
    // Hidden after a refusal as well; CheckEnvironment shows the button again only when the
    // weather next turns to rain.
    Show(_objUmbrella, false);
}

}  // namespace Framework::UI
