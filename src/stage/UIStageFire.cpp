// The stage's frame: burning, the fire's grades, going out, relighting,
// happy points, the gauges and the fire's picture, effect and ambient loop.
#include "app/ResourceMgr.h"
#include "game/GameMgr.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioDevice.h"
#include "platform/resources/Assets.h"
#include "platform/ui/Label.h"
#include "popups/UIPopupGameEnd.h"
#include "sound/SoundMgr.h"
#include "table/TableHelper.h"
#include "stage/UIStage.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

using namespace DEFINE;

using StageRules::FillPlaceholders;

// Drives the stage once per frame: input and firewood come first, then the placed items, then the
// fire, whose remaining time shrinks and is turned into a grade by CheckFireStep. The grade in
// _currFireStep is the centre of the state: it picks the animation, the effect and the ambient
// loop, and UpdateFireStep is where a new grade becomes visible. While _putFirewood is set, that
// method leaves animation and effect alone and changes only the sound. Once _fireOff is set the
// burning stops, and RelightFire is what starts it again. The stage's popups are opened through
// OpenPopup, which can come back empty.
void UIStage::OnUpdate() {
    if (platform::Input::GetKeyDown(platform::Key::Back)) UIBase::OnUpdate();
    CheckPhoneInput();
    CheckWheelZoom();
    UpdateRegenFirewood();
    UpdateItemTime();
    UpdateGameData();
    FollowRainSoundOption();
    UpdateSaveNotice();
    // A quit question closed without an answer (by whatever closed it) lets
    // the back key ask again.
    if (_openExit && !QuitQuestionStillOpen()) _openExit = false;
    if (platform::Input::GetKey(platform::Key::Back) && !_openExit) OpenQuitQuestion();
}

bool UIStage::RainUnprotected() const { return _currWeather == WEATHER_RAIN && !_umbrellaBuff; }

// The total time runs on while the fire is out; the play time and the remaining time move only
// while it burns. That is why the time data is saved on each call, outside the test.
void UIStage::UpdateGameData() {
    GameMgr& game = GameMgr::Instance();
    const float dt = platform::Time::smoothDeltaTime();
    game.SetTotalGameTime(game.TotalGameTime() + dt);
    if (!_fireOff) {
        game.SetPlayTime(game.PlayTime() + dt);
        // The factor scales how fast the fire burns: with a factor of 2, a frame of 0.02 seconds
        // would take 0.04 seconds of fire time, while the play time still grows by 0.02.
        const float factor = StageRules::BurnFactor(_currWeather == WEATHER_RAIN, _umbrellaBuff);
        if (factor != 1.0f) {
            game.SetRemainFireTime(game.RemainFireTime() + dt * -factor);
        } else {
            game.SetRemainFireTime(game.RemainFireTime() - dt);
        }
        // Must follow the subtraction, so that the grade is judged by what is left after this
        // frame.
        CheckFireStep();
    }
    UpdatePutFirewoodTime();
    game.SaveTimeData();
    CheckHappyPoint();

    const std::string seconds = SecondsFormat();
    if (_txtFirePlayTime) _txtFirePlayTime->SetText(StageRules::ClockText(game.PlayTime(), seconds));
    if (_txtFireRemainTime) _txtFireRemainTime->SetText(StageRules::ClockText(game.RemainFireTime(), seconds));
    if (_txtHappyPoint) _txtHappyPoint->SetText(std::to_string(game.HappyPoint()));
}

void UIStage::UpdatePutFirewoodTime() {
    if (!_putFirewood) return;
    _putFirewoodTime -= platform::Time::smoothDeltaTime();
    if (_putFirewoodTime <= 0) {
        _putFirewoodTime = 0;
        // Cleared before UpdateFireStep, which would otherwise skip the animation and effect again
        // and leave the fire in its throw animation.
        _putFirewood = false;
        UpdateFireStep();
    }
}

// Compares the present grade with the one the remaining time still supports, and does nothing
// unless they differ. Saving, the game end popup and the new picture therefore happen once per
// change and not on each frame. Grade 0 returns at once, so a fire that is out is not announced
// again.
void UIStage::CheckFireStep() {
    if (_currFireStep == 0) return;
    GameMgr& game = GameMgr::Instance();
    const uint32_t lowered = StageRules::GradeAfterCheck(_currFireStep, game.RemainFireTime(), Limits());
    if (lowered == _currFireStep) return;
    _currFireStep = lowered;
    game.SetFireStep(static_cast<int>(_currFireStep));
    game.SaveFireStep();

    if (_currFireStep == 0 && game.RemainFireTime() <= 0 && !_fireOff) {
        // The last frame usually overshoots: 0.01 seconds left and a frame of 0.03 give -0.02.
        // Setting zero keeps a negative time out of the label and the saved data.
        game.SetRemainFireTime(0);
        _fireOff = true;
        PlayClickSound(SOUND_EFF_POPUP_NOTY);
        OpenGameEnd(BurnTimeText(game.PlayTime(), STRING_24, STRING_25, STRING_26) + "\n" +
                    BurnTimeText(game.PrevGameTime(), STRING_27, STRING_28, STRING_29));
    }
    // Falling below the happy point grades throws away the waiting time gathered so far;
    // PutFirewood starts the wait anew when the fire climbs back.
    if (!StageRules::IsHappyGrade(_currFireStep)) {
        _startLevel5 = false;
        _startLevel5Time = 0;
    }
    UpdateFireStep();
}

// The form from SplitTime picks the text row and how many numbers go into it. Parts of 1, 2 and 5
// in form 2 are passed as hours, minutes and seconds; form 1 passes just minutes and seconds. Each
// row's placeholders must follow that order.
std::string UIStage::BurnTimeText(double seconds, int hourRow, int minuteRow, int secondRow) const {
    const StageRules::TimeParts t = StageRules::SplitTime(seconds);
    const LocalizationMgr& texts = LocalizationMgr::Instance();
    switch (t.form) {
        case 2:
            return FillPlaceholders(texts.GetStringByStringTable(hourRow),
                                    {std::to_string(t.hours), std::to_string(t.minutes), std::to_string(t.seconds)});
        case 1:
            return FillPlaceholders(texts.GetStringByStringTable(minuteRow),
                                    {std::to_string(t.minutes), std::to_string(t.seconds)});
        default:
            return FillPlaceholders(texts.GetStringByStringTable(secondRow), {std::to_string(t.seconds)});
    }
}

std::string UIStage::SecondsFormat() const {
    std::string format = LocalizationMgr::Instance().FindStringByStringTable(STRING_SECONDS);
    // Without a text row the built-in format keeps the clocks and the throw's label readable.
    return format.empty() ? std::string("{0}sec") : format;
}

void UIStage::OpenGameEnd(const std::string& message, bool asked) {
    Ref<UIBase> popup = OpenPopup("UIPopupGameEnd", self<UIBase>());
    auto gameEnd = popup.As<UIPopupGameEnd>();
    if (!gameEnd) return;
    gameEnd->SetMessage(message);
    // A popup that the player did not ask for ignores touches for a moment, since a tap may
    // already be on its way to the stage beneath.
    if (!asked) gameEnd->HoldTouchesBriefly();
}

void UIStage::RelightFire() {
    GameMgr& game = GameMgr::Instance();
    _fireOff = false;
    _currFireStep = FIRE_GRADE_4;
    game.SetPlayDone(true);
    game.SetFireStep(static_cast<int>(_currFireStep));
    // The time is replaced, not added to: whatever was left, the fire now has exactly the limit of
    // grade 4.
    game.SetRemainFireTime(Limits()[_currFireStep]);
    // A relit fire burns below the happy point grades, also when a fire
    // element was used on a fire that burned higher.
    _startLevel5 = false;
    _startLevel5Time = 0;
    game.SaveData();
    UpdateFireStep();
}

// Sets and saves only the grade and its time. Unlike RelightFire it leaves _fireOff, the happy
// point timer and the picture as they are.
void UIStage::ResetFireStep() {
    GameMgr& game = GameMgr::Instance();
    game.SetFireStep(FIRE_GRADE_4);
    _currFireStep = FIRE_GRADE_4;
    game.SetRemainFireTime(Limits()[_currFireStep]);
    game.SaveData();
}

void UIStage::CheckHappyPoint() {
    if (!_startLevel5) return;
    const double now = platform::Time::time();
    if (!StageRules::HappyPointDue(now, _startLevel5Time)) return;
    GameMgr& game = GameMgr::Instance();
    game.AddHappyPoint(1);
    game.SaveHappyPoint();
    // The next wait counts from now, not from the moment the point fell due, so a long frame earns
    // one point and the excess is dropped.
    _startLevel5Time = static_cast<float>(now);
}

// Shows the current grade. During a throw only the sound follows at once; UpdatePutFirewoodTime
// calls this again when the throw is over, and then the picture catches up.
void UIStage::UpdateFireStep() {
    if (!_putFirewood) {
        if (_fireAnimator && !_arrFireAnimName[_currFireStep].empty())
            _fireAnimator->CrossFadeNormalized(_arrFireAnimName[_currFireStep], 0.3f);
        // The old effect is stopped before its handle is dropped; otherwise nothing here could
        // stop a looping one later. A grade without an effect row ends with no handle.
        if (_fireFXElement) EffectMgr::Instance().StopEffect(_fireFXElement, false);
        _fireFXElement.reset();
        if (const Table::FxTable* fx = _fireFX[_currFireStep]) {
            _fireFXElement = EffectMgr::Instance().PlayEffect(
                fx->m_szFxPath, _objFireFXPos ? _objFireFXPos->transformRef() : Ref<Transform>(), {0, 0, 0},
                {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, EFFECT_TYPE_FIX, fx->m_dwLoop == 1);
        }
    }
    PlayEnvSound();
}

namespace {
// The ambient loops by fire category: out, low, high.
const char* const kEnvClips[] = {"Sounds/SoundEffects/Nature_Normal", "Sounds/SoundEffects/Bonfire_Small",
                                 "Sounds/SoundEffects/Bonfire_Big"};
}  // namespace

// Asks for the clips to be decoded before they are needed. Clips that fail to load and missing
// table rows are passed over, so one gap does not hold up the rest.
void UIStage::DecodeSoundsAhead() {
    platform::AudioDevice& device = platform::AudioDevice::Main();
    auto ahead = [&device](const std::string& path) {
        if (auto clip = platform::Assets::Main().LoadClip(path)) device.DecodeAhead(clip);
    };
    // In the order the stage's entry plays them.
    ahead("Sounds/SoundEffects/Intro");
    for (const char* path : kEnvClips) ahead(path);
    ahead("Sounds/SoundEffects/UI_Entrance");
    if (const Table::StageTable* stage = Table::TableHelper::GetStageTable(GameMgr::Instance().CurrentStage()))
        for (uint32_t index : stage->m_dwSound)
            if (const Table::SoundTable* music = Table::TableHelper::GetSoundTable(static_cast<int>(index))) ahead(music->m_szSoundPath);
}

void UIStage::PlayEnvSound() {
    // Grade 0 is category 0, grades 1 and 2 are category 1, and higher ones are category 2. A drop
    // from 2 to 1 thus keeps the loop playing, while a drop from 3 to 2 changes it.
    const int category = _currFireStep == 0 ? 0 : (_currFireStep <= 2 ? 1 : 2);
    if (_envSoundStep == category) return;
    // -1 means that no loop has been chosen yet, so there is none to stop.
    const bool first = _envSoundStep == -1;
    auto clip = ResourceMgr::Instance().GetAudioClip(kEnvClips[category]);
    // Noted before the clip is tested, so a clip that is missing is not requested again until the
    // category changes.
    _envSoundStep = category;
    if (!clip) return;
    if (!first) SoundMgr::Instance().StopEnvSound();
    SoundMgr::Instance().EnvSoundPlay(clip, false);
    FollowMusicOption();
}

// Opens the game end popup for a fire that is already out. It waits two seconds and then for the
// view to become active, testing _objView each time because it may go away during the wait.
platform::Sequence UIStage::CheckStartFireOff() {
    if (!_objView || !_fireOff) co_return;
    co_await platform::WaitSeconds(2.0f);
    while (_objView && !_objView->activeSelf()) co_await platform::NextFrame();
    PlayClickSound(SOUND_EFF_POPUP_NOTY);
    OpenGameEnd("");
}

// The parent can be another UI, as with the quit question, but the call UI is this stage in each
// case. Callers must test the result, which is empty when the popup could not be added.
Ref<UIBase> UIStage::OpenPopup(const std::string& name, const Ref<UIBase>& parent) {
    Ref<UIPopupBase> popup = UIMgr::Instance().AddUIPopup(name);
    if (!popup) return {};
    popup->SetParentUI(parent);
    popup->SetCallUI(self<UIBase>());
    return popup;
}

}  // namespace Framework::UI
