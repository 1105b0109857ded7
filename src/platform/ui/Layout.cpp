/*
 * Stacks a node's active children in a column or sets them in a grid, by rewriting their anchors,
 * size and position. Heights are gathered from the children upward through PreferredHeight, which
 * can ask a nested group in turn, and Apply then places the children downward from the top
 * padding. With fitContent, Apply must resize the node before it reads its size, because alignment
 * shares out the space left in that size. Nothing is kept between calls.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/RectLayout.h"

namespace platform {

namespace {
// Inactive children and those about to be destroyed are left out, so they take no space and no
// gap.
std::vector<Transform*> LaidOutChildren(Object& o) {
    std::vector<Transform*> out;
    for (const auto& ch : o.children())
        if (ch->activeSelf() && !ch->destroyPending()) out.push_back(&ch->transform());
    return out;
}

// The node's current rect size.
Vec2 SizeOf(const Object& o) {
    // Outside a canvas there is no parent rect to resolve, so sizeDelta stands in; it equals the
    // size only when the anchors meet in a point.
    RectLayout::Placement p = RectLayout::Place(o);
    if (p.valid) return {p.localRect.w, p.localRect.h};
    return o.transform().sizeDelta;
}

// Places a child's rect by its top-left corner, measured from the parent's
// top-left, y downward.
void PlaceChild(Transform& t, float x, float y, float w, float h) {
    // Both anchors go to the parent's top-left corner, which makes sizeDelta the full size. For x
    // 10, y 20, size 100 by 40 and a centred pivot, the anchored position is (60, -40).
    t.isRect = true;
    t.anchorMin = t.anchorMax = {0, 1};
    t.sizeDelta = {w, h};
    t.SetAnchoredPosition({x + t.pivot.x * w, -y - (1 - t.pivot.y) * h});
}

float ChildHeight(Transform& t, float width, bool control) {
    Object& o = t.object();
    // A nested group answers before a label; a child with neither keeps its own height even under
    // control.
    if (control) {
        if (Ref<LayoutGroup> l = o.GetComponent<LayoutGroup>()) return l->PreferredHeight();
        if (Ref<Label> label = o.GetComponent<Label>()) return label->PreferredSize(width).y;
    }
    if (t.anchorMin.y == t.anchorMax.y) return t.sizeDelta.y;
    return SizeOf(o).y;
}

float ChildWidth(Transform& t, float avail) {
    if (t.anchorMin.x == t.anchorMax.x) return t.sizeDelta.x;
    // A child anchored from 0 to 1 with sizeDelta -20 in 300 units comes out 280 wide.
    return avail * (t.anchorMax.x - t.anchorMin.x) + t.sizeDelta.x;
}

// Grows or shrinks the node's height to h, keeping its anchors.
void FitHeight(Object& o, float h) {
    float current = SizeOf(o).y;
    // Adding the difference also works for stretched anchors: a node 500 high that needs 600 gains
    // 100, whatever its anchors contribute. Differences within 0.01 are left alone.
    if (std::fabs(current - h) > 0.01f) o.transform().sizeDelta.y += h - current;
}

float AlignOffset(int index, float free) { return index == 0 ? 0 : index == 1 ? free / 2 : free; }
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }
}  // namespace

float VerticalLayout::PreferredHeight() const {
    auto kids = LaidOutChildren(object());
    float w = SizeOf(object()).x - padding.left - padding.right;
    float h = padding.top + padding.bottom;
    for (Transform* t : kids) h += ChildHeight(*t, w, controlChildHeight);
    // Gaps lie only between children, so an empty list needs just its padding.
    if (kids.size() > 1) h += spacing * static_cast<float>(kids.size() - 1);
    return h;
}

void VerticalLayout::Apply() {
    if (fitContent) FitHeight(object(), PreferredHeight());
    Vec2 size = SizeOf(object());
    float avail = size.x - padding.left - padding.right;
    auto kids = LaidOutChildren(object());
    float y = padding.top;
    float block = PreferredHeight() - padding.top - padding.bottom;
    // Children taller than the space start at the top padding instead of being pushed above it.
    y += AlignOffset(Row(childAlignment), std::max(0.0f, size.y - padding.top - padding.bottom - block));
    for (Transform* t : kids) {
        // The full width is given only when both flags are set; otherwise the child keeps its
        // width and is aligned in the space.
        float w = controlChildWidth && childForceExpandWidth ? avail : ChildWidth(*t, avail);
        float h = ChildHeight(*t, avail, controlChildHeight);
        float x = padding.left + AlignOffset(Column(childAlignment), std::max(0.0f, avail - w));
        PlaceChild(*t, x, y, w, h);
        y += h + spacing;
    }
}

int GridLayout::Columns() const {
    if (constraintCount > 0) return constraintCount;
    float avail = SizeOf(object()).x - padding.left - padding.right;
    // The last column has no gap after it, so one spacing is added first: 320 units with cells of
    // 100 and gaps of 10 give 330 / 110 = 3. The minimum of 1 keeps the divisions by the column
    // count valid.
    return std::max(1, static_cast<int>(std::floor((avail + spacing.x) / (cellSize.x + spacing.x))));
}

float GridLayout::PreferredHeight() const {
    int n = static_cast<int>(LaidOutChildren(object()).size());
    // Rounds up: 7 children in 3 columns take 3 rows.
    int rows = (n + Columns() - 1) / Columns();
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayout::Apply() {
    if (fitContent) FitHeight(object(), PreferredHeight());
    Vec2 size = SizeOf(object());
    auto kids = LaidOutChildren(object());
    int cols = Columns();
    int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    // With fewer children than columns only the used ones count, so two cells in a five-column
    // grid are centred as a pair.
    int usedCols = std::min(cols, static_cast<int>(kids.size()));
    float blockW = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
    float blockH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float x0 = padding.left +
               AlignOffset(Column(childAlignment), std::max(0.0f, size.x - padding.left - padding.right - blockW));
    float y0 = padding.top +
               AlignOffset(Row(childAlignment), std::max(0.0f, size.y - padding.top - padding.bottom - blockH));
    for (size_t i = 0; i < kids.size(); ++i) {
        // Fills row by row: with 3 columns, index 4 lands in column 1 of row 1.
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        PlaceChild(*kids[i], x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y), cellSize.x,
                   cellSize.y);
    }
}

}  // namespace platform
