// Picking in a headless run: never a dialog; the scripted answers in order,
// and an unscripted pick is a cancel.
#include <deque>
#include <optional>

#include "platform/core/Log.h"
#include "platform/services/Gallery.h"

namespace platform {

namespace {
class ScriptedPicker : public GalleryPicker {
public:
    void Open(int serial, const std::string&) override {
        if (noPicker_ > 0) {
            --noPicker_;
            Log::Info("Gallery: no file dialog on this desktop; drop a picture on the window to pick it");
            NoPicker(serial);
            return;
        }
        std::string path;
        if (scripted_.empty()) {
            Log::Info("Gallery: no picture scripted for this pick");
        } else {
            path = scripted_.front();
            scripted_.pop_front();
        }
        Answer(serial, path);
    }
    void ScriptPick(const std::string& path) override { scripted_.push_back(path); }
    void ScriptNoPicker() override { ++noPicker_; }
    void Reset() override {
        scripted_.clear();
        noPicker_ = 0;
    }

private:
    std::deque<std::string> scripted_;
    int noPicker_ = 0;  // picks that find no dialog
};
}  // namespace

GalleryPicker& HeadlessPicker() {
    static ScriptedPicker picker;
    return picker;
}

}  // namespace platform
