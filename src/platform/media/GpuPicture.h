#pragma once
// The GPU path's kept picture: a frame that starts with the same run of
// quads as the frame before (the backdrop) draws that run once into a
// texture and, from the next frame on, copies the texture instead of
// drawing the run again, as the software target keeps its own picture.
// While a frame's quads match the kept run they are held back; the first
// that differs (or anything drawn through SDL otherwise) draws what was
// held back first, so the order of what reaches the target never changes.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

class GpuPicture {
public:
    static GpuPicture& Main();

    // Most corners a quad can have (a fan of triangles).
    static constexpr int kMaxCorners = 16;

    // A frame on target starts black with view in color (nothing is
    // cleared yet: the picture may stand for the clear too).
    void BeginFrame(SDL_Renderer* target, const SDL_Rect& view, SDL_Color color);
    void EndFrame();
    // A convex polygon (a fan) with the texture's blend mode as it is now,
    // under the renderer's clip; pixels: what it covers. Drawn, held back,
    // or stood for by the picture. With draw false nothing reaches the
    // target (a benchmark counting what would be drawn).
    void Submit(SDL_Renderer* target, SDL_Texture* tex, const SDL_Vertex* corners, int n, double pixels, bool draw);
    // What stands for a frame's clear (black, view in color) in a kept
    // picture's key, on either path.
    static uint64_t ClearKey(const SDL_Rect& view, SDL_Color color);
    // Call before drawing through SDL itself.
    void BeforeSdlDraw(SDL_Renderer* target);
    // Marks a texture just made, so that one made later at the address of
    // one gone is never taken for it.
    static void Stamp(SDL_Texture* tex);
    // Whether a frame's leading run is kept (on by default).
    void SetKeeping(bool on);
    bool keeping() const { return keeping_; }
    // Quads the last frame took from the picture instead of drawing.
    size_t QuadsFromPictureLastFrame() const { return fromPictureLastFrame_; }
    // Destroys the picture made for renderer (before it is destroyed).
    void Release(SDL_Renderer* target);

private:
    struct Quad {
        SDL_Texture* tex = nullptr;
        void* stamp = nullptr;
        int blend = 0;
        int n = 0;
        SDL_Vertex corners[kMaxCorners];
        SDL_Rect clip{0, 0, 0, 0};  // all 0: none
        double pixels = 0;
        bool Same(const Quad& o) const;
    };
    void Draw(const Quad& q);
    void ClearNow();
    void ReplayHeld();
    void Snapshot(size_t quads);
    void RunEnds(size_t i);
    double Screen() const;

    SDL_Renderer* target_ = nullptr;
    bool keeping_ = true;
    bool inFrame_ = false;
    bool drawing_ = true;
    SDL_Rect view_{};
    SDL_Color color_{};
    uint64_t clearKey_ = 0;
    bool clearPending_ = false;
    // This frame's quads and the last frame's.
    std::vector<Quad> quads_, previous_;
    bool matchingPrevious_ = false;
    double leadingPixels_ = 0;
    // The picture and the run it stands for.
    SDL_Texture* picture_ = nullptr;
    int pictureW_ = 0, pictureH_ = 0;
    bool valid_ = false;
    uint64_t pictureClearKey_ = 0;
    std::vector<Quad> pictureQuads_;
    double picturePixels_ = 0;
    bool holding_ = false;
    size_t held_ = 0;
    size_t fromPicture_ = 0, fromPictureLastFrame_ = 0;
};

}  // namespace platform
