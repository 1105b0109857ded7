#pragma once
// The item store over the campfire: a scrolling grid of the goods, three to a
// row, in three views (every item, the equipment of one spot by the fire, the
// fire elements and umbrellas). A cell opens the purchase popup; its answer
// (buy, or a rewarded advertisement) comes back through ReceiveMessage.
#include <vector>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Define.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "ui/UIPopupBase.h"

namespace platform {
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
    int ClickItemIDX() const { return _clickItemIDX; }
    float ClickTime() const { return _clickTime; }
    bool AllView() const { return _allView; }
    int ShowSlot() const { return _showSlot; }

private:
    // False while the cool-down runs; otherwise starts it and plays the click.
    bool TakeClick();
    // Fills the cell at position cell (0..2) with shop entry idx, starting a
    // row at position 0; true when the cell got its click handler.
    bool PlaceItem(int idx, int cell, bool slotView);
    // The purchase popup for shop list entry nIDX: Buy when the points
    // suffice, otherwise the not-enough message with its advertisement.
    void OpenPurchasePopup(int nIDX);
    // Rebuilds the grid from the shop list entries whose row is wanted.
    void ShowFiltered(const std::function<bool(const Table::ItemTable&)>& wanted, bool slotView);
    // Lights the tab of the view shown.
    void ShowTabs();
    // A confirm box over the stage, answered to it, with the store as caller.
    void OpenResultBox(const std::string& message);

    // A placed cell's labels, recoloured when the happy points change.
    struct Cell {
        DEFINE::LabelRef name, price;
        int idx;  // shop list entry
    };
    void ColourCell(const Cell& cell);
    std::vector<Cell> _cells;
    int _colouredFor = 0;  // the happy points the colours were chosen for

    Ref<platform::ScrollView> _selectItem;
    Ref<Object> _currentRow;
    int _clickItemIDX = -1;
    float _clickTime = 0;
    bool _allView = false;
    int _showSlot = -1;
};

}  // namespace Framework::UI
