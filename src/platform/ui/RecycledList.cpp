/*
 * Keeps a short run of row objects bound to the entries a scroll view can show. Show resets the
 * list, finds or adds the vertical layout and ends in Refresh, which scroll events and the frame
 * update also reach. Refresh takes its range from Window, reuses rows that left it, gets more from
 * MakeOne and turns the entries not built into padding. Throughout, rows_[k] shows entry first_ +
 * k.
 */
#include "platform/ui/RecycledList.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectLayout.h"

namespace platform {

void RecycledList::Show(const Ref<ScrollView>& view, int count, MakeRow make, BindRow bind) {
    Clear();
    view_ = view;
    make_ = std::move(make);
    bind_ = std::move(bind);
    count_ = std::max(0, count);
    layout_ = object().GetComponent<VerticalLayout>();
    if (!layout_) {
        layout_ = object().AddComponent<VerticalLayout>();
        layout_->fitContent = true;
    }
    // Taken only once, since Refresh later overwrites the layout's padding; Clear puts this copy
    // back before a new list starts.
    if (!haveBase_) {
        base_ = layout_->padding;
        haveBase_ = true;
    }
    if (view_ && !listening_) {
        // A drag or the wheel rebinds at once, before anything hit-tests.
        view_->onValueChanged.AddListener([list = self<RecycledList>()](float) {
            if (list) list->Refresh();
        });
        listening_ = true;
    }
    Refresh();
}

void RecycledList::Drop(const Ref<Object>& row) {
    if (!row) return;
    Object::Destroy(row);
    // Detaching takes the row out of this node's children, so the layout's next pass does not
    // place it.
    row->transform().SetParent({}, false);
}

void RecycledList::Clear() {
    for (const Ref<Object>& row : rows_) Drop(row);
    rows_.clear();
    count_ = 0;
    first_ = 0;
    rowHeight_ = 0;
    makeFailed_ = false;
    if (layout_ && haveBase_) layout_->padding = base_;
}

Ref<Object> RecycledList::MakeOne() {
    if (makeFailed_ || !make_) return {};
    Ref<Object> row = make_();
    if (!row) {
        makeFailed_ = true;
        return {};
    }
    if (row->parent() != &object()) row->transform().SetParent(transformRef(), false);
    if (rowHeight_ <= 0) {
        const Transform& t = row->transform();
        // Equal vertical anchors span no height, so sizeDelta.y is the whole height; a stretched
        // row depends on its parent's rect, which is why parenting comes first.
        rowHeight_ = t.anchorMin.y == t.anchorMax.y ? t.sizeDelta.y : RectLayout::Place(*row).localRect.h;
    }
    return row;
}

std::pair<int, int> RecycledList::Window() const {
    if (count_ <= 0) return {0, -1};
    const float spacing = layout_ ? layout_->spacing : 0;
    const float pitch = std::max(1.0f, rowHeight_ + spacing);
    const float viewHeight = view_ ? std::max(0.0f, view_->viewportSize().y) : 0;
    const float total = base_.top + base_.bottom + count_ * rowHeight_ + (count_ - 1) * spacing;
    const float offset = view_ ? std::clamp(view_->scrollOffset(), 0.0f, std::max(0.0f, total - viewHeight)) : 0;
    auto rowAt = [&](float y) {
        return std::clamp(static_cast<int>(std::floor((y - base_.top) / pitch)), 0, count_ - 1);
    };
    // With 100 rows of height 90, spacing 10, no padding, margin 1 and a view 300 high at offset
    // 250, the pitch is 100, rowAt gives 2 and 5, and the result is {1, 6}.
    return {std::max(0, rowAt(offset) - margin), std::min(count_ - 1, rowAt(offset + viewHeight) + margin)};
}

void RecycledList::Refresh() {
    if (count_ <= 0 || !layout_) return;
    // The first row tells how tall rows are.
    Ref<Object> spare;
    if (rowHeight_ <= 0 && !(spare = MakeOne())) return;
    const auto [first, last] = Window();
    bool same = first == first_ && static_cast<int>(rows_.size()) == last - first + 1;
    // An empty reference forces a rebuild even when the range has not moved.
    for (const Ref<Object>& row : rows_) same = same && row;
    if (same && !spare) return;

    std::vector<Ref<Object>> next(static_cast<size_t>(last - first + 1));
    std::vector<Ref<Object>> free;
    if (spare) free.push_back(spare);
    for (size_t k = 0; k < rows_.size(); ++k) {
        const int index = first_ + static_cast<int>(k);
        if (!rows_[k]) continue;
        if (index >= first && index <= last) next[static_cast<size_t>(index - first)] = rows_[k];
        else free.push_back(rows_[k]);
    }
    for (int index = first; index <= last; ++index) {
        Ref<Object>& slot = next[static_cast<size_t>(index - first)];
        if (slot) continue;
        if (!free.empty()) {
            slot = free.back();
            free.pop_back();
        } else if (!(slot = MakeOne())) {
            break;
        }
        if (bind_) bind_(*slot, index);
    }
    // A row that could not be made ends the rows built there.
    const auto gap = std::find_if(next.begin(), next.end(), [](const Ref<Object>& r) { return !r; });
    // Kept rows past the gap go too, because rows_ may have no holes; Drop ignores the empty
    // slots.
    free.insert(free.end(), gap, next.end());
    next.erase(gap, next.end());
    for (const Ref<Object>& row : free) Drop(row);
    rows_ = std::move(next);
    first_ = first;

    // The rows in list order, the ones not built standing in as padding.
    const float pitch = rowHeight_ + layout_->spacing;
    for (size_t k = 0; k < rows_.size(); ++k) rows_[k]->SetSiblingIndex(static_cast<int>(k));
    // For rows 1 to 6 of 100 at pitch 100, this adds 100 above and 9300 below.
    layout_->padding.top = base_.top + static_cast<float>(first_) * pitch;
    layout_->padding.bottom =
        base_.bottom + static_cast<float>(count_ - first_ - static_cast<int>(rows_.size())) * pitch;
    layout_->Apply();
}

}  // namespace platform
