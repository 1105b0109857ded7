#pragma once
// The picture gallery, behind the interface a phone's gallery plugin
// implements: save a picture into an album, pick a picture, load a picture
// file into a texture.
//
// An album is a folder under the player's pictures folder (`xdg-user-dir
// PICTURES`, else ~/Pictures; SetPicturesDir overrides it). Pick reports
// reach the game on the main thread, from Pump(). Picking is each
// platform's own: a GalleryPicker in a file of its own (services/desktop/,
// services/headless/, services/web/), the build choosing the desktop's or
// the browser's and a headless run the headless one. What every picker does
// with pick `serial`: answer it once, with GalleryPicker::Answer (a path, or
// empty when the player cancelled) or GalleryPicker::NoPicker (there is no
// picker: the pick waits for a picture dropped on the window), from any
// thread.
// - desktop: the desktop's file dialog (zenity or kdialog) on a worker
//   thread; without one, or when it cannot show, no picker;
// - headless: never a dialog: the scripted answers in order (a scripted
//   "no picker" among them), and an unscripted pick is a cancel;
// - browser: the page's file input (a phone offers its gallery and camera);
//   without a page, no picker.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/Permissions.h"

namespace platform {

class Engine;
class Texture;

class Gallery {
public:
    using SaveCallback = std::function<void(bool success, const std::string& path)>;
    // An empty path: the player cancelled.
    using PickCallback = std::function<void(const std::string& path)>;

    // The pictures folder; empty goes back to the desktop's own.
    static void SetPicturesDir(const std::string& dir);
    static std::string PicturesDir();

    // Writes the texture as a JPG (or PNG, by the name's extension) into
    // the album's folder; the callback runs before this returns.
    static PermissionResult SaveImageToGallery(const Texture& texture, const std::string& album,
                                               const std::string& fileName, const SaveCallback& callback);
    // Opens the picker; the callback runs later, on the main thread, once.
    // Where the desktop has no file dialog, the pick waits for a picture
    // dropped on the window and waitingForDrop runs (on the main thread) so
    // the game can say so; it runs again when the player asks once more.
    static PermissionResult GetImageFromGallery(PickCallback callback, const std::string& title,
                                                const std::string& mimeType,
                                                std::function<void()> waitingForDrop = {});
    // A readable texture of the image file, scaled down (keeping its shape)
    // to fit maxSize on its longer side; none (with a warning) when the file
    // is not a regular file of at most kMaxPictureBytes, not a PNG, JPEG,
    // GIF, BMP or WebP, or its header claims more than the game decodes
    // (TooLargeToDecode): nothing is decoded then.
    static std::shared_ptr<Texture> LoadImageAtPath(const std::string& path, int maxSize);
    static constexpr size_t kMaxPictureBytes = 128u << 20;

    // How a saved picture's place reads to the player: on the desktop its
    // path, the home folder as "~"; in the browser its file name, as the
    // download or the share hands it over (the page's own folder is out of
    // their reach).
    static std::string WhereSaved(const std::string& path);
    // Whether saved pictures stay where the player finds them again (the
    // desktop's album folder). In the browser a saved picture only passes
    // through on its way to the share sheet or a download.
    static bool KeepsPictures();
    static std::string TildePath(const std::string& path, const std::string& home);

    // The frame drawn now and read back, the size of the screen in pixels.
    static std::shared_ptr<Texture> ReadScreen();

    // A file dropped on the window answers the pick that waits.
    static void OnFileDropped(const std::string& path);
    // Headless: the answer of the next pick (an empty path cancels it).
    static void ScriptPick(const std::string& path);
    // Headless: the next pick finds no file dialog and waits for a drop.
    static void ScriptPickByDrop();
    static bool PickPending();

    static void Pump();
    // Delivers gallery and share reports at each frame start.
    static void AttachToEngine(Engine& engine);
    static void Reset();
};

class GalleryPicker {
public:
    virtual ~GalleryPicker() = default;
    // Opens the picker for pick `serial`, titled title.
    virtual void Open(int serial, const std::string& title) = 0;
    // Scripted answers, where the platform takes them.
    virtual void ScriptPick(const std::string& path) { (void)path; }
    virtual void ScriptNoPicker() {}
    virtual void Reset() {}

    // The answers, from any thread; a late answer to an older pick is
    // dropped. note, when given, is logged on the main thread first.
    static void Answer(int serial, const std::string& path);
    static void NoPicker(int serial, const std::string& note = {});
};

// The build's own (the desktop's or the browser's) and the headless one.
GalleryPicker& PlatformPicker();
GalleryPicker& HeadlessPicker();

}  // namespace platform
