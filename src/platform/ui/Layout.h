#pragma once
// Layout groups place their active children: a vertical list or a grid. They
// run every frame before drawing and hit tests, so they follow children added,
// removed or shown. With fitContent the node's own height grows to hold its
// children (scroll contents).
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace platform {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContent = false;
    // Places the children now.
    virtual void Apply() = 0;
    // The height the children need, padding included.
    virtual float PreferredHeight() const = 0;
};

class VerticalLayout : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = true;
    bool controlChildHeight = false;
    bool childForceExpandWidth = true;
    void Apply() override;
    float PreferredHeight() const override;
};

class GridLayout : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int constraintCount = 0;  // columns; 0: as many as fit the width
    int Columns() const;
    void Apply() override;
    float PreferredHeight() const override;
};

}  // namespace platform
