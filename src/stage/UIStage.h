#pragma once
// The campfire stage: the gameplay screen of the stage scene. It owns the
// whole simulation (fire, firewood, items, buffs, weather) and its view (the
// skin under "Skin", gauges, slots, effects and sounds). The rules themselves
// are plain functions in StageRules.h; this class holds the state, applies
// the rules each frame and shows their results.
//
// One source file per concern: UIStage.cpp (building and tearing down),
// UIStageFire.cpp (the frame, the fire, happy points), UIStageFirewood.cpp,
// UIStageItems.cpp (items, slots, buffs), UIStageWeather.cpp,
// UIStageTouch.cpp (touches and zoom), UIStageMessages.cpp (popup answers
// and menus), UIStagePhotos.cpp, StageAutomation.cpp (headless commands and
// the state dump).
#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "effect/EffectMgr.h"
#include "game/Define.h"
#include "game/OrderedMap.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/services/Share.h"
#include "stage/StageRules.h"
#include "table/TableRows.h"
#include "ui/UIBase.h"
#include "ui/UIPopupBase.h"

namespace platform {
class Animator;
class Animation;
class AudioClip;
class Texture;
}  // namespace platform

namespace Framework::UI {

class PhotoBurnFx;

class UIStage : public UIBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIStage";

    UIStage();

    // ---- screen (UIStage.cpp) ----
    bool Initialize(const std::string& path, const Ref<Transform>& refParent) override;
    void Terminate() override;
    bool OnEnter() override;
    void OnLeave() override;
    void OnUpdate() override;
    bool RegisterControls() override;
    void ReceiveMessage(int nMessage, const std::string& szCallUID, int nValue) override;
    std::string UIID() const override { return kFullTypeName; }
    // Escape over the welcome panel or the picked photo closes it as its own
    // button does (the photo is discarded).
    std::vector<std::string> CloseButtons() const override { return {"btn_tutorial_close", "btn_gallery_reset"}; }
    int LASTDEPTH() override { return ++_lastDepth; }
    void SetLASTDEPTH(int value) override { _lastDepth = value; }

    void InitData();
    bool InitStage();
    void InitControls();
    void InitAnimation();
    void InitEnvironment();
    platform::Sequence DoAfterIntro();

    // ---- fire and happy points (UIStageFire.cpp) ----
    void UpdateGameData();
    void CheckFireStep();
    void UpdateFireStep();
    void UpdatePutFirewoodTime();
    void CheckHappyPoint();
    void PlayEnvSound();
    platform::Sequence CheckStartFireOff();
    void ResetFireStep();
    // Lights the fire again at grade index 3 (fire element, rewarded ad).
    void RelightFire();

    // ---- firewood (UIStageFirewood.cpp) ----
    void UpdateRegenFirewood();
    void PutFirewood(int nIDX);
    void UpdateFirewoodRegenTimeByItem();
    void CheckExistFirewood();
    void OnBtnClickFirewood();
    platform::Sequence FirewoodOpen();

    // ---- items, slots, buffs (UIStageItems.cpp) ----
    void MakeItem(const Table::ItemTable* row, float remainTime, bool bAddGameData);
    void PlayItemFX(const Table::ItemTable* row);
    void RemoveItem(uint32_t nValue);
    const DEFINE::stItem* GetItem(int slot) const;
    bool ExistItem(int slot) const { return GetItem(slot) != nullptr; }
    void UpdateItemTime();
    void OnSlotPosClick(int nIDX);
    void OnSlotItemDelClick(int nIDX) { OnClickItemSlot(static_cast<uint32_t>(nIDX)); }
    void OnClickItemSlot(uint32_t slotIDX);
    void SetShopComponent(bool isOpen);
    void AddBuffItem(DEFINE::eBuffType type);
    void RemoveBuffItem(DEFINE::eBuffType type);
    bool ExistBuff(DEFINE::eBuffType type) const;
    void ResetBuff();

    // ---- weather (UIStageWeather.cpp) ----
    platform::Sequence UpdateEnvironment();
    void CheckEnvironment();
    void FollowRainSoundOption();
    void OnBtnClickUmbrella();

    // ---- touches and the view (UIStageTouch.cpp) ----
    void CheckInput() { CheckPhoneInput(); }
    void CheckPhoneInput();
    // The desktop's mouse wheel: a zoom step per notch.
    void CheckWheelZoom();
    void CheckEditorInput();
    void CheckSkinBoundingBoxByScale();
    // Sets the zoom and places the skin for it.
    void ApplyZoom(float zoom);
    void ResetSkinPosition();
    void CheckSkinBoundingBox();
    // The tap test at _downMousePos: throws a full slot, buzzes at an empty one.
    // Whether the tap was on a firewood slot (full or not).
    bool TapFirewood();
    // A tap on the fire that is out brings back the way to relight it.
    void TapOutFire();

    // ---- messages and menus (UIStageMessages.cpp) ----
    void OpenShop(bool bAllShow, int nSlotIndex);
    void OnBtnClickStore() { OpenShop(true, 0); }
    platform::Sequence GotoShop();
    platform::Sequence BuyItemResultMessageBox(int nMessageType);
    platform::Sequence ADResultMessageBox();
    platform::Sequence ADStopResultMessageBox();
    void OnBtnClickMenu();
    void OnBtnClickSetting();
    void OnBtnClickView();
    void OpenQuitQuestion();
    // The quit question asked last is still on the popup stack.
    bool QuitQuestionStillOpen() const;
    void ApplicationReStart();

    // ---- photos (UIStagePhotos.cpp) ----
    void OnBtnClickScreenshot();
    platform::Sequence TakeScreenshotAndSave();
    void ScreenShotCallBack(bool success, const std::string& path);
    void SNSShareResultCallback(platform::ShareResult result, const std::string& shareTarget);
    void OnBtnClickCamera();
    void GetImageFromGallery(int maxSize);
    void GetImageFromGalleryHandler(const std::string& szImagePath);
    // The centre square of the source, pixel for pixel; none without a source.
    static std::shared_ptr<platform::Texture> ResampleAndCrop(const std::shared_ptr<platform::Texture>& texSource);
    // The saved picture's name for a local time: plain numbers, no zero padding.
    static std::string ScreenShotFileName(const std::tm& local);
    static constexpr const char* kPhotoAlbum = "Vosket";
    void OnBtnClickGallery();
    platform::Sequence PhotoBurnning();
    void OnBtnClickGalleryReset();
    // A short note over the bottom of the screen for a few seconds (where a
    // screenshot went, how to pick a picture here).
    void ShowNote(const std::string& text);
    // A notice that stays while progress cannot be written to the disk, and
    // goes once a write succeeds again.
    void UpdateSaveNotice();
    // Asks for the sounds of the stage's entry to be decoded ahead of it,
    // where the platform has time to spare for that (the logo).
    static void DecodeSoundsAhead();
    std::shared_ptr<platform::Texture> GetTexture(const std::string& szTexName) const;

    // ---- read access (automation, tests) ----
    uint32_t CurrFireStep() const { return _currFireStep; }
    bool FireOff() const { return _fireOff; }
    DEFINE::eWeather CurrWeather() const { return _currWeather; }
    bool UmbrellaBuffOn() const { return _umbrellaBuff; }
    float ZoomScale() const { return _zoomScale; }
    bool HappyClockOn() const { return _startLevel5; }
    const std::array<DEFINE::stFireWood, DEFINE::FIREWOOD_NUM>& Firewood() const { return _arrFireWood; }
    // In the order they were placed.
    const OrderedMap<uint32_t, DEFINE::stItem>& PlacedItems() const { return _dicItem; }
    bool ShopOpen() const { return _shopOpen; }
    bool FirewoodPanelOpen() const { return _openFirewood; }

private:
    // The remaining fire time at each grade's upper boundary.
    StageRules::GradeLimits Limits() const;
    // Rain falls on an unprotected fire.
    bool RainUnprotected() const;
    float _rainVolume = -1;  // volume last given to the rain's sources
    void ShowUmbrellaBuff(bool on);
    DEFINE::ObjectRef _objFirePit;  // the skin's stone ring: where a tap reaches the fire
    // Store view: a spot's "+" marker and caption show only while nothing
    // stands there; its remove tag and item name show or hide together.
    void ShowSlotMarker(uint32_t slot);
    void ShowSlotTag(uint32_t slot, bool on);
    // The picture of img becomes the whole of tex, keeping its border.
    static void SetIcon(const DEFINE::ImageRef& img, const std::shared_ptr<platform::Texture>& tex);
    // Opens the named popup with the stage as parent and caller.
    Ref<UIBase> OpenPopup(const std::string& name, const Ref<UIBase>& parent);
    // A confirm-type message box with the stage's usual confirm caption.
    Ref<UIPopupBase> OpenConfirmBox(const Ref<UIBase>& parent, const std::string& message);
    // A confirm box with a result (a purchase, an advertisement, a share)
    // that opens a moment after what the player did: it holds touches briefly.
    void OpenResultBox(const std::string& message);
    // asked: the player tapped the out fire; otherwise the fire went out (or
    // was out at the start) and the popup holds touches briefly.
    void OpenGameEnd(const std::string& message, bool asked = false);
    std::string BurnTimeText(double seconds, int hourRow, int minuteRow, int secondRow) const;
    // "{0}sec" in the player's language: the seconds of the gauges and of the
    // firewood's gain.
    std::string SecondsFormat() const;
    void PlayBGM(const std::shared_ptr<platform::AudioClip>& clip);
    // The music and the ambient loop at the volume the music switch asks.
    void FollowMusicOption();

    platform::Vec2 _currMousePos, _downMousePos;
    platform::Vec2 _currRMousePos, _downRMousePos;
    platform::Vec2 _currMousePos2, _downMousePos2;
    float _touchPhaseBeganDist = 0;
    platform::Vec2 _canvasSize;
    Ref<Object> _objParentSkin;
    Ref<Transform> _skinTransform;
    platform::Vec3 _backSkinInitScale;
    float _zoomScale = 1;
    std::array<DEFINE::stFireWood, DEFINE::FIREWOOD_NUM> _arrFireWood{};
    float _putFirewoodTime = 0;
    bool _putFirewood = false;
    DEFINE::ButtonRef _btnFirewood;
    DEFINE::ImageRef _imgDot;
    Ref<Object> _objFirewood;
    bool _openFirewood = false;
    std::array<uint32_t, DEFINE::FIREWOOD_NUM> _regenDecreasePercentage{};
    DEFINE::LabelRef _txtSecond;
    Ref<platform::Animator> _fireAnimator;
    std::array<std::string, DEFINE::FIRE_GRADE_NUM> _arrFireAnimName{};
    Ref<Object> _objFireFXPos;
    std::string _szFirewoodFX;
    EffectElementPtr _fireFXElement;
    std::array<Ref<Object>, DEFINE::COMMON_DEFINE::MAX_IMTE_SLOT> _itemAttachSlot{};
    std::array<Ref<Object>, DEFINE::COMMON_DEFINE::MAX_IMTE_SLOT> _itemSlotArea{};
    std::array<DEFINE::stSlotInfo, DEFINE::COMMON_DEFINE::MAX_IMTE_SLOT> _itemSlotInfo{};
    OrderedMap<uint32_t, DEFINE::stItem> _dicItem;  // slot -> item, in placing order
    int _currClickSlotIDX = -1;
    const Table::StageTable* _stageTable = nullptr;
    std::array<const Table::FireTable*, DEFINE::FIRE_GRADE_NUM> _fireTable{};
    std::array<const Table::FxTable*, DEFINE::FIRE_GRADE_NUM> _fireFX{};
    std::array<Ref<Object>, DEFINE::FIRE_GRADE_NUM> _objEnvFXPos{};
    uint32_t _currFireStep = 0;
    bool _fireOff = false;
    DEFINE::LabelRef _txtFirePlayTime, _txtFireRemainTime, _txtHappyPoint;
    DEFINE::eWeather _currWeather = DEFINE::WEATHER_SUN;
    float _startWeatherTime = 0;
    std::array<EffectElementPtr, DEFINE::RAIN_FX_NUM> _rainFXElement{};
    std::array<std::string, DEFINE::RAIN_FX_NUM> _arrRainFXName{};
    bool _startLevel5 = false;
    float _startLevel5Time = 0;
    DEFINE::stBuff _buffData;
    bool _openExit = false;
    Ref<UIPopupBase> _quitBox;
    std::shared_ptr<platform::AudioClip> _audioBGM;
    Ref<Object> _objMenu, _objView;
    Ref<Object> _objUmbrella;
    Ref<Object> _objPhoto;
    DEFINE::ImageRef _imgGallery;
    Ref<platform::Animation> _animPhoto;
    bool _playPhotoBurnning = false;
    float _photoBurnningSpeed = 1;
    Ref<Object> _objGallery;
    DEFINE::ImageRef _imgGalleryOrg;
    Ref<Object> _objGameInfo, _objGameButtons;
    bool _screenShotResult = false;
    std::string _szScreenShotFilePaht;
    // The picture burning away, frame by frame, in a texture of its own.
    std::shared_ptr<PhotoBurnFx> _photoBurnFx;
    Ref<Object> _objTutorial;
    Ref<Object> _objNote;
    Ref<platform::Label> _txtNote;
    Ref<Object> _objSaveNotice;
    bool _saveNoticeShown = false;
    bool _shopOpen = false;
    int _envSoundStep = -1;
    DEFINE::LabelRef _txtGameData;

    // The umbrella buff as the model holds it; buff slot 0 mirrors it.
    bool _umbrellaBuff = false;
    platform::SequenceHandle _firewoodOpenSeq;
};

}  // namespace Framework::UI
