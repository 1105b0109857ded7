#pragma once
// Canvases: the roots of UI drawing. A root canvas maps its reference
// resolution (1080x1920 by default) onto the main camera's viewport, scaled to
// fit. Every active canvas draws in order of its sorting order, then of its
// place in the hierarchy; inside, nodes draw in hierarchy order (parents
// before children, children in index order). A nested canvas draws with its
// parent canvas unless it overrides the sorting.
#include <SDL.h>

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;
    Vec2 referenceResolution{1080, 1920};

    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode m) { renderMode = m; }
    void SetRenderMode(int m) { renderMode = static_cast<RenderMode>(m); }
    void SetWorldCamera(const Ref<Camera>& cam) { worldCamera = cam; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    // The canvas that draws this one's nodes: itself when it is a root or
    // overrides the sorting, otherwise the nearest such canvas above.
    bool isRootCanvas() const;
    // Screen pixels per canvas unit: the reference resolution fitted into
    // the viewport.
    float scaleFactor() const;
    // The viewport this canvas draws into, in screen pixels (origin
    // bottom-left).
    Rect PixelViewport() const;

    void OnCreate() override;
};

// Multiplies the alpha of everything below it; can also stop raycasts.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips what its subtree draws (and where it can be hit) to its rect.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

// One graphic placed for this frame.
struct DrawItem {
    Graphic* graphic = nullptr;
    Ref<Graphic> ref;
    DrawContext ctx;
    bool clipped = false;
    SDL_Rect clip{};            // target pixels
    bool raycastBlocked = false;  // under a group that blocks no raycasts
    bool interactable = true;     // under a group that allows interaction
    bool hidden = false;          // a mask's own graphic it does not show
};

// Walks the canvases of the current world. The renderer's drawer and the
// event routing use the same walk so that what is hit is what is drawn.
class CanvasRenderer {
public:
    static CanvasRenderer& Main();

    // Registers the drawer with the frame renderer (once).
    void Install();
    // Runs the layouts, then lists every graphic in draw order.
    std::vector<DrawItem> Collect();
    // Draws every canvas into target.
    void Draw(SDL_Renderer* target);

    // Graphics drawn by the last Draw (not fully transparent ones count).

private:
    bool installed_ = false;
};

// Runs every layout group under root (children before parents).
void ApplyLayouts(Object& root);

}  // namespace platform
