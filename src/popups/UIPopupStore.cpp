/*
 * Runs the shop: it lists the items in rows of three, opens a purchase popup for a clicked one and
 * carries out the purchase. A view change fills _grid with shop indexes through PlaceItem, and
 * ShowGrid hands the rows to a recycled list, which calls MakeRow and BindRow to build and fill
 * them. A click sets _clickItemIDX and opens the popup, whose answer comes back to ReceiveMessage.
 * _allView and _showSlot record the current view and must be set before ShowTabs. Happy points
 * live in GameMgr, and _colouredFor remembers the balance the prices were last coloured for.
 */
#include "popups/UIPopupStore.h"

#include <cstdint>

#include "app/ResourceMgr.h"
#include "game/GameMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecycledList.h"
#include "platform/ui/ScrollView.h"
#include "popups/UIPopupMsgBox.h"
#include "popups/UIPopupShopMsg.h"
#include "scene/ClassRegistry.h"
#include "stage/StageRules.h"
#include "stage/UIStage.h"
#include "ui/LocalizationMgr.h"
#include "ui/UIMgr.h"

namespace Framework::UI {

namespace Log = platform::Log;
using namespace DEFINE;

VOSKET_REGISTER_CLASS(UIPopupStore, UIPopupStore::kFullTypeName);

namespace {

// UI label row of the store's title, shared with the purchase popup.
constexpr uint32_t kStoreTitleLabel = 30;

std::string Text(uint32_t row) { return LocalizationMgr::Instance().GetStringByStringTable(row); }
std::string Fill(uint32_t row, const std::vector<std::string>& values) {
    return StageRules::FillPlaceholders(Text(row), values);
}

// Compared as signed 64-bit numbers, so a negative balance never wraps.
bool Affordable(const stShopItem& item) {
    // Having exactly the price is enough: 300 points buy an item that costs 300.
    return static_cast<int64_t>(GameMgr::Instance().HappyPoint()) >= static_cast<int64_t>(item._itemPrice);
}

}  // namespace

// Picks the text by the largest unit needed and puts a line break in front, so the caller can
// append the result as it is. 3725 s gives 1, 2 and 5 (hours, minutes, seconds), 125 s gives 2 and
// 5, 45 s gives 45. Zero or less gives an empty string and thus no extra line.
std::string UIPopupStore::UseTimeLine(float useTime) {
    const int s = platform::TruncToInt(useTime);
    if (s >= 3600)
        return "\n" + Fill(STRING_34, {std::to_string(s / 3600), std::to_string((s % 3600) / 60), std::to_string(s % 60)});
    if (s % 3600 >= 60) return "\n" + Fill(STRING_35, {std::to_string((s % 3600) / 60), std::to_string(s % 60)});
    if (s % 60 > 0) return "\n" + Fill(STRING_36, {std::to_string(s % 60)});
    return {};
}

namespace {

std::string ReplaceLineBreaks(std::string text) { return LocalizationMgr::ApplyLineBreaks(std::move(text)); }

// Where the rows go: the scroll view's content, or the view itself.
Ref<Transform> ContentOf(const Ref<platform::ScrollView>& view) {
    if (!view) return {};
    return view->content ? view->content : view->object().transformRef();
}

// A row object of the grid, built from the row template once and shown with
// other shop entries as the grid scrolls. It keeps what each cell showed in
// the template, so a cell that gets no item looks as the template made it.
class StoreRow : public platform::Component {
public:
    // The node and its parts are found once, in MakeRow. The fields from active to priceColor hold
    // the template's look for Reset, and the last three describe the entry shown now and change
    // with each BindRow.
    struct Cell {
        Ref<Object> node;
        ImageRef image;
        LabelRef name, price;
        ButtonRef button;
        bool active = false;
        std::shared_ptr<platform::Sprite> sprite;
        std::string nameText, priceText;
        platform::Color nameColor, priceColor;
        int entry = -1;          // the shop entry shown; -1: none
        bool coloured = false;   // its labels show whether it is affordable
        bool clickable = false;  // a click opens it
    };
    std::array<Cell, 3> cells;

    // Gives a cell back its template look.
    static void Reset(Cell& c) {
        // Clearing these as well keeps ColourCells and the click handler away from a cell that no
        // longer shows an entry.
        c.entry = -1;
        c.coloured = c.clickable = false;
        if (c.node) c.node->SetActive(c.active);
        if (c.image) c.image->SetSprite(c.sprite);
        if (c.name) {
            c.name->SetText(c.nameText);
            c.name->color = c.nameColor;
        }
        if (c.price) {
            c.price->SetText(c.priceText);
            c.price->color = c.priceColor;
        }
    }
};

}  // namespace

bool UIPopupStore::RegisterControls() {
    if (Ref<Object> grid = FindControl("shop_item")) _selectItem = grid->GetComponent<platform::ScrollView>();
    // Only the rows in sight are built, whatever the length of the shop list.
    if (Ref<Transform> content = ContentOf(_selectItem)) {
        // An existing list component is used again, so registering twice does not put two on the
        // same content.
        _list = content->object().GetComponent<platform::RecycledList>();
        if (!_list) _list = content->object().AddComponent<platform::RecycledList>();
    }
    ButtonAddListner("btn_all_view", [this] { OnBtnClickAllView(); });
    ButtonAddListner("btn_close", [this] { OnBtnClickClose(); });
    ButtonAddListner("btn_element_view", [this] { OnBtnClickElementView(); });
    ButtonAddListner("btn_equip_view", [this] { OnBtnClickEquipView(); });
    // The same title row as the purchase popup's.
    if (auto title = FindControl<platform::Label>("txt_title"))
        title->SetText(LocalizationMgr::Instance().GetString(kStoreTitleLabel));
    ShowTabs();
    return true;
}

void UIPopupStore::UnRegisterControls() {
    // The buttons are looked up by name again because the class keeps no references to them.
    for (const char* name : {"btn_all_view", "btn_close", "btn_element_view", "btn_equip_view"})
        if (auto button = FindControl<platform::Button>(name)) button->onClick.RemoveAllListeners();
    _selectItem = {};
    _list = {};
    _grid.clear();
}

void UIPopupStore::Update() {
    if (_clickTime > 0) _clickTime -= platform::Time::smoothDeltaTime();
    // Points earned or spent while the store is open recolour the grid.
    if (GameMgr::Exists() && GameMgr::Instance().HappyPoint() != _colouredFor) ColourCells();
}

// Recolours only the rows the list holds now; BindRow colours others when it fills them. No text
// or picture is touched.
void UIPopupStore::ColourCells() {
    if (!GameMgr::Exists()) return;
    // Stored before the early return below, so that a store without a list does not come back here
    // from Update on every frame.
    _colouredFor = GameMgr::Instance().HappyPoint();
    if (!_list) return;
    const std::vector<stShopItem>& items = GameMgr::Instance().ShopItems();
    for (const Ref<Object>& row : _list->rows()) {
        Ref<StoreRow> cells = row ? row->GetComponent<StoreRow>() : Ref<StoreRow>();
        if (!cells) continue;
        for (StoreRow::Cell& cell : cells->cells) {
            // Skips cells without an entry and cells that BindRow left before the name, whose
            // labels still have their template colours.
            if (!cell.coloured || cell.entry < 0 || static_cast<size_t>(cell.entry) >= items.size()) continue;
            const platform::Color colour = AffordabilityColor(Affordable(items[static_cast<size_t>(cell.entry)]));
            if (cell.name) cell.name->color = colour;
            if (cell.price) cell.price->color = colour;
        }
    }
}

// Plays the click sound itself, so the handlers that call it do not. A tap during the cool-down is
// silent.
bool UIPopupStore::TakeClick() {
    if (_clickTime > 0) return false;
    _clickTime = kClickCoolDown;
    PlayClickSound(SOUND_EFF_BTN);
    return true;
}

bool UIPopupStore::IsOpen() { return UIMgr::Exists() && UIMgr::Instance().FindUIPopup(kFullTypeName); }

// An empty name and "0" both mean no picture, and ResourceMgr is not asked for them.
std::shared_ptr<platform::Texture> UIPopupStore::GetTexture(const std::string& szTexName) {
    if (szTexName.empty() || szTexName == "0") return nullptr;
    return ResourceMgr::Instance().GetTexture2D(szTexName, false);
}

// Without a texture the image keeps what it shows.
void UIPopupStore::ShowTexture(const ImageRef& img, const std::shared_ptr<platform::Texture>& tex) {
    if (!img || !tex) return;
    std::shared_ptr<platform::Sprite> sprite = platform::Sprite::Create(tex);
    // The new sprite takes over the borders of the one it replaces, so a picture that stretches
    // between fixed edges keeps them. This has to happen before SetSprite. In the grid, Reset has
    // just put the template's sprite back, so the borders come from there.
    if (const std::shared_ptr<platform::Sprite>& before = img->sprite()) {
        sprite->borderLeft = before->borderLeft;
        sprite->borderBottom = before->borderBottom;
        sprite->borderRight = before->borderRight;
        sprite->borderTop = before->borderTop;
    }
    sprite->name = tex->name();
    img->SetSprite(std::move(sprite));
}

platform::Color UIPopupStore::AffordabilityColor(bool affordable) {
    return affordable ? platform::Color{1.0f, 0.88f, 0.55f, 1.0f} : platform::Color{1.0f, 0.28f, 0.36f, 1.0f};
}

// Empties the planned grid, the list and the objects under the content, in readiness for another
// view.
void UIPopupStore::RemoveAllItem() {
    _grid.clear();
    if (_list) _list->Clear();
    Ref<Transform> content = ContentOf(_selectItem);
    if (!content) return;
    std::vector<Ref<Object>> rows;
    // The children are copied first, because SetParent below takes them out of the very list this
    // loop walks.
    for (const auto& child : content->object().children()) rows.push_back(child->self());
    for (const Ref<Object>& row : rows) {
        Object::Destroy(row);
        // Detached as well as destroyed, so the content no longer has the old rows as children
        // when new ones are added.
        row->transform().SetParent({}, false);
    }
}

// With AllView the slot is ignored. Otherwise a slot of 1 or more shows the items of that slot,
// and 0 or less shows fire elements and umbrellas. Asking for the view already shown returns early
// and leaves the grid as it is.
void UIPopupStore::InitShop(bool AllView, int nSlot) {
    const std::vector<stShopItem>& items = GameMgr::Instance().ShopItems();
    if (AllView) {
        if (_allView) return;
        RemoveAllItem();
        // Entry i goes to row i / 3 and column i % 3: entry 7 lands in row 2, column 1, both
        // counted from 0. PlaceItem starts a new row at column 0, so the entries must come in
        // order.
        for (size_t i = 0; i < items.size(); ++i) PlaceItem(static_cast<int>(i), static_cast<int>(i % 3));
        ShowGrid(false);
        _allView = true;
        ShowTabs();
        return;
    }
    if (nSlot == _showSlot) return;
    ShowFiltered([nSlot](const Table::ItemTable& row) {
        return nSlot >= 1 ? row.m_dwSlot == static_cast<uint32_t>(nSlot)
                          : row.m_dwType == ITEM_FIRE_ELEMENT || row.m_dwType == ITEM_UMBRELLA;
    }, nSlot >= 1);
    // Values below 1 are stored as 0, the one number ShowTabs knows for the element view.
    _showSlot = nSlot >= 1 ? nSlot : 0;
    _allView = false;
    ShowTabs();
}

void UIPopupStore::ShowAllEquipment() {
    if (!_allView && _showSlot == kEquipmentView) return;
    ShowFiltered([](const Table::ItemTable& row) { return row.m_dwType == ITEM_EQUIP; }, false);
    _showSlot = kEquipmentView;
    _allView = false;
    ShowTabs();
}

// Keeps the shop's order and closes the gaps between matches: if entries 2, 5, 6 and 9 match, the
// first three fill row 0 and entry 9 starts row 1. Entries without a table row are left out.
void UIPopupStore::ShowFiltered(const std::function<bool(const Table::ItemTable&)>& wanted, bool slotView) {
    const std::vector<stShopItem>& items = GameMgr::Instance().ShopItems();
    RemoveAllItem();
    int placed = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Table::ItemTable* row = items[i]._itemTable;
        // The count moves on only after a successful placement, so after a failed one the next
        // match is offered the same column.
        if (row && wanted(*row) && PlaceItem(static_cast<int>(i), placed % 3)) ++placed;
    }
    ShowGrid(slotView);
}

// Tells which parts each of the three template cells has, so that PlaceItem can plan the whole
// grid without building its rows. One trial row is made, examined and destroyed, and the result is
// kept for later calls. A missing template is not remembered, so the next call tries again.
const std::array<UIPopupStore::CellParts, 3>* UIPopupStore::RowParts() {
    if (_rowParts) return &*_rowParts;
    Ref<Object> probe = ResourceMgr::Instance().GetUITemplate(kRowTemplate);
    if (!probe) return nullptr;
    std::array<CellParts, 3> parts;
    for (int k = 0; k < 3; ++k) {
        Ref<Object> cell = GetUIObject(probe, "Item_" + std::to_string(k + 1));
        if (!cell) continue;
        parts[k] = {true, static_cast<bool>(cell->GetComponentInChildren<platform::Image>(true)),
                    static_cast<bool>(cell->GetComponentInChildren<platform::Label>(true)),
                    static_cast<bool>(cell->GetComponentInChildren<platform::Button>(true))};
    }
    Object::Destroy(probe);
    _rowParts = parts;
    return &*_rowParts;
}

// Plans one cell and builds no objects. It notes how far the cell can be filled, in the order
// icon, name, click, and stops at the first part the template lacks. The return value is true only
// for a complete cell.
bool UIPopupStore::PlaceItem(int idx, int cell) {
    if (cell == 0) {
        if (!RowParts()) {
            Log::Error("objShopItem Is Null : shop_item prefab");
            return false;
        }
        _grid.emplace_back();
    }
    const std::string cellName = "Item_" + std::to_string(cell + 1);
    if (_grid.empty() || !RowParts() || !(*_rowParts)[static_cast<size_t>(cell)].cell) {
        Log::Error("objItem Is Null : " + cellName);
        return false;
    }
    const CellParts& parts = (*_rowParts)[static_cast<size_t>(cell)];
    GridCell& placed = _grid.back()[static_cast<size_t>(cell)];
    // Recorded before the checks, so an incomplete cell still counts as taken and BindRow fills it
    // up to the stage reached.
    placed = {idx, Reached::Activated};
    if (!parts.image) {
        Log::Error("imgItem Is Null!");
        return false;
    }
    placed.reached = Reached::Icon;
    if (!parts.label) {
        Log::Error("txtName Is Null!");
        return false;
    }
    placed.reached = Reached::Name;
    if (!parts.button) {
        Log::Error("btnItem Is Null!");
        return false;
    }
    placed.reached = Reached::Clickable;
    return true;
}

void UIPopupStore::ShowGrid(bool slotView) {
    // Set before Show, because BindRow reads it when the list fills a row.
    _slotView = slotView;
    if (!_list) return;
    _list->Show(_selectItem, static_cast<int>(_grid.size()), [this] { return MakeRow(); },
                [this](Object& row, int r) { BindRow(row, r); });
    // The rows were coloured for this balance, so Update need not recolour them until it changes.
    _colouredFor = GameMgr::Instance().HappyPoint();
}

// Builds an empty row for the list, remembers the template's look of each cell and ties the
// buttons once. The shop entries come later, through BindRow, as often as the row is used again.
Ref<Object> UIPopupStore::MakeRow() {
    Ref<Object> row = ResourceMgr::Instance().GetUITemplate(kRowTemplate);
    if (!row) {
        Log::Error("objShopItem Is Null : shop_item prefab");
        return {};
    }
    if (Ref<Transform> content = ContentOf(_selectItem)) row->transform().SetParent(content, false);
    row->transform().localPosition = {1, 1, 1};
    row->transform().localScale = {1, 1, 1};
    row->transform().localEulerAngles = {0, 0, 0};
    Ref<StoreRow> cells = row->AddComponent<StoreRow>();
    for (int k = 0; k < 3; ++k) {
        StoreRow::Cell& c = cells->cells[static_cast<size_t>(k)];
        c.node = GetUIObject(row, "Item_" + std::to_string(k + 1));
        if (!c.node) continue;
        // The look is read here, before BindRow has changed anything; read later, it would be the
        // look of some shop entry.
        c.active = c.node->activeSelf();
        c.image = c.node->GetComponentInChildren<platform::Image>(true);
        if (c.image) c.sprite = c.image->sprite();
        c.name = c.node->GetComponentInChildren<platform::Label>(true);
        if (c.name) {
            c.nameText = c.name->text();
            c.nameColor = c.name->color;
        }
        // The row template may also show the price beside the happy point icon.
        if (Ref<Object> price = GetUIObject(c.node, "txt_price")) c.price = price->GetComponent<platform::Label>();
        if (c.price) {
            c.priceText = c.price->text();
            c.priceColor = c.price->color;
        }
        c.button = c.node->GetComponentInChildren<platform::Button>(true);
        // The click handler opens whichever entry the cell shows now.
        if (c.button)
            c.button->onClick.AddListener([this, owner = cells, k] {
                if (!owner) return;
                const StoreRow::Cell& shown = owner->cells[static_cast<size_t>(k)];
                if (shown.clickable) OnItemClick(shown.entry);
            });
    }
    return row;
}

// Remembers paths that gave no texture, so scrolling a row back into sight does not ask
// ResourceMgr for the same missing picture again. Empty and "0" paths are not noted, since
// GetTexture turns them away at once.
std::shared_ptr<platform::Texture> UIPopupStore::Icon(const std::string& path) {
    if (_missingIcons.count(path)) return nullptr;
    std::shared_ptr<platform::Texture> tex = GetTexture(path);
    if (!tex && !path.empty() && path != "0") _missingIcons.insert(path);
    return tex;
}

// Fills a row object with the cells planned for grid row r. The object may have shown another row
// before, so each cell is first reset and then built up only to the stage PlaceItem recorded.
void UIPopupStore::BindRow(Object& row, int r) {
    Ref<StoreRow> cells = row.GetComponent<StoreRow>();
    if (!cells || r < 0 || static_cast<size_t>(r) >= _grid.size()) return;
    const std::vector<stShopItem>& items = GameMgr::Instance().ShopItems();
    for (size_t k = 0; k < 3; ++k) {
        StoreRow::Cell& c = cells->cells[k];
        const GridCell& placed = _grid[static_cast<size_t>(r)][k];
        StoreRow::Reset(c);
        // A cell without an entry, as at the end of a last row that is not full, stays as the
        // template made it.
        if (placed.idx < 0 || !c.node) continue;
        c.node->SetActive(true);
        c.entry = placed.idx;
        if (placed.reached < Reached::Icon) continue;
        const stShopItem& item = items[static_cast<size_t>(placed.idx)];
        const Table::ItemTable* table = item._itemTable;
        if (table) ShowTexture(c.image, Icon(table->m_szIconImg));
        if (placed.reached < Reached::Name) continue;
        const std::string name = table ? Text(table->m_dwNameidx) : std::string();
        // The name label needs no check: the stage Name is recorded only if the template cell has
        // one. The price label is optional and is checked.
        c.name->SetText(_slotView ? StageRules::FillPlaceholders("{0}", {name}) : name);
        if (c.price) c.price->SetText(std::to_string(item._itemPrice));
        const platform::Color colour = AffordabilityColor(Affordable(item));
        c.name->color = colour;
        if (c.price) c.price->color = colour;
        c.coloured = true;
        c.clickable = placed.reached == Reached::Clickable;
    }
}

void UIPopupStore::ShowTabs() {
    ActiveControl("img_tab_all_on", _allView);
    // The equipment tab is lit both for a single slot and for the view of all equipment.
    ActiveControl("img_tab_equip_on", !_allView && (_showSlot >= 1 || _showSlot == kEquipmentView));
    ActiveControl("img_tab_element_on", !_allView && _showSlot == 0);
}

void UIPopupStore::OnItemClick(int nIDX) {
    if (!TakeClick()) return;
    const std::vector<stShopItem>& items = GameMgr::Instance().ShopItems();
    // The index is checked here because OpenPurchasePopup uses it without a check.
    if (nIDX < 0 || static_cast<size_t>(nIDX) >= items.size()) {
        Log::Error("OnItemClick Is overflow. INDEX : " + std::to_string(nIDX));
        return;
    }
    OpenPurchasePopup(nIDX);
}

// Opens the popup in one of two forms. With enough points it can be bought from; with too few it
// becomes a confirm box that states the price, the balance and the item's name, and whose OK only
// closes. The index must be valid.
void UIPopupStore::OpenPurchasePopup(int nIDX) {
    const std::vector<stShopItem>& items = GameMgr::Instance().ShopItems();
    // Kept until the answer arrives, as the popup's messages do not carry the index.
    _clickItemIDX = nIDX;
    auto popup = UIMgr::Instance().AddUIPopup("UIPopupShopMsg").As<UIPopupShopMsg>();
    if (!popup) return;
    // The store is both parent and caller, so the popup's answer arrives in ReceiveMessage.
    popup->SetParentUI(self<UIBase>());
    popup->SetCallUI(self<UIBase>());

    const stShopItem& item = items[static_cast<size_t>(nIDX)];
    const Table::ItemTable* row = item._itemTable;
    const std::string name = row ? Text(row->m_dwNameidx) : std::string();
    const int happyPoint = GameMgr::Instance().HappyPoint();
    const std::string price = Fill(STRING_32, {std::to_string(item._itemPrice)});
    std::string message;
    if (!Affordable(item)) {
        popup->SetMessageBoxType(MESSAGEBOX_CONFIRM);
        message = price + "\n" + Fill(STRING_MY_HAPPYPOINT, {std::to_string(happyPoint)}) + "\n\n" +
                  Fill(STRING_39, {platform::KeepTogether(name)});
        popup->SetButtonText(Text(STRING_20));
        // The icon shows what cannot be bought yet; its name goes with it.
        popup->SetItemName(name);
    } else {
        // UseTimeLine brings its own line break, so an item without a use time leaves no blank
        // line.
        message = price + "\n" + Fill(STRING_33, {row ? Text(row->m_dwItemCommentIDX) : std::string()}) +
                  UseTimeLine(item._itemUseTime);
        if (row && row->m_dwType == ITEM_EQUIP) message += "\n" + Fill(STRING_38, {std::to_string(row->m_dwSlot)});
        popup->SetItemName(name);
        popup->SetItemSlotIDX(static_cast<uint32_t>(nIDX));
        popup->SetButtonText(Text(STRING_37));
    }
    popup->SetMessage(ReplaceLineBreaks(message));
    if (row) popup->SetItemIcon(GetTexture(row->m_szIconImg), item._itemPrice, Affordable(item));
}

// Handles the answers of the purchase popup and the results of advertisements. Whatever the
// message, the clicked item is forgotten at the end, so a further OK without a new click buys
// nothing.
void UIPopupStore::ReceiveMessage(int nMessage, const std::string& szCallUID, int nValue) {
    (void)szCallUID;
    (void)nValue;
    GameMgr& game = GameMgr::Instance();
    const std::vector<stShopItem>& items = game.ShopItems();
    switch (nMessage) {
        case UI_MESSAGE_AD_REWARDAD:
            // The points are added and saved right away; only the box that tells of them waits.
            StartSequence(ADResultMessageBox());
            game.AddHappyPoint(kAdRewardPoints);
            game.SaveHappyPoint();
            break;
        case UI_MESSAGE_AD_REWARDAD_STOP:
            StartSequence(ADStopResultMessageBox());
            game.AddHappyPoint(kAdClosedPoints);
            game.SaveHappyPoint();
            break;
        case UI_MESSAGE_MSGBOX_OK: {
            if (_clickItemIDX < 0 || static_cast<size_t>(_clickItemIDX) >= items.size()) break;
            const stShopItem& item = items[static_cast<size_t>(_clickItemIDX)];
            // The points may have been spent since the popup said Buy (a fire
            // stone from the game end popup above it): the store asks again,
            // in the words it uses when the points do not suffice.
            if (!Affordable(item)) {
                // Nothing has been taken at this point. The new popup is of the confirm kind and
                // sends no OK, so it does not matter that the index is cleared below.
                OpenPurchasePopup(_clickItemIDX);
                break;
            }
            // Widened before the minus, so a price of 300 becomes -300 and an unsigned type cannot
            // wrap. The balance was checked just above, so it does not fall below zero.
            game.AddHappyPoint(-static_cast<int64_t>(item._itemPrice));
            game.SaveHappyPoint();
            const uint32_t type = item._itemTable ? item._itemTable->m_dwType : 0;
            if (type == ITEM_FIRE_ELEMENT) {
                // Fire elements and umbrellas are not added to the player's items here: the parent
                // gets the shop index and deals with them. Equipment is stored and saved first,
                // and the parent hears of it afterwards.
                SendToMessage(UI_MESSAGE_MSGBOX_BUY_ITEM_FIRE_ELEMENT, "", _clickItemIDX);
            } else if (type == ITEM_UMBRELLA) {
                SendToMessage(UI_MESSAGE_MSGBOX_BUY_ITEM_UMBRELLA, "", _clickItemIDX);
            } else if (type == ITEM_EQUIP) {
                StartSequence(ConfirmMessageBox());
                game.AddItem(static_cast<int>(item._itemIDX), platform::TruncToInt(item._itemUseTime));
                game.SaveItemData();
                SendToMessage(UI_MESSAGE_MSGBOX_BUY_ITEM_EQUP, "", _clickItemIDX);
            }
            break;
        }
        default:
            break;
    }
    _clickItemIDX = -1;
}

void UIPopupStore::OpenResultBox(const std::string& message) {
    auto box = UIMgr::Instance().AddUIPopup("UIPopupMsgBox").As<UIPopupMsgBox>();
    if (!box) return;
    // The box answers to the current UI, while the store is only named as its caller.
    box->SetParentUI(UIMgr::Instance().CurrentUI());
    box->SetCallUI(self<UIBase>());
    box->SetMessageBoxType(MESSAGEBOX_CONFIRM);
    box->SetMessage(message);
    box->SetButtonConfirmText(Text(STRING_20));
    // It comes a moment after what the player did.
    box->HoldTouchesBriefly();
}

// Reports a purchase a moment after it. The message is put together before the wait, because
// ReceiveMessage sets _clickItemIDX to -1 when it ends and the name could not be found later.
platform::Sequence UIPopupStore::ConfirmMessageBox() {
    const std::vector<stShopItem>& items = GameMgr::Instance().ShopItems();
    std::string name;
    if (_clickItemIDX >= 0 && static_cast<size_t>(_clickItemIDX) < items.size() && items[_clickItemIDX]._itemTable)
        name = Text(items[_clickItemIDX]._itemTable->m_dwNameidx);
    // A name set into a sentence does not break across lines.
    const std::string message = Fill(STRING_41, {platform::KeepTogether(name)});
    co_await platform::WaitSeconds(0.2f);
    PlayClickSound(SOUND_EFF_POPUP);
    OpenResultBox(message);
}

platform::Sequence UIPopupStore::ADResultMessageBox() {
    const std::string message = Text(STRING_42);
    co_await platform::WaitSeconds(0.1f);
    PlayClickSound(SOUND_EFF_POPUP_NOTY);
    OpenResultBox(message);
}

platform::Sequence UIPopupStore::ADStopResultMessageBox() {
    const std::string message = Text(STRING_52);
    co_await platform::WaitSeconds(0.1f);
    PlayClickSound(SOUND_EFF_POPUP_NOTY);
    OpenResultBox(message);
}

// A tap on the view already shown still makes the click sound and starts the cool-down, but
// changes nothing.
void UIPopupStore::OnBtnClickAllView() {
    if (!TakeClick()) return;
    if (_allView) return;
    SendToMessage(UI_MESSAGE_MSGBOX_SLOT_RESET, "", 0);
    InitShop(true, -1);
    // Clears the remembered slot; otherwise InitShop would take a return to that slot for the view
    // already shown and leave all items in the grid.
    _showSlot = -1;
    _allView = true;
}

void UIPopupStore::OnBtnClickElementView() {
    if (!TakeClick()) return;
    InitShop(false, 0);
}

void UIPopupStore::OnBtnClickEquipView() {
    if (!TakeClick()) return;
    if (!_allView && _showSlot == kEquipmentView) return;
    // Every spot's equipment: no single spot is chosen on the stage any more.
    SendToMessage(UI_MESSAGE_MSGBOX_SLOT_RESET, "", 0);
    ShowAllEquipment();
}

void UIPopupStore::OnBtnClickClose() {
    if (!TakeClick()) return;
    // The stage is told before the store closes. With a parent of another type this step is
    // skipped and the popup simply closes.
    if (auto stage = ParentUI().As<UIStage>()) stage->SetShopComponent(false);
    CloseThisPopup();
}

}  // namespace Framework::UI
