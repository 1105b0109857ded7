#pragma once
// Drawing a frame: the whole target is cleared to black, then each camera's
// viewport to its clear colour, then whatever draws itself in that camera
// (canvases register drawers here).
#include <functional>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace platform {

class Renderer {
public:
    static Renderer& Main();

    // Draws one frame into target (the engine's render hook calls this).
    void DrawFrame(SDL_Renderer* target);

    // Drawers run in order of their layer, after the camera clears.
    using Drawer = std::function<void(SDL_Renderer*)>;
    int AddDrawer(int layer, Drawer d);
    void RemoveDrawer(int id);

    // Saves what the target shows now as a PNG (or JPG by extension).
    static bool SaveTarget(SDL_Renderer* target, const std::string& file);

private:
    struct Entry {
        int id;
        int layer;
        Drawer draw;
    };
    std::vector<Entry> drawers_;
    int nextId_ = 1;
};

}  // namespace platform
