#pragma once
// The item store over the campfire: a scrolling grid of the goods, three to a
// row, in three views (every item, the equipment of one spot by the fire, the
// fire elements and umbrellas). A cell opens the purchase popup; its answer
// (buy, or a rewarded advertisement) comes back through ReceiveMessage.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/Define.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "ui/UIPopupBase.h"

namespace platform {
class RecycledList;
class ScrollView;
class Texture;
}  // namespace platform

namespace Framework::UI {

class UIPopupStore : public UIPopupBase {
public:
    static constexpr const char* kFullTypeName = "Framework.UI.UIPopupStore";
    static constexpr const char* kRowTemplate = "shop_item";
    static constexpr float kClickCoolDown = 0.2f;
    static constexpr int kAdRewardPoints = 30;
    static constexpr int kAdClosedPoints = 5;

    std::string UIID() const override { return kFullTypeName; }
    std::vector<std::string> CloseButtons() const override { return {"btn_close"}; }
    bool RegisterControls() override;
    void UnRegisterControls() override;
    void ReceiveMessage(int nMessage, const std::string& szCallUID, int nValue) override;
    void Update() override;

    // Rebuilds the grid: every item (AllView), the equipment of spot nSlot
    // (nSlot >= 1) or the fire elements and umbrellas (nSlot <= 0). Asking
    // for the view already shown does nothing.
    void InitShop(bool AllView, int nSlot);
    // Opens the purchase popup for shop list entry nIDX.
    void OnItemClick(int nIDX);
    void OnBtnClickAllView();
    void OnBtnClickClose();
    // The other two tabs: the fire elements and umbrellas, and the equipment
    // of every spot.
    void OnBtnClickElementView();
    void OnBtnClickEquipView();
    // The grid of every equipment item, in list order.
    void ShowAllEquipment();
    // _showSlot while ShowAllEquipment's grid is shown.
    static constexpr int kEquipmentView = -2;

    platform::Sequence ConfirmMessageBox();
    platform::Sequence ADResultMessageBox();
    platform::Sequence ADStopResultMessageBox();

    // A store is open: the banner stays hidden meanwhile, or it would cover
    // the store's title and close button.
    static bool IsOpen();

    // The texture at exactly that resource path; none for "" and "0".
    static std::shared_ptr<platform::Texture> GetTexture(const std::string& szTexName);
    // The picture of img becomes the whole of tex, keeping pivot and border.
    static void ShowTexture(const DEFINE::ImageRef& img, const std::shared_ptr<platform::Texture>& tex);
    // The use-time line of the purchase message (hours, minutes or seconds,
    // after a line break); empty for less than a second.
    static std::string UseTimeLine(float useTime);
    // Yellow when the player can pay the price, red when not.
    static platform::Color AffordabilityColor(bool affordable);
    void RemoveAllItem();

    // Read access for the stage and for tests.
    // The grid's rows (each holds up to three shop entries), and the row
    // objects built for the ones in sight.
    int GridRows() const { return static_cast<int>(_grid.size()); }
    Ref<platform::RecycledList> GridList() const { return _list; }
    int ClickItemIDX() const { return _clickItemIDX; }
    float ClickTime() const { return _clickTime; }
    bool AllView() const { return _allView; }
    int ShowSlot() const { return _showSlot; }

private:
    // False while the cool-down runs; otherwise starts it and plays the click.
    bool TakeClick();
    // Places shop entry idx at cell position cell (0..2) of the grid,
    // starting a row at position 0; true when the cell takes clicks. The
    // failures of the row template are logged here, once per item.
    bool PlaceItem(int idx, int cell);
    // The purchase popup for shop list entry nIDX: Buy when the points
    // suffice, otherwise the not-enough message with its advertisement.
    void OpenPurchasePopup(int nIDX);
    // Rebuilds the grid from the shop list entries whose row is wanted.
    void ShowFiltered(const std::function<bool(const Table::ItemTable&)>& wanted, bool slotView);
    // Builds the row objects for the grid's rows in sight.
    void ShowGrid(bool slotView);
    // A row object from the row template, set up as the grid wants it.
    Ref<Object> MakeRow();
    // Shows grid row r in a row object built before.
    void BindRow(Object& row, int r);
    // Lights the tab of the view shown.
    void ShowTabs();
    // A confirm box over the stage, answered to it, with the store as caller.
    void OpenResultBox(const std::string& message);
    // The icon of an item, or none; a path that failed once is not asked again.
    std::shared_ptr<platform::Texture> Icon(const std::string& path);
    // Recolours the names and prices of the rows built.
    void ColourCells();

    // How far placing an item into a cell got: the parts a cell of the row
    // template lacks are the same in every row.
    enum class Reached { Activated, Icon, Name, Clickable };
    struct GridCell {
        int idx = -1;  // shop list entry; -1: no item placed
        Reached reached = Reached::Activated;
    };
    using GridRow = std::array<GridCell, 3>;
    // What each cell of the row template holds (learnt from one row).
    struct CellParts {
        bool cell = false, image = false, label = false, button = false;
    };
    const std::array<CellParts, 3>* RowParts();

    std::vector<GridRow> _grid;
    bool _slotView = false;
    std::optional<std::array<CellParts, 3>> _rowParts;
    std::unordered_set<std::string> _missingIcons;
    Ref<platform::RecycledList> _list;
    int _colouredFor = 0;  // the happy points the colours were chosen for

    Ref<platform::ScrollView> _selectItem;
    int _clickItemIDX = -1;
    float _clickTime = 0;
    bool _allView = false;
    int _showSlot = -1;
};

}  // namespace Framework::UI
