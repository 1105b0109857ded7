// vosket-fxpreview: plays an effect template on the fixed step and draws it
// at chosen moments, side by side, into one PNG.
//
//   vosket-fxpreview Prefabs/fx/Fire_6 /tmp/fire6.png --times 0.5,1,2,4
//       [--at 540,1430] [--scale 0.5] [--bg #0d1030] [--pit] [--crop x,y,w,h]
//
// Coordinates are canvas units of the 1080x1920 reference, y up. --pit draws
// the stone ring and logs under the effect, centred on --at. --crop shows
// only a part of the reference canvas (in reference units).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/media/Renderer.h"
#include "platform/media/Texture.h"
#include "platform/media/ParticleSystem.h"
#include "platform/resources/Assets.h"
#include "platform/resources/ResourceStore.h"
#include "platform/resources/Template.h"
#include "platform/ui/Graphic.h"

using namespace platform;

namespace {

// An empty string gives an empty list, and an item that is not a number reads as 0, so "1,,2"
// becomes 1, 0, 2. Callers that need a fixed count check the size themselves.
std::vector<float> Floats(const std::string& s) {
    std::vector<float> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(std::strtof(item.c_str(), nullptr));
    return out;
}

// Scale applies first, then the turn about z, then the offset. The z position and the x and y
// angles have no effect on the drawing.
Affine2D LocalOf(const Transform& t) {
    return Affine2D::Translate(t.localPosition.x, t.localPosition.y) * Affine2D::RotateDegrees(t.localEulerAngles.z) *
           Affine2D::Scale(t.localScale.x, t.localScale.y);
}

// An inactive object hides its whole subtree, while a disabled Graphic hides only itself. An
// object's own graphics are drawn before its children, so children land on top.
void DrawTree(Object& obj, const Affine2D& parent, SDL_Renderer* r) {
    if (!obj.activeSelf()) return;
    Affine2D m = parent * LocalOf(obj.transform());
    for (const auto& c : obj.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) {
            DrawContext ctx;
            ctx.target = r;
            ctx.toScreen = m;
            g->Draw(ctx);
        }
    for (const auto& child : obj.children()) DrawTree(*child, m, r);
}

void DrawImage(SDL_Renderer* r, const Affine2D& canvas, const std::string& path, Vec2 centre, Vec2 size) {
    auto tex = Assets::Main().LoadTexture(path);
    if (!tex) return;
    DrawContext ctx;
    ctx.target = r;
    ctx.toScreen = canvas;
    ctx.DrawTexture(*tex, {}, {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}, Color::White());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <template> <out.png> [--times a,b,c] [--at x,y] [--scale s] [--bg #rrggbb] [--pit] [--crop x,y,w,h]\n", argv[0]);
        return 2;
    }
    std::string path = argv[1], out = argv[2];
    std::vector<float> times{0.5f, 1, 2, 4};
    Vec2 at{540, 960};
    float scale = 0.5f;
    unsigned bgR = 0x0d, bgG = 0x10, bgB = 0x30;
    bool pit = false;
    Rect crop{0, 0, 1080, 1920};
    // Options that take a value step i past it. A missing value arrives as an empty string, and
    // unknown arguments are passed over.
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        std::string next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--times") times = Floats(next), ++i;
        else if (a == "--at") {
            auto v = Floats(next);
            // A wrong number of coordinates keeps the default position.
            if (v.size() == 2) at = {v[0], v[1]};
            ++i;
        } else if (a == "--scale") scale = std::strtof(next.c_str(), nullptr), ++i;
        else if (a == "--bg") std::sscanf(next.c_str(), "#%02x%02x%02x", &bgR, &bgG, &bgB), ++i;
        else if (a == "--pit") pit = true;
        else if (a == "--crop") {
            auto v = Floats(next);
            if (v.size() == 4) crop = {v[0], v[1], v[2], v[3]};
            ++i;
        }
    }
    ResourceStore::Main().SetRoot(FXPREVIEW_RESOURCES);
    int panelW = static_cast<int>(crop.w * scale), panelH = static_cast<int>(crop.h * scale);
    int n = static_cast<int>(times.size());
    // Panels sit in a row with 4 pixels between them. Four times at scale 0.5 on the full canvas
    // give 540x960 panels and a surface 4 * 540 + 12 = 2172 wide.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, panelW * n + 4 * (n - 1), panelH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    // A failed surface also ends here, since SDL makes no software renderer for a null surface.
    if (!r) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    // This grey stays visible only in the gaps, because each panel fills its own area below.
    SDL_SetRenderDrawColor(r, 60, 60, 60, 255);
    SDL_RenderClear(r);

    World world;
    Clock::Main().Reset();
    auto t = Assets::Main().LoadTemplate(path);
    if (!t) {
        std::fprintf(stderr, "no template %s\n", path.c_str());
        return 1;
    }
    Ref<Object> fx = t->Instantiate();
    fx->transform().localPosition = {at.x, at.y, -30};
    if (Ref<ParticleSystem> ps = fx->GetComponent<ParticleSystem>()) ps->Play();
    else std::fprintf(stderr, "warning: no particle system on the root\n");

    int panel = 0;
    for (float until : times) {
        // The simulation carries on from one panel to the next, so the times must ascend; a time
        // already passed draws the current state again. The small tolerance keeps rounding in the
        // summed steps from adding an extra one: 0.5 s should take 30 steps.
        while (Clock::Main().time < until - 1e-6) {
            Clock::Main().Advance(1.0 / 60.0);
            world.RunStarts();
            world.RunUpdates();
            world.sequences().ResumeDue();
            world.RunDestroys();
        }
        // The canvas matrix below flips y and puts crop.y on the panel's bottom edge. With the
        // defaults, canvas point (540, 960) lands 270 pixels right of x0 and 480 down.
        int x0 = panel * (panelW + 4);
        SDL_Rect clip{x0, 0, panelW, panelH};
        // Without the clip, wide effects would spill into neighbouring panels.
        SDL_RenderSetClipRect(r, &clip);
        SDL_SetRenderDrawColor(r, static_cast<Uint8>(bgR), static_cast<Uint8>(bgG), static_cast<Uint8>(bgB), 255);
        SDL_RenderFillRect(r, &clip);
        // Canvas (y up, reference units) to this panel's pixels.
        Affine2D canvas{scale, 0, 0, -scale, x0 - crop.x * scale, panelH + crop.y * scale};
        // The ring and logs go down before the effect so that the flames cover them.
        if (pit) {
            DrawImage(r, canvas, "Textures/Stage/stone_ring", {at.x, at.y - 4}, {520, 260});
            DrawImage(r, canvas, "Textures/Stage/logs", {at.x, at.y + 2}, {380, 220});
        }
        DrawTree(*fx, canvas, r);
        int alive = 0;
        for (auto& ps : fx->GetComponentsInChildren<ParticleSystem>(true)) alive += ps->particleCount();
        std::printf("t=%.2f particles=%d\n", until, alive);
        ++panel;
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderPresent(r);
    // The pixels must be saved while the renderer lives, and the renderer goes before the surface
    // it draws into.
    bool ok = Renderer::SaveTarget(r, out);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return ok ? 0 : 1;
}
