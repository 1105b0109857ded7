// The stage screen: construction, control binding, building the stage from
// the tables and the saved state, the entry sequence and the teardown.
#include "stage/UIStage.h"

#include "app/ResourceMgr.h"
#include "effect/EffectMgr.h"
#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/resources/ResourceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectLayout.h"
#include "scene/ClassRegistry.h"
#include "sound/SoundMgr.h"
#include "stage/StageAutomation.h"
#include "stage/StageView.h"
#include "table/TableHelper.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;
using namespace DEFINE;
using Table::TableHelper;
using StageView::Show;

namespace {
// Control names count from 1 while the arrays count from 0: Numbered("img_wood_", 3) gives
// "img_wood_3", whose control is kept at index 2.
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

// The UI manager asks for the stage screen by name when it starts.
void RegisterStageScreenStub() {
    // UIID() returns the same kFullTypeName string, so the registered name and the id a screen
    // reports stay equal as long as both use that constant.
    ClassRegistry::Main().Register<UIStage>(UIStage::kFullTypeName);
    RegisterStageAutomation();
}

// Puts the buff, firewood and slot records into their Init state before a control is bound.
// RegisterControls runs Init on them again just before it fills in the controls, so binding a
// second time starts from the same state.
UIStage::UIStage() {
    _buffData.Init();
    for (stFireWood& wood : _arrFireWood) wood.Init();
    for (stSlotInfo& slot : _itemSlotInfo) slot.Init();
}

bool UIStage::Initialize(const std::string& path, const Ref<Transform>& refParent) {
    // The base class also takes the calls with an empty path or no parent. The bare canvas below
    // is only for a real path and parent whose template cannot be found.
    if (path.empty() || !refParent || platform::ResourceStore::Main().Resolve(path, {".xml"}))
        return UIBase::Initialize(path, refParent);
    // Without its template the stage still runs its simulation on a bare
    // canvas, so a broken install stays playable enough to report itself.
    Log::Error("LoadUI - (" + path + ") load fail!!");
    // Starts from an empty control list and depth 0, then builds the smallest tree the rest of the
    // class can work with. The null tests in RegisterControls and InitStage let that tree through
    // even though the named controls are absent.
    _dicControlList.clear();
    _lastDepth = 0;
    _objRoot = Object::Create("UIStage", refParent);
    Ref<Object> canvas = Object::Create("Canvas", _objRoot->transformRef());
    canvas->transform().isRect = true;
    // InitStage looks for this component under _objRoot to measure _canvasSize.
    canvas->AddComponent<platform::Canvas>();
    InitUIControls(_objRoot);
    return true;
}

bool UIStage::OnEnter() {
    if (!UIBase::OnEnter()) return false;
    // Must come before InitStage, which places the saved items again: clearing _dicItem afterwards
    // would lose them.
    InitData();
    InitStage();  // a table error is logged; the screen stays entered
    // InitStage can return early on a table error, before it reaches PlayBGM, so the music switch
    // is applied here as well.
    FollowMusicOption();
    return true;
}

void UIStage::OnLeave() { UnRegisterControls(); }

void UIStage::Terminate() {
    UIBase::Terminate();
    // DoAfterIntro and the weather and fire sequences work on this object's members, so they are
    // stopped before the effect handles are dropped below.
    StopAllSequences();
    // Managers are asked for with Exists first, because the teardown may run when one of them is
    // already gone. The handles further down are released either way.
    if (UIMgr::Exists()) UIMgr::Instance().CloseAllPopup();
    if (EffectMgr::Exists()) EffectMgr::Instance().ReleaseAll();
    _fireFXElement.reset();
    for (EffectElementPtr& fx : _rainFXElement) fx.reset();
}

// Clears what InitStage builds up again. The animation names need it because InitAnimation writes
// a name only for rows it finds, so an old name would otherwise survive a missing row.
void UIStage::InitData() {
    _dicItem.clear();
    _arrFireAnimName = {};
    _fireFXElement.reset();
}

// Binds the template's controls by name and puts each into its starting look. A control that is
// not found stays null and its setup is passed over, so a reduced template still binds. The
// controls that InitControls looks up are bound later, once the skin is loaded.
bool UIStage::RegisterControls() {
    _buffData.Init();
    _objParentSkin = FindControl("Skin");
    _objFirewood = FindControl("obj_firewood");
    if (_objFirewood) _objFirewood->SetActive(false);

    for (int n = 1; n <= FIREWOOD_NUM; ++n) {
        stFireWood& wood = _arrFireWood[n - 1];
        wood.Init();
        wood._objFireWood = FindControl(Numbered("firewood_", n));
        if (wood._objFireWood) wood._objFireWood->SetActive(true);
        wood._imgFireWood = FindControl<platform::Image>(Numbered("img_wood_", n));
        if (wood._imgFireWood) {
            wood._imgFireWood->object().SetActive(true);
            // Alpha 0 stands for a countdown that has only begun, in line with RegenProgress,
            // where the alpha is the share already done.
            wood._imgFireWood->color.a = 0;
        }
        wood._objRegneFire = FindControl(Numbered("glow_", n));
        if (wood._objRegneFire) wood._objRegneFire->SetActive(false);
        wood._txtRegenTime = FindControl<platform::Label>(Numbered("txt_regentime_", n));
        if (wood._txtRegenTime) {
            wood._txtRegenTime->SetText("0");
            wood._txtRegenTime->object().SetActive(true);
        }
    }

    for (int n = 1; n <= COMMON_DEFINE::MAX_IMTE_SLOT; ++n) {
        stSlotInfo& slot = _itemSlotInfo[n - 1];
        slot.Init();
        slot._objSlot = FindControl(Numbered("slot_info_", n));
        if (slot._objSlot) slot._objSlot->SetActive(false);
        slot._btnSlotPos = FindControl<platform::Button>(Numbered("btn_slot_pos_", n));
        // n is captured by value, so each handler keeps its own number. The handlers receive the
        // number counted from 1, not the array index n - 1.
        if (slot._btnSlotPos) slot._btnSlotPos->onClick.AddListener([this, n] { OnSlotPosClick(n); });
        slot._btnItemDel = FindControl<platform::Button>(Numbered("btn_slot_del_", n));
        if (slot._btnItemDel) slot._btnItemDel->onClick.AddListener([this, n] { OnSlotItemDelClick(n); });
        slot._txtItemName = FindControl<platform::Label>(Numbered("txt_slot_name_", n));
        if (slot._txtItemName) slot._txtItemName->SetText("");
    }

    for (int n = 1; n <= COMMON_DEFINE::BUFF_SLOT_NUM; ++n) {
        _buffData._objSlot[n - 1] = FindControl(Numbered("buff_", n));
        if (_buffData._objSlot[n - 1]) _buffData._objSlot[n - 1]->SetActive(false);
        _buffData._imgBuff[n - 1] = FindControl<platform::Image>(Numbered("img_buff_", n));
    }
    // Cleared together with the buff slots, since slot 0 mirrors this flag and the two must agree.
    _umbrellaBuff = false;

    _objGameInfo = FindControl("gage");
    _objGameButtons = FindControl("button");
    _objView = FindControl("btn_view");
    ButtonAddListner("btn_view", [this] { OnBtnClickView(); });
    ButtonAddListner("btn_settings", [this] { OnBtnClickSetting(); });
    ButtonAddListner("btn_camera", [this] { OnBtnClickCamera(); });
    ButtonAddListner("btn_store", [this] { OpenShop(true, 0); });
    _objUmbrella = FindControl("btn_umbrella");
    if (_objUmbrella) _objUmbrella->SetActive(false);
    ButtonAddListner("btn_umbrella", [this] { OnBtnClickUmbrella(); });
    _objMenu = FindControl("menu");
    if (_objMenu) _objMenu->SetActive(true);
    ButtonAddListner("btn_menu", [this] { OnBtnClickMenu(); });
    _btnFirewood = FindControl<platform::Button>("btn_firewood");
    if (_btnFirewood) _btnFirewood->onClick.AddListener([this] { OnBtnClickFirewood(); });
    _imgDot = FindControl<platform::Image>("img_dot");
    if (_imgDot) _imgDot->object().SetActive(false);
    _txtGameData = FindControl<platform::Label>("txt_playdata");
    if (_txtGameData) _txtGameData->SetText("Test");
    _txtHappyPoint = FindControl<platform::Label>("txt_happypoint");
    _txtFireRemainTime = FindControl<platform::Label>("txt_fireremaintime");
    _txtFirePlayTime = FindControl<platform::Label>("txt_fireplaytime");
    for (const LabelRef& label : {_txtHappyPoint, _txtFireRemainTime, _txtFirePlayTime})
        if (label) label->SetText("");

    _objPhoto = FindControl("Photo_Burn_P");
    if (_objPhoto) {
        _objPhoto->SetActive(false);
        _animPhoto = _objPhoto->GetComponent<platform::Animation>();
        // Played at twice the normal speed and once through. If the animation has no state of that
        // name, its settings are left as they are.
        _photoBurnningSpeed = 2;
        if (_animPhoto) {
            if (platform::AnimationState* burn = _animPhoto->GetState("Photo_Burn")) {
                burn->speed = _photoBurnningSpeed;
                burn->wrapMode = platform::WrapMode::Once;
            }
        }
    }
    _imgGallery = FindControl<platform::Image>("img_gallery");
    _objGallery = FindControl("Gallery_Main");
    if (_objGallery) _objGallery->SetActive(false);
    _imgGalleryOrg = FindControl<platform::Image>("btn_gallery");
    ButtonAddListner("btn_gallery", [this] { OnBtnClickGallery(); });
    ButtonAddListner("btn_gallery_reset", [this] { OnBtnClickGalleryReset(); });
    _objTutorial = FindControl("Tutorial");
    if (_objTutorial) _objTutorial->SetActive(false);
    ButtonAddListner("btn_tutorial_close", [this] { Show(_objTutorial, false); });
    _objNote = FindControl("Note");
    _txtNote = FindControl<platform::Label>("txt_note");
    if (_objNote) _objNote->SetActive(false);
    _objSaveNotice = FindControl("SaveNotice");
    if (_objSaveNotice) _objSaveNotice->SetActive(false);
    // Reset along with hiding the notice, so that the flag matches what is on the screen.
    _saveNoticeShown = false;
    return true;
}

// Binds the controls that are looked up only after the skin has been attached. InitStage calls it
// once the skin hangs under _objParentSkin and the root has been gone over again; if no skin could
// be made, it is not called and these fields keep their former values.
void UIStage::InitControls() {
    for (int n = 1; n <= COMMON_DEFINE::MAX_IMTE_SLOT; ++n) {
        _itemAttachSlot[n - 1] = FindControl(Numbered("Slot_", n));
        _itemSlotArea[n - 1] = FindControl(Numbered("slot_item_area_", n));
    }
    for (int n = 1; n <= RAIN_FX_NUM; ++n) _objEnvFXPos[n - 1] = FindControl(Numbered("env_fx_slot_", n));
    _objFireFXPos = FindControl("firedirt_FX");
    _objFirePit = FindControl("StoneRing");
    _txtSecond = FindControl<platform::Label>("txt");
}

// Builds the stage in dependent steps: skin, table rows, fire state, saved items, regeneration
// times, then sound and sequences. It returns false at the first required row that is missing;
// what was set up to that point stays, but the intro and the sequences do not start.
bool UIStage::InitStage() {
    GameMgr& game = GameMgr::Instance();
    game.SetPlayTime(0);

    if (_objRoot) {
        if (Ref<platform::Canvas> canvas = _objRoot->GetComponentInChildren<platform::Canvas>(true)) {
            platform::Rect r = platform::RectLayout::Place(canvas->object()).localRect;
            // Half sizes, as ClampSkinPosition takes them: a canvas of 1280 by 720 gives {640,
            // 360}. Without a canvas the former value stays.
            _canvasSize = {r.w * 0.5f, r.h * 0.5f};
        }
    }
    _skinTransform = _objParentSkin ? _objParentSkin->transformRef() : Ref<Transform>();
    _backSkinInitScale = {StageRules::kBaseSkinScale, StageRules::kBaseSkinScale, 1};

    _stageTable = TableHelper::GetStageTable(game.CurrentStage());
    if (!_stageTable) {
        Log::Error("Stage Table is null!!! INDEX : " + std::to_string(game.CurrentStage()));
        return false;
    }

    if (Ref<Object> skin = ResourceMgr::Instance().InstantiateUI(_stageTable->m_szSkinPath)) {
        if (_objParentSkin) skin->transform().SetParent(_objParentSkin->transformRef(), false);
        // The skin is neutral inside its holder, so it appears just where _skinTransform, the
        // holder's transform, puts it.
        skin->transform().localPosition = {0, 0, 0};
        skin->transform().localScale = {1, 1, 1};
        skin->transform().localEulerAngles = {0, 0, 0};
        _fireAnimator = skin->GetComponent<platform::Animator>();
        if (!_fireAnimator) _fireAnimator = skin->GetComponentInChildren<platform::Animator>(true);
        // The skin has just joined the tree, so the controls are gathered again before
        // InitControls asks for them by name.
        InitUIControls(_objRoot);
        InitControls();
    }

    const Table::EnvironmentTable* rain = TableHelper::GetEnvironmentTable(COMMON_DEFINE::RAIN_TABLE_IDX);
    if (!rain) {
        Log::Error("ENV Table is null!!! INDEX : " + std::to_string(COMMON_DEFINE::RAIN_TABLE_IDX));
        return false;
    }
    // Rain effects are optional: a missing row leaves that name as it was and the build goes on.
    for (int k = 0; k < RAIN_FX_NUM; ++k)
        if (const Table::FxTable* fx = TableHelper::GetFxTable(static_cast<int>(rain->m_dwEnvFXDX[k])))
            _arrRainFXName[k] = fx->m_szFxPath;

    for (int i = 0; i < FIRE_GRADE_NUM; ++i) {
        // Each stage owns a block of fire rows, one per grade. With a multiplier of 10, for
        // example, stage 2 would read rows 21, 22 and onward. The multiplier must be at least
        // FIRE_GRADE_NUM, or the blocks of neighbouring stages overlap.
        const int index = game.CurrentStage() * COMMON_DEFINE::FIRE_MUL_VALUE + 1 + i;
        _fireTable[i] = TableHelper::GetFireTable(index);
        if (!_fireTable[i]) {
            Log::Error("Fire Table is null!!! INDEX : " + std::to_string(index));
            return false;
        }
        // The effect row is not required, unlike the fire row, so an entry of _fireFX can be null.
        _fireFX[i] = TableHelper::GetFxTable(static_cast<int>(_fireTable[i]->m_dwFireFXIDX));
    }

    const Table::FxTable* woodFx = TableHelper::GetFxTable(COMMON_DEFINE::FX_FIREWOOD);
    if (!woodFx) {
        Log::Error("FX Table is null!!! INDEX : " + std::to_string(COMMON_DEFINE::FX_FIREWOOD));
        return false;
    }
    _szFirewoodFX = woodFx->m_szFxPath;

    // Follows each kind of wood through three tables: its own row gives the regeneration time, the
    // item row the icon and the fire time gained, the animation row the animation path. A gap in
    // the chain ends the build.
    for (int n = 1; n <= FIREWOOD_NUM; ++n) {
        stFireWood& wood = _arrFireWood[n - 1];
        const Table::FirewoodTable* kind = TableHelper::GetFirewoodTable(n);
        if (!kind) {
            Log::Error("FirewoodTable is null!!! INDEX : " + std::to_string(n));
            return false;
        }
        const Table::ItemTable* item = TableHelper::GetItemTable(static_cast<int>(kind->m_dwItemTBLIDX));
        if (!item) {
            Log::Error("Firewood Item Table is null!!! INDEX : " + std::to_string(kind->m_dwItemTBLIDX));
            return false;
        }
        const Table::AnimationTable* anim = TableHelper::GetAnimationTable(static_cast<int>(kind->m_dwFireAnimIDX));
        if (!anim) {
            Log::Error("Animation Table is null!!! INDEX : " + std::to_string(kind->m_dwFireAnimIDX));
            return false;
        }
        if (wood._imgFireWood) SetIcon(wood._imgFireWood, GetTexture(item->m_szIconImg));
        wood._regenTime = kind->m_dwRegentime;
        wood._regenRemainTime = static_cast<float>(kind->m_dwRegentime);
        wood._increaseFireTime = item->m_dwValue;
        // RegenLabel truncates and adds 1, so a full 30 seconds reads 31 and 29.4 reads 30.
        if (wood._txtRegenTime) wood._txtRegenTime->SetText(std::to_string(StageRules::RegenLabel(wood._regenRemainTime)));
        wood._fireAnimation = anim->m_szAnimationPath;
    }

    // A game marked as played enters with the fire out and no fuel. Otherwise the fire starts
    // burning, and the mark is saved at once, so a later entry takes the first branch unless the
    // mark has been cleared.
    if (game.PlayDone()) {
        _currFireStep = 0;
        game.SetRemainFireTime(0);
        _fireOff = true;
    } else {
        _fireOff = false;
        // The table counts grades from 1: a value of 4 becomes index 3. The test for 0 keeps the
        // unsigned subtraction from wrapping round to a huge index.
        _currFireStep = _stageTable->m_dwStartFireIDX > 0 ? _stageTable->m_dwStartFireIDX - 1 : 0;
        // Holds the index inside _fireTable, which is read with it two lines further on.
        if (_currFireStep >= static_cast<uint32_t>(FIRE_GRADE_NUM)) _currFireStep = FIRE_GRADE_NUM - 1;
        game.SetPlayDone(true);
        // The fire begins with fuel right up to the upper boundary of its grade.
        game.SetRemainFireTime(static_cast<float>(_fireTable[_currFireStep]->m_dwLimitTime));
        game.SetFireStep(static_cast<int>(_currFireStep));
        game.SaveData();
    }
    // The branch for a fire that is out has not passed its step on yet, so it is done here for
    // both.
    game.SetFireStep(static_cast<int>(_currFireStep));

    // A start at grade index 4 or 5 sets the happy clock running from this moment. A fire that is
    // out has step 0 and never gets here.
    if (StageRules::IsHappyGrade(_currFireStep)) {
        _startLevel5 = true;
        _startLevel5Time = static_cast<float>(platform::Time::time());
    }

    // Placing an item can drop another from the saved map, so walk a copy.
    const OrderedMap<int, float> saved = game.Items();
    for (const auto& [index, seconds] : saved) {
        // An item quit in its last second was saved as 0: it has run out.
        // (0 as a full life is a purchase's, never a restored item's.)
        if (seconds <= 0) {
            game.RemoveItem(index);
            game.SaveItemData();
            continue;
        }
        if (const Table::ItemTable* row = TableHelper::GetItemTable(index)) {
            // The last argument is false because the item comes from the saved map and is not a
            // new purchase to be added to it.
            MakeItem(row, seconds, false);
        } else {
            // Only logged: the saved entry stays in the map, and the other items are still
            // restored.
            Log::Error("Item Table is null!!! INDEX : " + std::to_string(index));
        }
    }

    // Has to follow the restoring of items, since they shorten the regeneration. The loop then
    // restarts every countdown from the time in force: with a base of 60, an adjusted time of 42
    // gives 42, and an adjusted time of 0 gives 60.
    UpdateFirewoodRegenTimeByItem();
    for (stFireWood& wood : _arrFireWood)
        wood._regenRemainTime = static_cast<float>(StageRules::EffectiveRegenTime(wood._regenTime, wood._adjustRegenTime));

    const int draw = platform::Random::Main().Range(0, 3);
    // The double remainder brings whatever number was drawn into 0 to 2, negative ones too: 3
    // becomes 0 and -1 becomes 2, so the sound array is not read out of range.
    const uint32_t soundIndex = _stageTable->m_dwSound[static_cast<size_t>(((draw % 3) + 3) % 3)];
    const Table::SoundTable* music = TableHelper::GetSoundTable(static_cast<int>(soundIndex));
    if (!music) {
        Log::Error("Sound Table is null!!! INDEX : " + std::to_string(soundIndex));
        return false;
    }
    // Only loaded here; DoAfterIntro starts it after the intro and the entrance sound.
    _audioBGM = ResourceMgr::Instance().GetAudioClip(music->m_szSoundPath);

    InitAnimation();
    UpdateFireStep();

    if (auto intro = ResourceMgr::Instance().GetAudioClip("Sounds/SoundEffects/Intro")) PlayBGM(intro);

    StartSequence(CheckStartFireOff());
    StartSequence(DoAfterIntro());
    InitEnvironment();
    return true;
}

// Takes the first animation listed for each grade. A missing row is logged and leaves the name
// empty after InitData, without stopping the stage.
void UIStage::InitAnimation() {
    for (int i = 0; i < FIRE_GRADE_NUM; ++i) {
        if (!_fireTable[i]) continue;
        const uint32_t index = _fireTable[i]->m_dwFireAnimIDX[0];
        if (const Table::AnimationTable* anim = TableHelper::GetAnimationTable(static_cast<int>(index))) {
            _arrFireAnimName[i] = anim->m_szAnimationPath;
        } else {
            Log::Error("Animation Table is null!!! INDEX : " + std::to_string(index));
        }
    }
}

// Stops and drops rain effects left from an earlier run before the weather sequence starts, so
// none keeps playing without a handle to stop it by.
void UIStage::InitEnvironment() {
    for (EffectElementPtr& fx : _rainFXElement) {
        if (fx) EffectMgr::Instance().StopEffect(fx, false);
        fx.reset();
    }
    StartSequence(UpdateEnvironment());
}

// A null clip starts nothing, so a missing sound file means silence and not a failure; the volume
// is still set.
void UIStage::PlayBGM(const std::shared_ptr<platform::AudioClip>& clip) {
    if (clip) SoundMgr::Instance().SoundPlay(clip, false, true);
    FollowMusicOption();
}

void UIStage::FollowMusicOption() {
    // Playing puts a dedicated source back at full volume; the player's
    // music switch (which also covers the ambient loop) has the last word.
    if (GameMgr::Exists() && SoundMgr::Exists())
        SoundMgr::Instance().SetBGMVolumn(GameMgr::Instance().GetOption(OPTION_SOUND_BGM) ? 1.0f : 0.0f);
}

// Runs beside the game: the intro gets 7.2 seconds, the entrance sound 1 second, and the stage
// music starts after about 8.2. If the screen is torn down sooner, the sequence is stopped and the
// tutorial mark is not set here, so the panel can still come up next time.
platform::Sequence UIStage::DoAfterIntro() {
    co_await platform::WaitSeconds(7.2f);
    SoundMgr::Instance().StopBGM();
    PlayBGM(ResourceMgr::Instance().GetAudioClip("Sounds/SoundEffects/UI_Entrance"));
    co_await platform::WaitSeconds(1.0f);
    SoundMgr::Instance().StopBGM();
    PlayBGM(_audioBGM);
    GameMgr& game = GameMgr::Instance();
    // The mark is read before it is set below; the other way round the panel would never show. It
    // is set even when the template has no tutorial panel.
    if (!game.PlayTutorial() && _objTutorial) _objTutorial->SetActive(true);
    game.SetPlayDone(true);
    game.SetPlayTutorial(true);
    game.SaveData();
}

std::shared_ptr<platform::Texture> UIStage::GetTexture(const std::string& szTexName) const {
    return ResourceMgr::Instance().GetTexture2D(szTexName, false);
}

// Makes a new sprite for the image instead of changing the one it holds, which other images might
// share. The borders are copied while the old sprite is still in place, so a stretched picture
// keeps its edges. Without an image or a texture the present picture stays.
void UIStage::SetIcon(const ImageRef& img, const std::shared_ptr<platform::Texture>& tex) {
    if (!img || !tex) return;
    std::shared_ptr<platform::Sprite> sprite = platform::Sprite::Create(tex);
    if (const auto& old = img->sprite()) {
        sprite->borderLeft = old->borderLeft;
        sprite->borderBottom = old->borderBottom;
        sprite->borderRight = old->borderRight;
        sprite->borderTop = old->borderTop;
    }
    sprite->name = tex->name();
    img->SetSprite(sprite);
}

// A grade whose row is not loaded gets the boundary 0, so this can be called before InitStage has
// filled the table. The loop writes FIRE_GRADE_NUM entries into an array of kGradeCount, so the
// two constants must be changed together.
StageRules::GradeLimits UIStage::Limits() const {
    StageRules::GradeLimits limits{};
    for (int i = 0; i < FIRE_GRADE_NUM; ++i)
        limits[i] = _fireTable[i] ? static_cast<float>(_fireTable[i]->m_dwLimitTime) : 0.0f;
    return limits;
}

}  // namespace Framework::UI
