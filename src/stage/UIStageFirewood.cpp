// The four firewood slots: regeneration, throws, the item and rain
// adjustments of the regeneration time, the ready marker and the panel.
#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Animator.h"
#include "platform/media/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "stage/StageView.h"
#include "stage/UIStage.h"
#include "ui/LocalizationMgr.h"

namespace Framework::UI {

using namespace DEFINE;

using namespace StageView;

// Counts the firewood slots down until they are ready and handles a throw from one of them. A
// slot's _isRegen tells the two states apart: it is set here when the countdown ends and cleared
// by PutFirewood, which starts a new countdown from the slot's adjusted time.
// UpdateFirewoodRegenTimeByItem works out that adjusted time from the placed items and the rain; a
// change does not touch the seconds left in a running countdown. A throw also adds burning time
// and can raise the fire's grade, so it shares the grade and the happy point timer with the
// burning code.
void UIStage::UpdateRegenFirewood() {
    const float dt = platform::Time::smoothDeltaTime();
    for (stFireWood& wood : _arrFireWood) {
        if (wood._isRegen) continue;
        wood._regenRemainTime -= dt;
        if (wood._regenRemainTime <= 0) {
            PlayClickSound(SOUND_EFF_FIREWOOD_REGEN);
            wood._regenRemainTime = 0;
            SetLabel(wood._txtRegenTime, "0");
            Show(wood._objFireWood, true);
            Show(wood._imgFireWood, false);
            Show(wood._objRegneFire, true);
            wood._isRegen = true;
            Show(_imgDot, true);
        } else {
            SetLabel(wood._txtRegenTime, std::to_string(StageRules::RegenLabel(wood._regenRemainTime)));
            SetAlpha(wood._imgFireWood, StageRules::RegenProgress(
                                            StageRules::EffectiveRegenTime(wood._regenTime, wood._adjustRegenTime),
                                            wood._regenRemainTime));
        }
    }
}

// A slot number outside the range is ignored. When the fire is out the player gets a message
// instead, and the slot's wood is not used up.
void UIStage::PutFirewood(int nIDX) {
    if (nIDX < 0 || nIDX >= FIREWOOD_NUM) return;
    if (_fireOff) {
        PlayClickSound(SOUND_EFF_POPUP);
        OpenConfirmBox(self<UIBase>(), LocalizationMgr::Instance().GetStringByStringTable(STRING_31));
        return;
    }
    GameMgr& game = GameMgr::Instance();
    stFireWood& wood = _arrFireWood[nIDX];
    PlayClickSound(SOUND_EFF_FIREWOOD);
    // Set before UpdateFireStep runs below, so that it does not replace the throw's animation. A
    // second throw restarts the time instead of adding to it.
    _putFirewood = true;
    _putFirewoodTime = COMMON_DEFINE::FIREWOOD_FIRE_TIME;

    wood._isRegen = false;
    wood._regenRemainTime = static_cast<float>(StageRules::EffectiveRegenTime(wood._regenTime, wood._adjustRegenTime));
    SetAlpha(wood._imgFireWood, 0);
    Show(wood._imgFireWood, true);
    Show(wood._objRegneFire, false);
    SetLabel(wood._txtRegenTime, std::to_string(StageRules::RegenLabel(wood._regenRemainTime)));

    // Added before the grade is tested, because RaisesGrade has to see the new total.
    game.SetRemainFireTime(game.RemainFireTime() + static_cast<float>(wood._increaseFireTime));
    SetLabel(_txtSecond, StageRules::FillPlaceholders(SecondsFormat(), {std::to_string(wood._increaseFireTime)}));
    game.SaveFireTime();

    if (StageRules::RaisesGrade(_currFireStep, game.RemainFireTime(), Limits())) {
        // One throw lifts the fire by one grade at most, however much time it adds: from 2 it
        // reaches 3, not 4.
        _currFireStep += 1;
        game.SetFireStep(static_cast<int>(_currFireStep));
        game.SaveFireStep();
        // A timer that already runs is left alone, so moving between two happy point grades does
        // not cost the player the time waited.
        if (StageRules::IsHappyGrade(_currFireStep) && !_startLevel5) {
            _startLevel5 = true;
            _startLevel5Time = static_cast<float>(platform::Time::time());
        }
    }
    if (_fireAnimator && !wood._fireAnimation.empty()) _fireAnimator->Play(wood._fireAnimation);
    CheckExistFirewood();
    // Needed even though the animation and effect are held back now: the ambient loop follows the
    // new grade at once.
    UpdateFireStep();
}

// Starts from zero on each call, so repeated calls do not count an item twice. Two items that give
// a slot 10 and 15 make 25 percent. It has to run after the items, the rain or the umbrella have
// changed.
void UIStage::UpdateFirewoodRegenTimeByItem() {
    _regenDecreasePercentage.fill(0);
    for (const auto& [slot, item] : _dicItem)
        for (int k = 0; k < FIREWOOD_NUM; ++k) _regenDecreasePercentage[k] += item._value2[k];
    const bool rain = RainUnprotected();
    for (int k = 0; k < FIREWOOD_NUM; ++k) {
        // Items can add up to more than the whole, such as 60 and 50 making 110. The sum is logged
        // with the slot counted from 1 and is still passed on to AdjustedRegenTime as it is.
        if (_regenDecreasePercentage[k] > 100)
            platform::Log::Warning("Firewood slot " + std::to_string(k + 1) + " shortened by " +
                                   std::to_string(_regenDecreasePercentage[k]) + " % : over 100, not applied");
        stFireWood& wood = _arrFireWood[k];
        wood._adjustRegenTime = StageRules::AdjustedRegenTime(wood._regenTime, _regenDecreasePercentage[k], rain);
    }
}

void UIStage::CheckExistFirewood() {
    if (!_imgDot) return;
    bool any = false;
    for (const stFireWood& wood : _arrFireWood) any = any || wood._isRegen;
    _imgDot->object().SetActive(any);
}

void UIStage::OnBtnClickFirewood() {
    // A closing sequence waits a frame before it hides the panel. If it were left running, a quick
    // second tap would open the panel and the old sequence would hide it again.
    if (_firewoodOpenSeq) StopSequence(_firewoodOpenSeq);
    // Read before the sequence flips the flag, so the opening sound belongs to opening only.
    if (!_openFirewood) PlayClickSound(SOUND_EFF_FIREWOOD_OPEN);
    PlayClickSound(SOUND_EFF_BTN);
    _firewoodOpenSeq = StartSequence(FirewoodOpen());
}

platform::Sequence UIStage::FirewoodOpen() {
    if (_openFirewood) {
        // Flipped before the wait, so a tap during that frame already counts as a request to open.
        _openFirewood = false;
        co_await platform::NextFrame();
        if (_objFirewood) _objFirewood->SetActive(false);
        co_return;
    }
    _openFirewood = true;
    if (!_objFirewood) co_return;
    _objFirewood->SetActive(true);
    platform::Vec3& scale = _objFirewood->transform().localScale;
    // Scale is a reference, so this writes straight into the panel's transform; its own z is kept.
    scale = {1, 1, scale.z};
    if (auto move = _objFirewood->GetComponent<platform::TweenPosition>()) move->PlayForward();
    if (auto fade = _objFirewood->GetComponent<platform::TweenAlpha>()) fade->PlayForward();
}

}  // namespace Framework::UI
