// Headless automation of the stage: the "tap NAME" and "loaded" commands and
// the stage's fields of the state dump.
#include "platform/core/CharConv.h"
#include <string>
#include <vector>

#include "app/Script.h"
#include "game/GameMgr.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectLayout.h"
#include "scene/SceneMgr.h"
#include "stage/StageAutomation.h"
#include "stage/UIStage.h"
#include "table/TableHelper.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

namespace {

// Every node named `name` strictly below `from`, depth first, parents first.
void CollectBelow(Object& from, const std::string& name, std::vector<Object*>& out) {
    // A node waiting to be destroyed is skipped together with everything below it, so a tap can't
    // land on a control that is already on its way out.
    for (const auto& child : from.children()) {
        if (child->destroyPending()) continue;
        if (child->name() == name) out.push_back(child.get());
        CollectBelow(*child, name, out);
    }
}

// The nodes a path "A/B/C" names under root (root itself may be A).
std::vector<Object*> MatchPath(Object& root, const std::vector<std::string>& parts) {
    // Holds the nodes matched by the path so far. Each further part replaces it with the matching
    // nodes below those, and the loop stops early once nothing is left, which returns an empty
    // list.
    std::vector<Object*> current;
    if (root.name() == parts[0]) current.push_back(&root);
    CollectBelow(root, parts[0], current);
    for (size_t i = 1; i < parts.size() && !current.empty(); ++i) {
        std::vector<Object*> next;
        for (Object* at : current) {
            std::vector<Object*> found;
            CollectBelow(*at, parts[i], found);
            // Nested matches can reach the same node twice: with an A inside another A, a B under
            // the inner one is found from both. Listing it once keeps the "#k" numbers from
            // counting it double.
            for (Object* f : found)
                if (std::find(next.begin(), next.end(), f) == next.end()) next.push_back(f);
        }
        current = std::move(next);
    }
    return current;
}

}  // namespace

std::string FindControlForTap(const std::string& target, Object*& found) {
    found = nullptr;
    std::string path = target;
    int index = 0;
    // The match number counts from 0, so "wood#2" means the third match and a plain "wood" the
    // first. Searching from the end makes the last "#" the separator.
    if (size_t hash = path.rfind('#'); hash != std::string::npos) {
        const std::string number = path.substr(hash + 1);
        auto r = std::from_chars(number.data(), number.data() + number.size(), index);
        // The number must fill the whole rest of the text: "#2x" stops the parser before the end,
        // "#" leaves nothing to parse, and "#-1" parses but is refused as negative.
        if (number.empty() || r.ec != std::errc() || r.ptr != number.data() + number.size() || index < 0)
            return "tap: bad match number in " + target;
        path = path.substr(0, hash);
    }
    std::vector<std::string> parts;
    // Splits at each slash. For "A/B" the first round stores "A" and moves start to 2; the second
    // finds no slash, so the count passed to substr is huge, is cut to the rest of the text, and
    // "B" is stored before the break.
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Refuses "", "/A" and "A//B", where a part would be empty and could match unnamed nodes.
    for (const std::string& p : parts)
        if (p.empty()) return "tap: bad control path " + target;

    std::vector<Ref<Object>> roots;
    if (UIMgr::Exists()) {
        const auto& popups = UIMgr::Instance().PopupStack();
        for (auto it = popups.rbegin(); it != popups.rend(); ++it)
            if (*it && (*it)->UIROOT()) roots.push_back((*it)->UIROOT());
        if (Ref<UIBase> screen = UIMgr::Instance().CurrentUI(); screen && screen->UIROOT())
            roots.push_back(screen->UIROOT());
    }
    // Matches of all roots go into one list in the order of the roots, so the number runs on from
    // one to the next. With two matches in the only popup, "#2" is the first match of the current
    // screen.
    std::vector<Object*> matches;
    for (const Ref<Object>& root : roots) {
        std::vector<Object*> here = MatchPath(*root, parts);
        matches.insert(matches.end(), here.begin(), here.end());
    }
    if (static_cast<size_t>(index) >= matches.size()) return "tap: no control " + target;
    found = matches[static_cast<size_t>(index)];
    return {};
}

namespace {

std::string TapCommand(const ScriptLine& line) {
    if (line.args.size() != 1) return "tap takes NAME";
    Object* target = nullptr;
    if (std::string error = FindControlForTap(line.args[0], target); !error.empty()) return error;
    // Layout groups place their children when a frame is drawn or hit
    // tested; the tap goes where the control is drawn, so they place them now
    // (a row the store added this frame is otherwise still where it began).
    for (const auto& root : platform::World::Current().roots()) platform::ApplyLayouts(*root);
    if (!platform::RectLayout::Place(*target).valid) return "tap: " + line.args[0] + " is not under a canvas";
    platform::Vec2 corners[4];
    platform::RectLayout::GetWorldCorners(*target, corners);
    const platform::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    platform::InputState::Main().TouchDown(0, centre);
    ScriptRunner::Main().Later(1, [centre] { platform::InputState::Main().TouchUp(0, centre); });
    return {};
}

// The stage as the figures measure it: an item in each of the eight slots
// (rows 21..28), the fire fed to its top grade with fuel for hours, rain,
// the firewood panel open.
std::string LoadedCommand(const ScriptLine& line) {
    if (!line.args.empty()) return "loaded takes no arguments";
    Ref<UIStage> stage = UIMgr::Exists() ? UIMgr::Instance().CurrentUI<UIStage>() : Ref<UIStage>();
    if (!stage) return "loaded: the stage is not running";
    for (int row = 21; row <= 28; ++row)
        if (const Table::ItemTable* item = Table::TableHelper::GetItemTable(row); item && !stage->ExistItem(static_cast<int>(item->m_dwSlot)))
            stage->MakeItem(item, 86000.0f, true);
    stage->UpdateFirewoodRegenTimeByItem();
    GameMgr& game = GameMgr::Instance();
    stage->RelightFire();
    for (int i = 0; i < 8 && stage->CurrFireStep() < DEFINE::FIRE_GRADE_NUM - 1; ++i) {
        game.SetRemainFireTime(game.RemainFireTime() + 400.0f);
        stage->PutFirewood(i % 4);
    }
    game.SetRemainFireTime(20000.0f);
    platform::Random::Main().ForceNext(1);  // a draw that brings rain
    stage->CheckEnvironment();
    if (!stage->FirewoodPanelOpen()) stage->OnBtnClickFirewood();
    return {};
}

// Joins the items as they are, without quoting, so each must already be finished JSON: the text of
// an object or a string passed through Quote. No items give "[]".
std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

void DumpStage(JsonWriter& j) {
    using namespace DEFINE;
    Scene::SceneID scene = Scene::NONE;
    if (Scene::SceneMgr::Exists()) scene = Scene::SceneMgr::Instance().CurrentSceneID();
    j.Field("scene", Scene::SceneIDName(scene));

    Ref<UIStage> stage = UIMgr::Exists() ? UIMgr::Instance().CurrentUI<UIStage>() : Ref<UIStage>();
    const bool game = GameMgr::Exists();
    GameMgr* g = game ? &GameMgr::Instance() : nullptr;
    j.Field("fireStep", stage ? static_cast<int>(stage->CurrFireStep()) : (g ? g->FireStep() : 0));
    j.Field("fireOff", stage ? stage->FireOff() : false);
    j.Field("remainFireTime", static_cast<double>(g ? g->RemainFireTime() : 0.0f));
    j.Field("playTime", static_cast<double>(g ? g->PlayTime() : 0.0f));
    j.Field("totalGameTime", static_cast<double>(g ? g->TotalGameTime() : 0.0f));
    j.Field("prevGameTime", static_cast<double>(g ? g->PrevGameTime() : 0.0f));
    j.Field("happyPoint", g ? g->HappyPoint() : 0);
    j.Field("weather", stage && stage->CurrWeather() == WEATHER_RAIN ? "RAIN" : "SUN");
    j.Field("umbrella", stage ? stage->UmbrellaBuffOn() : false);
    j.Field("zoom", static_cast<double>(stage ? stage->ZoomScale() : 1.0f));
    j.Field("happyClock", stage ? stage->HappyClockOn() : false);
    // The running language as a language tag, in the tables' column order.
    j.Field("language", GameMgr::LanguageTag(g ? g->Language() : LANG_ENG));

    std::vector<std::string> wood, items, popups, panels;
    if (stage) {
        // The stage's own panels that stand open over it (not popups).
        for (const char* name : {"Tutorial", "Gallery_Main"})
            if (Ref<Object> panel = stage->FindControl(name); panel && panel->activeInHierarchy())
                panels.push_back(JsonWriter::Quote(name));
        for (const stFireWood& w : stage->Firewood()) {
            JsonWriter o;
            o.Field("ready", w._isRegen)
                .Field("remain", static_cast<double>(w._regenRemainTime))
                .Field("regenTime", static_cast<long long>(w._regenTime))
                .Field("adjustRegenTime", static_cast<long long>(w._adjustRegenTime));
            wood.push_back(o.Text());
        }
        for (const auto& [slot, item] : stage->PlacedItems()) {
            JsonWriter o;
            o.Field("slot", static_cast<long long>(slot))
                .Field("itemIDX", item._itemIDX)
                .Field("remainTime", static_cast<double>(item._remainTime));
            items.push_back(o.Text());
        }
    }
    if (UIMgr::Exists())
        for (const Ref<UIPopupBase>& p : UIMgr::Instance().PopupStack())
            if (p) popups.push_back(JsonWriter::Quote(p->UIID()));
    j.Raw("firewood", JsonArray(wood));
    j.Raw("items", JsonArray(items));
    j.Raw("popups", JsonArray(popups));
    j.Raw("panels", JsonArray(panels));
    // The note over the stage (a screenshot's place, a refused picture), while it shows.
    std::string note;
    if (stage)
        if (Ref<Object> shown = stage->FindControl("Note"); shown && shown->activeInHierarchy())
            if (auto label = stage->FindControl<platform::Label>("txt_note")) note = label->text();
    j.Field("note", note);
}

// Registered before any script is read, after the runner's own commands so
// that the clock fields lead the dump.
const bool kRegistered = (RegisterStageAutomation(), true);

}  // namespace

void RegisterStageAutomation() {
    static bool done = false;
    if (done) return;
    done = true;
    ScriptRunner::HasCommand("tap");  // the runner's built-in commands and fields first
    ScriptRunner::RegisterCommand("tap", TapCommand);
    ScriptRunner::RegisterCommand("loaded", LoadedCommand);
    ScriptRunner::RegisterDump("stage", DumpStage);
}

}  // namespace Framework::UI
