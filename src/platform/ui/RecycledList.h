#pragma once
// A long list in a scroll view that builds only the rows it can show: those
// in sight and `margin` more each way. As the list scrolls, the same row
// objects are bound to other entries, so a list of thousands costs what a
// screenful costs. The rows stand in the content's vertical layout in list
// order, and its padding stands in for the rows above and below them: the
// content is as tall as the whole list and scrolls, clamps and takes the
// wheel as if every row were there. Every row is as tall as the first one
// made.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"

namespace platform {

class RecycledList : public Component {
public:
    // A fresh row object (the list parents it to its node), or none.
    using MakeRow = std::function<Ref<Object>()>;
    // Shows entry `index` in `row`, which may have shown another entry.
    using BindRow = std::function<void(Object& row, int index)>;

    // Rows built beyond those in sight, above and below.
    int margin = 1;

    // Lists `count` entries in `view`, whose content is this node. The rows
    // in sight are built and bound at once.
    void Show(const Ref<ScrollView>& view, int count, MakeRow make, BindRow bind);
    // Destroys the rows built; the list is empty.
    void Clear();
    // Binds rows to the entries now in sight; runs each frame and whenever
    // the view scrolls.
    void Refresh();

    int count() const { return count_; }
    // The entry the first row built shows, and the rows built in list order.
    int firstIndex() const { return first_; }
    const std::vector<Ref<Object>>& rows() const { return rows_; }
    // The entries the rows built show: [first, last].
    std::pair<int, int> Window() const;

    void Update() override { Refresh(); }

private:
    Ref<Object> MakeOne();
    void Drop(const Ref<Object>& row);

    Ref<ScrollView> view_;
    Ref<VerticalLayout> layout_;
    Padding base_;  // the layout's own padding, before the list's stand-ins
    bool haveBase_ = false;
    bool listening_ = false;
    bool makeFailed_ = false;  // a row could not be made: no retry until Show
    MakeRow make_;
    BindRow bind_;
    int count_ = 0;
    int first_ = 0;
    float rowHeight_ = 0;
    std::vector<Ref<Object>> rows_;
};

}  // namespace platform
