/*
 * Saves, picks and loads pictures, with one process-wide state for the single pick that may be
 * open. A pick gets a fresh serial and opens a picker; the picker's answer is posted to a queue
 * from whatever thread it has, and Pump runs it on the main thread, where it counts only if its
 * serial is still the current one. The state has no lock, so other threads must go through
 * GalleryPicker's static calls. Saving, loading and reading the screen do their work before they
 * return and take no part in the queue.
 */
#include "platform/services/Gallery.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/UserDirs.h"
#include "platform/media/ImageHeader.h"
#include "platform/media/Texture.h"
#include "platform/services/Share.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

struct PickState {
    std::string picturesDir;  // as set; empty: the desktop's
    std::string resolvedDir;  // the desktop's, asked once
    Gallery::PickCallback pending;
    bool waitsForDrop = false;  // the pending pick has no dialog
    std::function<void()> waitingForDrop;
    int serial = 0;  // the pick a late dialog answer belongs to
};

PickState& State() {
    static PickState state;
    return state;
}

// Shared with the dialog threads, which may outlive a run.
std::shared_ptr<Desktop::MainThreadQueue>& Queue() {
    static auto queue = std::make_shared<Desktop::MainThreadQueue>();
    return queue;
}

// Only the end is trimmed: "/home/me/Pictures\n" loses its line break, while leading spaces stay.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// Pictures of one name the album keeps side by side before a save gives up.
constexpr int kMaxSameName = 9999;

// A plain file name: no folders, nothing hidden.
bool PlainName(const std::string& name) {
    // Both the album and the file name become parts of a path, so a slash or a leading dot must
    // not get through: "fire.jpg" passes, "a/fire.jpg" and ".fire.jpg" do not.
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." && name[0] != '.';
}

// Answers the waiting pick with path, once.
void Answer(int serial, const std::string& path) {
    PickState& s = State();
    // Drops a second answer to the same pick as well as a late one to an older pick.
    if (!s.pending || serial != s.serial) return;
    // The callback is moved out and the state cleared before the call, so the callback may start
    // another pick at once without having it wiped afterwards.
    Gallery::PickCallback callback = std::move(s.pending);
    s.pending = nullptr;
    s.waitsForDrop = false;
    s.waitingForDrop = nullptr;
    callback(path);
}

}  // namespace

void Gallery::SetPicturesDir(const std::string& dir) { State().picturesDir = dir; }

std::string Gallery::PicturesDir() {
    PickState& s = State();
    if (!s.picturesDir.empty()) return s.picturesDir;
    // The desktop is asked once per process; setting and clearing an override later falls back to
    // this cached answer.
    if (s.resolvedDir.empty()) {
        const fs::path found = HomeDirectory();
        const fs::path home = found.empty() ? fs::path(".") : found;
        Desktop::ProgramRun run = Desktop::RunProgram({"xdg-user-dir", "PICTURES"});
        std::string dir = run.started && run.exitCode == 0 ? Trimmed(run.output) : std::string();
        // Unconfigured, xdg-user-dir answers the home folder itself.
        std::error_code ec;
        // The text comparisons accept the home folder with or without its final slash; equivalent
        // also sees through links, and its error code keeps a missing folder from throwing.
        const bool isHome = !dir.empty() && (fs::path(dir).lexically_normal() == (home / "").lexically_normal() ||
                                             fs::path(dir).lexically_normal() == home.lexically_normal() ||
                                             fs::equivalent(dir, home, ec));
        // An empty or relative answer cannot be used either. The folder need not exist yet: a save
        // creates it.
        if (dir.empty() || dir[0] != '/' || isHome) dir = (home / "Pictures").string();
        s.resolvedDir = dir;
    }
    return s.resolvedDir;
}

PermissionResult Gallery::SaveImageToGallery(const Texture& texture, const std::string& album,
                                             const std::string& fileName, const SaveCallback& callback) {
    auto report = [&callback](bool ok, const std::string& path) {
        if (callback) callback(ok, path);
    };
    // Failures reach the caller through the callback alone; the result stays Granted because it
    // speaks of permission, not of success.
    if (!PlainName(album) || !PlainName(fileName) || !texture.Surface()) {
        Log::Warning("Gallery: cannot save '" + fileName + "' into album '" + album + "'");
        report(false, "");
        return PermissionResult::Granted;
    }
    const fs::path dir = fs::path(PicturesDir()) / album;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An earlier picture is never written over: the name gets "-2", "-3"...
    // (names made from the clock repeat, and a player may take two in a second).
    fs::path file = dir / fileName;
    std::error_code probe;
    // symlink_status looks at the link itself, so a dangling link counts as a taken name and is
    // not written through.
    for (int n = 2; fs::exists(fs::symlink_status(file, probe)); ++n) {
        // n gets past the limit only once the plain name and "-2" to "-9999" are all taken, 9999
        // pictures in all.
        if (n > kMaxSameName) {
            Log::Warning("Gallery: too many pictures named " + fileName);
            report(false, "");
            return PermissionResult::Granted;
        }
        // Built from the requested name each time, so suffixes do not pile up: after "fire.jpg"
        // and "fire-2.jpg" comes "fire-3.jpg".
        file = dir / (fs::path(fileName).stem().string() + "-" + std::to_string(n) + fs::path(fileName).extension().string());
    }
    // "A.PNG" is written as PNG too; every other extension, or none, gives a JPEG of quality 92.
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    const bool png = ext == ".png";
    SDL_Surface* surface = texture.Surface();
    // A folder that could not be created leaves ec set, and the write is then not tried.
    const bool ok = !ec && (png ? IMG_SavePNG(surface, file.c_str()) : IMG_SaveJPG(surface, file.c_str(), 92)) == 0;
    if (!ok) Log::Warning("Gallery: the picture could not be written : " + file.string());
    report(ok, ok ? file.string() : std::string());
    return PermissionResult::Granted;
}

namespace {
// The pick waits for a dropped picture: the game is told, on the main thread.
void WaitForDrop(int serial) {
    PickState& s = State();
    // By the time the queue runs this, the pick may have been answered or reset, and then no
    // notice is due.
    if (!s.pending || serial != s.serial) return;
    s.waitsForDrop = true;
    if (s.waitingForDrop) s.waitingForDrop();
}
}  // namespace

PermissionResult Gallery::GetImageFromGallery(PickCallback callback, const std::string& title,
                                              const std::string& mimeType, std::function<void()> waitingForDrop) {
    (void)mimeType;  // the dialogs are given picture types of their own
    PickState& s = State();
    auto queue = Queue();
    // One pick at a time: the first callback stays and the new one is dropped uncalled. If the
    // pick waits for a drop, the newer notice replaces the old and runs at the next pump.
    if (s.pending) {
        Log::Info("Gallery: a pick is already waiting");
        if (s.waitsForDrop && waitingForDrop) {
            s.waitingForDrop = std::move(waitingForDrop);
            queue->Post([serial = s.serial] { WaitForDrop(serial); });
        }
        return PermissionResult::Granted;
    }
    s.pending = std::move(callback);
    s.waitingForDrop = std::move(waitingForDrop);
    s.waitsForDrop = false;
    const int serial = ++s.serial;
    GalleryPicker& picker = Application::isHeadless() ? HeadlessPicker() : PlatformPicker();
    picker.Open(serial, title);
    return PermissionResult::Granted;
}

// Reads the whole file, checks the size its header claims, decodes, converts, shrinks if needed
// and copies the pixels into a new texture. Each surface made on the way is owned here and must be
// freed on every exit.
std::shared_ptr<Texture> Gallery::LoadImageAtPath(const std::string& path, int maxSize) {
    if (path.empty()) return nullptr;
    // Read only a regular file of a sane size (a FIFO would hang the game),
    // and measure the picture before decoding it.
    std::string bytes;
    const FileReadResult read = ReadRegularFile(path, kMaxPictureBytes, bytes);
    if (!read.ok()) {
        if (!read.missing) Log::Warning("Gallery: the picture could not be read (" + read.problem + ") : " + path);
        return nullptr;
    }
    int width = 0, height = 0;
    if (!ImageSizeFromHeader(bytes, width, height)) {
        Log::Warning("Gallery: not a PNG, JPEG, GIF, BMP or WebP picture : " + path);
        return nullptr;
    }
    if (TooLargeToDecode(width, height)) {
        Log::Warning("Gallery: the picture is too large to open (" + std::to_string(width) + "x" +
                     std::to_string(height) + ") : " + path);
        return nullptr;
    }
    // The stream borrows bytes, which must outlive the decoding. The cast fits, as
    // kMaxPictureBytes is far below the int limit, and the 1 makes IMG_Load_RW close the stream
    // even when it fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) return nullptr;
    // The scaling and the row copy below both count on this one format of four bytes a pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    const int longer = std::max(rgba->w, rgba->h);
    // Pictures are only ever shrunk, and a maxSize of 0 or less keeps the full size. With maxSize
    // 1024, 4000x1000 gives f = 0.256 and 1024x256. The clamp keeps a thin picture at least one
    // pixel wide: 5000x1 at 1000 would otherwise round to a height of 0.
    if (maxSize > 0 && longer > maxSize) {
        const double f = static_cast<double>(maxSize) / longer;
        const int w = std::clamp(static_cast<int>(rgba->w * f + 0.5), 1, maxSize);
        const int h = std::clamp(static_cast<int>(rgba->h * f + 0.5), 1, maxSize);
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (scaled && SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) != 0) {
            SDL_FreeSurface(scaled);
            scaled = nullptr;
        }
        SDL_FreeSurface(rgba);
        if (!scaled) return nullptr;
        rgba = scaled;
    }
    std::shared_ptr<Texture> tex = Texture::Create(rgba->w, rgba->h);
    // The copy trusts the texture to have exactly these dimensions, so any other size gives no
    // texture.
    if (tex && tex->width() == rgba->w && tex->height() == rgba->h) {
        SDL_Surface* dst = tex->Surface();
        // Row by row, because the two surfaces may pad their rows differently.
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                        static_cast<uint8_t*>(dst->pixels) + y * dst->pitch);
        tex->SetName(fs::path(path).stem().string());
        tex->Apply();
    } else {
        tex = nullptr;
    }
    SDL_FreeSurface(rgba);
    return tex;
}

// Renders a frame first, so the picture shows the game as it is now. The size comes from the
// renderer's output, which on a high-density display can exceed the window's. Null without a
// renderer or when a step fails.
std::shared_ptr<Texture> Gallery::ReadScreen() {
    Engine& engine = Engine::Get();
    SDL_Renderer* target = engine.backend() ? engine.backend()->Renderer() : nullptr;
    if (!target) return nullptr;
    engine.RenderNow();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(target, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    std::shared_ptr<Texture> tex = Texture::Create(w, h);
    if (!tex) return nullptr;
    SDL_Surface* s = tex->Surface();
    if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        Log::Warning(std::string("Gallery: the screen could not be read : ") + SDL_GetError());
        return nullptr;
    }
    tex->Apply();
    return tex;
}

void Gallery::OnFileDropped(const std::string& path) {
    PickState& s = State();
    if (!s.pending) {
        Log::Info("Gallery: a file was dropped, but no pick is waiting : " + path);
        return;
    }
    // Runs at once, without the queue, and answers any pending pick, even one whose dialog is
    // still open; that dialog's later answer then finds nothing waiting.
    Answer(s.serial, path);
}

void Gallery::ScriptPick(const std::string& path) { HeadlessPicker().ScriptPick(path); }

void Gallery::ScriptPickByDrop() { HeadlessPicker().ScriptNoPicker(); }

void GalleryPicker::Answer(int serial, const std::string& path) {
    // The qualified name is needed: a plain Answer here would find this method again and post
    // forever. The path is captured by value because the caller's string may be gone when the
    // queue runs.
    Queue()->Post([serial, path] { platform::Answer(serial, path); });
}

void GalleryPicker::NoPicker(int serial, const std::string& note) {
    Queue()->Post([serial, note] {
        if (!note.empty()) Log::Info(note);
        WaitForDrop(serial);
    });
}

bool Gallery::PickPending() { return static_cast<bool>(State().pending); }

void Gallery::Pump() { Queue()->Run(); }

void Gallery::AttachToEngine(Engine& engine) {
    engine.AddFrameStartHook([] {
        Gallery::Pump();
        Share::Pump();
    });
}

// With home "/home/me/", "/home/me/a.jpg" becomes "~/a.jpg". The slash test leaves
// "/home/melon/a.jpg" alone, and an empty home or "/" changes nothing.
std::string Gallery::TildePath(const std::string& path, const std::string& home) {
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    if (h.size() > 1 && path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
        return "~" + path.substr(h.size());
    return path;
}

// Forgets the pending pick without calling its callback; the pictures folder settings stay.
void Gallery::Reset() {
    PickState& s = State();
    HeadlessPicker().Reset();
    s.pending = nullptr;
    s.waitsForDrop = false;
    s.waitingForDrop = nullptr;
    // Clearing the queue drops only answers already posted. The raised serial catches those still
    // to come: if pick 3 is reset, the serial becomes 4 and the next pick is 5, so a late answer
    // for 3 is ignored.
    ++s.serial;
    Queue()->Clear();
    Share::Reset();
}

}  // namespace platform
