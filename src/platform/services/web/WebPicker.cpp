// Picking in the browser: the page's file input (a phone offers its gallery
// and its camera); the picked file is copied into the file system and taken
// as a picked file on the desktop is. Without a page, the pick waits for a
// dropped picture. A saved picture's place reads as its file name, as the
// download or the share hands it over (the page's own folder is out of
// their reach).
#include "platform/core/Log.h"
#include "platform/services/Gallery.h"
#include "platform/web/PageBridge.h"

namespace platform {

namespace {
class PagePicker : public GalleryPicker {
public:
    void Open(int serial, const std::string&) override {
        if (vosket_page_pick_photo(serial)) return;
        Log::Info("Gallery: no file dialog on this desktop; drop a picture on the window to pick it");
        NoPicker(serial);
    }
};
}  // namespace

GalleryPicker& PlatformPicker() {
    static PagePicker picker;
    return picker;
}

std::string Gallery::WhereSaved(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// A saved picture only passes through, on its way to the share sheet or a
// download (WebShare.cpp lets it go then).
bool Gallery::KeepsPictures() { return false; }

}  // namespace platform

void vosket_web_photo_picked(int serial, const char* picked) {
    platform::GalleryPicker::Answer(serial, picked ? picked : "");
}
