/*
 * Holds the ordered start-up and teardown lists that GameApp walks, and the messages shown when
 * the game cannot start or go on. GameApp runs the start-up steps from first to last, stops at the
 * first that returns false, and records the number of each one that succeeded. Teardown runs its
 * whole list whatever start-up reached, so each of its steps first checks that its manager exists.
 */
#include "app/ManagerSteps.h"

#include "ad/ADMgr.h"
#include "effect/EffectMgr.h"
#include "game/GameMgr.h"
#include "platform/host/Host.h"
#include "platform/ui/Text.h"
#include "scene/SceneMgr.h"
#include "sound/SoundMgr.h"
#include "table/DataTableMgr.h"
#include "table/TableLoader.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework {

using Root = platform::Ref<platform::Transform>;

// Built on the first call and kept for the process, so the returned reference stays valid. The
// numbers go on from the five steps in GameApp::StartUp; vector order, not the number, decides
// what runs next.
const std::vector<ManagerStep>& StartupManagerSteps() {
    static const std::vector<ManagerStep> steps = {
        {6, "SceneMgr", "GameApp Awake() - SceneMgr Init fail!",
         [](const Root& root) { return Scene::SceneMgr::Instance().Initialize(root); }},
        {7, "EffectMgr", "GameApp Awake() - EffectMgr Init fail!",
         [](const Root& root) {
             EffectMgr& effects = EffectMgr::Instance();
             // Attaching under the root is the one thing that can fail this step; Init reports
             // nothing back here.
             if (!effects.ValidateComponent(root)) return false;
             effects.SetHideFlags(platform::HideNone);
             effects.Init();
             return true;
         }},
        // The tables' results are not looked at, but a malformed table
        // stops start-up with its own error line.
        {8, "DataTableMgr", nullptr, [](const Root&) { return Table::LoadAllTablesGuarded(); }},
        {9, "LocalizationMgr", "GameApp Awake() - LocalizationMgr Init fail!",
         [](const Root& root) {
             UI::LocalizationMgr& loc = UI::LocalizationMgr::Instance();
             if (!loc.ValidateComponent(root)) return false;
             loc.SetHideFlags(platform::HideNone);
             loc.InitUiLocalizedTable();
             return true;
         }},
        {10, "GameMgr", "GameApp Awake() - GameMgr Init fail!",
         [](const Root& root) {
             GameMgr& game = GameMgr::Instance();
             if (!game.ValidateComponent(root)) return false;
             game.SetHideFlags(platform::HideNone);
             // The language is asked for only after LoadData has run, and the fonts and the host
             // page then get the same value.
             game.LoadData();
             game.InitShopItem();
             // Han characters take the forms of the language the game runs in,
             // and the page around the browser's game speaks it too.
             platform::FontLibrary::Main().SetPreferredLanguage(DEFINE::FontLanguage(game.Language()));
             platform::Host::SpeaksLanguage(GameMgr::LanguageTag(game.Language()), true);
             return true;
         }},
        {11, "UIMgr", "GameApp Awake() - UIMgr Load Files fail!",
         [](const Root& root) { return UI::UIMgr::Instance().Initialize(root); }},
        {12, "SoundMgr", "GameApp Awake() - SoundMgr Load Files fail!",
         [](const Root& root) { return SoundMgr::Instance().Initialize(root); }},
        {13, "ADMgr", "GameApp Awake() - ADMgr Load Files fail!",
         [](const Root& root) { return ADMgr::Instance().Initialize(root); }},
    };
    return steps;
}

// The numbers below are places in GameApp::GameAppDestory, not start-up numbers: SoundMgr is
// start-up step 12 but goes second here. The order is not simply start-up reversed, so a new
// manager needs its place chosen in both lists. The existence checks keep teardown from creating a
// manager through Instance() just to end it.
const std::vector<std::function<void()>>& TeardownManagerSteps() {
    static const std::vector<std::function<void()>> steps = {
        [] {  // 2. SoundMgr.Terminate
            if (SoundMgr::Exists()) SoundMgr::Instance().Terminate();
        },
        [] {  // 3. SceneMgr.Terminate: the current scene leaves and unloads
            // The scene leaves while the game, UI, effect and table managers still exist, so its
            // leaving code can reach them.
            if (Scene::SceneMgr::Exists()) Scene::SceneMgr::Instance().Terminate();
        },
        [] {  // 4. GameMgr: SaveData, clear the shop list, release
            if (!GameMgr::Exists()) return;
            // Saving comes first, while the shop list and the component are still in place.
            GameMgr::Instance().SaveData();
            GameMgr::Instance().ClearShopItems();
            GameMgr::Instance().ReleaseComponent();
        },
        [] {  // 5. UIMgr.Terminate
            if (UI::UIMgr::Exists()) UI::UIMgr::Instance().Terminate();
        },
        [] {  // 6. EffectMgr.ReleaseAll
            if (EffectMgr::Exists()) EffectMgr::Instance().ReleaseAll();
        },
        [] {  // 7. ADMgr: destroy the banner, release
            if (ADMgr::Exists()) ADMgr::Instance().Terminate();
        },
        [] {  // 8. LocalizationMgr release
            if (UI::LocalizationMgr::Exists()) UI::LocalizationMgr::Instance().ReleaseComponent();
        },
        [] {  // 9. DataTableMgr: UnLoadAll, drop the tables, release
            // The tables go last in this list, after the managers above that may still read them
            // while ending.
            if (Table::DataTableMgr::HasInstance()) Table::DataTableMgr::Instance().Terminate();
        },
    };
    return steps;
}

// Used by the damage handler that GameApp installs after step 4, so it can appear in the middle of
// a run as well as during start-up.
std::string DamagedTemplateMessage(const std::string& file) {
    return "Vosket cannot go on because its game data is damaged: " + file +
           " could not be read. Reinstalling the game should repair it.";
}

std::string StartupFailureMessage(const ManagerStep& step) {
    // A recorded table failure wins over the step's name, since it tells the player which data is
    // damaged. With none recorded, a failure in step 7 reads "Vosket cannot start: EffectMgr could
    // not be set up."
    if (Table::DataTableMgr::HasInstance() && !Table::DataTableMgr::Instance().LoadFailure().empty())
        return "Vosket cannot start because its game data is damaged: " +
               Table::DataTableMgr::Instance().LoadFailure() + ". Reinstalling the game should repair it.";
    return std::string("Vosket cannot start: ") + step.name + " could not be set up.";
}

// GameApp::Start calls this after OnCreate has run the manager steps, so the first scene is
// requested once SceneMgr has been through step 6.
void RequestIntroScene() {
    Scene::SceneMgr::Instance().SetScene(Scene::CI, false);
}

}  // namespace Framework
