/*
 * Records each frame's polygons between BeginFrame and EndFrame and compares them, in order, with
 * the frame before. A leading run that repeats and covers enough pixels is drawn once more into a
 * texture by Snapshot; a later frame holds back its matching quads and, when the whole run has
 * come, Submit copies the texture in their place. Any difference goes through ReplayHeld, which
 * draws the held quads before anything newer. The clear is deferred in the same way, so the
 * picture can replace it too. Drawing done directly through SDL must be announced with
 * BeforeSdlDraw, or it would reach the target ahead of held quads.
 */
#include "platform/media/GpuPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/media/Renderer.h"

namespace platform {

namespace {

// The fan of triangles over n corners.
const int* FanIndices() {
    // Built once for the largest fan; a smaller one uses its first 3 * (n - 2) entries. Five
    // corners take nine: 0 1 2, 0 2 3, 0 3 4.
    static const auto* idx = [] {
        static int a[3 * (GpuPicture::kMaxCorners - 2)];
        for (int i = 0; i + 2 < GpuPicture::kMaxCorners; ++i) {
            a[3 * i] = 0;
            a[3 * i + 1] = i + 1;
            a[3 * i + 2] = i + 2;
        }
        return a;
    }();
    return idx;
}

void Count(double pixels) {
    if (FillCounter* c = Renderer::Main().fillCounter()) c->Pixels(pixels);
}

}  // namespace

// Packs the view into four 16-bit fields, so coordinates count modulo 65536. The color's own alpha
// is left out because the clear is opaque whatever it says.
uint64_t GpuPicture::ClearKey(const SDL_Rect& view, SDL_Color color) {
    const uint64_t rect = (uint64_t(uint16_t(view.x)) << 48) | (uint64_t(uint16_t(view.y)) << 32) |
                          (uint64_t(uint16_t(view.w)) << 16) | uint16_t(view.h);
    const uint32_t argb = 0xFF000000u | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    return rect * 0x100000001B3ull ^ argb;
}

GpuPicture& GpuPicture::Main() {
    static GpuPicture p;
    return p;
}

// n is compared before the corners, so both hold at least the n entries memcmp reads. Corners are
// compared byte for byte: the slightest movement ends a match. pixels is not compared.
bool GpuPicture::Quad::Same(const Quad& o) const {
    return tex == o.tex && stamp == o.stamp && blend == o.blend && n == o.n && std::memcmp(&clip, &o.clip, sizeof clip) == 0 &&
           std::memcmp(corners, o.corners, sizeof(SDL_Vertex) * static_cast<size_t>(n)) == 0;
}

double GpuPicture::Screen() const {
    int w = 0, h = 0;
    if (target_) SDL_GetRendererOutputSize(target_, &w, &h);
    return static_cast<double>(w) * h;
}

// The texture belongs to its renderer, so a call for another renderer is ignored. The recorded
// quads go too, since they point at that renderer's textures.
void GpuPicture::Release(SDL_Renderer* target) {
    if (target != target_) return;
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    valid_ = false;
    holding_ = false;
    inFrame_ = false;
    target_ = nullptr;
    quads_.clear();
    previous_.clear();
    pictureQuads_.clear();
}

void GpuPicture::SetKeeping(bool on) {
    keeping_ = on;
    // If quads are held at this moment, the next Submit sees valid_ false and draws them before
    // its own; otherwise EndFrame or BeforeSdlDraw does.
    if (!on) valid_ = false;
}

void GpuPicture::Stamp(SDL_Texture* tex) {
    // Starts at 1 so that no stamp equals the null user data of an unstamped texture.
    static uintptr_t next = 1;
    if (tex) SDL_SetTextureUserData(tex, reinterpret_cast<void*>(next++));
}

void GpuPicture::BeginFrame(SDL_Renderer* target, const SDL_Rect& view, SDL_Color color) {
    if (inFrame_) EndFrame();
    if (target != target_) {
        Release(target_);
        target_ = target;
    }
    inFrame_ = true;
    drawing_ = true;
    view_ = view;
    color_ = color;
    clearKey_ = ClearKey(view, color);
    clearPending_ = true;
    // The last frame's quads become the ones to compare with, and the two vectors keep their
    // storage from frame to frame.
    previous_.swap(quads_);
    quads_.clear();
    matchingPrevious_ = true;
    leadingPixels_ = 0;
    fromPicture_ = 0;
    held_ = 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target, &w, &h);
    // The picture contains the clear as well as the quads, so a new output size, view or color
    // makes it useless.
    if (w != pictureW_ || h != pictureH_ || pictureClearKey_ != clearKey_) valid_ = false;
    holding_ = keeping_ && valid_ && !pictureQuads_.empty();
}

void GpuPicture::ClearNow() {
    if (!clearPending_) return;
    clearPending_ = false;
    Count(static_cast<double>(std::max(0, view_.w)) * std::max(0, view_.h));
    if (!drawing_) return;
    // The blend mode is put back at the end because Submit reads it as the mode of quads without a
    // texture.
    SDL_BlendMode before = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(target_, &before);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
    if (view_.w > 0 && view_.h > 0) {
        // A clear, not a blend.
        SDL_SetRenderDrawColor(target_, color_.r, color_.g, color_.b, 255);
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(target_, &view_);
    }
    SDL_SetRenderDrawBlendMode(target_, before);
}

void GpuPicture::EndFrame() {
    if (!inFrame_) return;
    // Still holding here means the frame stopped short of the kept run, say after 30 of its 40
    // quads, so the picture could not be used. ClearNow then covers a frame in which nothing was
    // submitted.
    if (holding_) ReplayHeld();
    ClearNow();
    RunEnds(quads_.size());
    inFrame_ = false;
    fromPictureLastFrame_ = fromPicture_;
}

// A quad drawn again later than it came (held back, or into the picture):
// with its own clip and blend mode, both put back afterwards.
void GpuPicture::Draw(const Quad& q) {
    Count(q.pixels);
    if (!drawing_) return;
    SDL_Rect clip{0, 0, 0, 0};
    const bool clipped = SDL_RenderIsClipEnabled(target_);
    if (clipped) SDL_RenderGetClipRect(target_, &clip);
    SDL_RenderSetClipRect(target_, q.clip.w > 0 || q.clip.h > 0 ? &q.clip : nullptr);
    SDL_BlendMode before = SDL_BLENDMODE_NONE;
    if (q.tex) {
        SDL_GetTextureBlendMode(q.tex, &before);
        SDL_SetTextureBlendMode(q.tex, static_cast<SDL_BlendMode>(q.blend));
    } else {
        SDL_GetRenderDrawBlendMode(target_, &before);
        SDL_SetRenderDrawBlendMode(target_, static_cast<SDL_BlendMode>(q.blend));
    }
    SDL_RenderGeometry(target_, q.tex, q.corners, q.n, FanIndices(), 3 * (q.n - 2));
    if (q.tex) SDL_SetTextureBlendMode(q.tex, before);
    else SDL_SetRenderDrawBlendMode(target_, before);
    SDL_RenderSetClipRect(target_, clipped ? &clip : nullptr);
}

void GpuPicture::ReplayHeld() {
    holding_ = false;
    // The kept run no longer matches this frame; dropping it lets RunEnds make a new picture once
    // a run repeats.
    valid_ = false;
    ClearNow();
    for (size_t k = 0; k < held_; ++k) Draw(quads_[k]);
    held_ = 0;
}

void GpuPicture::Snapshot(size_t quads) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    if (w <= 0 || h <= 0) return;
    if (drawing_) {
        if (!picture_ || w != pictureW_ || h != pictureH_) {
            if (picture_) SDL_DestroyTexture(picture_);
            picture_ = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!picture_) {
                Log::Info(std::string("The renderer keeps no picture of the backdrop : ") + SDL_GetError());
                // Keeping is switched off for good on failure, so that the attempt and its log
                // line don't come back every frame.
                keeping_ = false;
                return;
            }
            SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        }
        SDL_Rect clip{0, 0, 0, 0};
        const bool clipped = SDL_RenderIsClipEnabled(target_);
        if (clipped) SDL_RenderGetClipRect(target_, &clip);
        if (SDL_SetRenderTarget(target_, picture_) != 0) {
            Log::Info(std::string("The renderer keeps no picture of the backdrop : ") + SDL_GetError());
            keeping_ = false;
            return;
        }
        // The clear is made pending again so that ClearNow paints it into the picture, beneath the
        // quads.
        clearPending_ = true;
        ClearNow();
        for (size_t k = 0; k < quads; ++k) Draw(quads_[k]);
        SDL_SetRenderTarget(target_, nullptr);
        SDL_RenderSetClipRect(target_, clipped ? &clip : nullptr);
    } else {
        // Nothing is drawn, but the bookkeeping below goes on, so the following frames count as if
        // a picture existed.
        for (size_t k = 0; k < quads; ++k) Count(quads_[k].pixels);
    }
    pictureW_ = w;
    pictureH_ = h;
    pictureQuads_.assign(quads_.begin(), quads_.begin() + static_cast<std::ptrdiff_t>(quads));
    picturePixels_ = leadingPixels_;
    pictureClearKey_ = clearKey_;
    valid_ = true;
}

// The frame's first quads up to i were the same as the frame before.
void GpuPicture::RunEnds(size_t i) {
    if (!matchingPrevious_) return;
    // Lets the run end only once a frame, whichever of Submit, BeforeSdlDraw or EndFrame comes
    // first.
    matchingPrevious_ = false;
    // Worth a picture when the run covers more than the screen (copying it
    // costs one); one already kept is made again when the run has grown
    // well past it.
    const double screen = Screen();
    // On a 1280x720 target (921600 pixels) a run must cover more than 1382400 pixels to be kept,
    // and must gain more than 230400 to be kept anew.
    if (keeping_ && i > 0 && leadingPixels_ > 1.5 * screen &&
        (!valid_ || (i > pictureQuads_.size() && leadingPixels_ - picturePixels_ > 0.25 * screen)))
        Snapshot(i);
}

void GpuPicture::BeforeSdlDraw(SDL_Renderer* target) {
    if (!inFrame_ || target != target_) return;
    if (holding_) ReplayHeld();
    ClearNow();
    // What SDL draws next is not recorded, so quads after it can't belong to the run.
    RunEnds(quads_.size());
}

void GpuPicture::Submit(SDL_Renderer* target, SDL_Texture* tex, const SDL_Vertex* corners, int n, double pixels,
                        bool draw) {
    if (n < 3 || n > kMaxCorners) return;
    // Outside a frame, or on another renderer, the polygon is drawn at once and never recorded.
    if (!inFrame_ || target != target_) {
        Count(pixels);
        if (draw) SDL_RenderGeometry(target, tex, corners, n, FanIndices(), 3 * (n - 2));
        return;
    }
    drawing_ = draw;
    Quad q;
    q.tex = tex;
    q.stamp = tex ? SDL_GetTextureUserData(tex) : nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (tex) SDL_GetTextureBlendMode(tex, &blend);
    else SDL_GetRenderDrawBlendMode(target, &blend);
    q.blend = static_cast<int>(blend);
    q.n = n;
    std::memcpy(q.corners, corners, sizeof(SDL_Vertex) * static_cast<size_t>(n));
    if (SDL_RenderIsClipEnabled(target)) SDL_RenderGetClipRect(target, &q.clip);
    q.pixels = pixels;
    const size_t i = quads_.size();
    if (holding_) {
        // While holding, every recorded quad is a held one, so i is also the place in the kept
        // run.
        if (valid_ && i < pictureQuads_.size() && q.Same(pictureQuads_[i])) {
            quads_.push_back(q);
            if (matchingPrevious_ && i < previous_.size() && q.Same(previous_[i])) leadingPixels_ += pixels;
            else matchingPrevious_ = false;
            ++held_;
            if (held_ == pictureQuads_.size()) {
                // The picture stands for the clear and the run.
                holding_ = false;
                // The picture already shows the clear; running it later would wipe the copy.
                clearPending_ = false;
                fromPicture_ = held_;
                // Only the copy is counted: a run covering three screens costs one.
                Count(static_cast<double>(pictureW_) * pictureH_);
                if (drawing_) {
                    SDL_Rect clip{0, 0, 0, 0};
                    const bool clipped = SDL_RenderIsClipEnabled(target);
                    if (clipped) SDL_RenderGetClipRect(target, &clip);
                    // The copy must fill the whole target, whatever clip the caller has set for
                    // its quads.
                    SDL_RenderSetClipRect(target, nullptr);
                    SDL_RenderCopy(target, picture_, nullptr, nullptr);
                    SDL_RenderSetClipRect(target, clipped ? &clip : nullptr);
                }
            }
            return;
        }
        // q differs from the kept run. It isn't recorded yet, so i remains its index for the
        // ordinary path below.
        ReplayHeld();
    }
    quads_.push_back(q);
    if (matchingPrevious_) {
        if (i < previous_.size() && q.Same(previous_[i])) {
            leadingPixels_ += pixels;
        } else {
            // Quad i is the first to differ, so the run is the i quads before it, which have
            // already reached the target.
            RunEnds(i);
        }
    }
    ClearNow();
    Count(pixels);
    if (drawing_) SDL_RenderGeometry(target, tex, corners, n, FanIndices(), 3 * (n - 2));
}

}  // namespace platform
