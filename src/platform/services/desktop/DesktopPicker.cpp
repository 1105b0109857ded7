// Picking on the desktop: the desktop's file dialog (zenity or kdialog) on
// a worker thread; without one, or when it cannot show, the pick waits for
// a picture dropped on the window. A saved picture's place reads as its
// path, the home folder as "~".
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/UserDirs.h"
#include "platform/services/Gallery.h"
#include "platform/services/Share.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// The dialog's argument vector, or empty when the desktop has none.
std::vector<std::string> DialogCommand(const std::string& title) {
    if (!Desktop::FindProgram("zenity").empty()) {
        std::vector<std::string> argv{"zenity", "--file-selection",
                                      "--file-filter=Pictures | *.png *.jpg *.jpeg *.bmp *.gif *.webp "
                                      "*.PNG *.JPG *.JPEG *.BMP *.GIF *.WEBP"};
        if (!title.empty()) argv.push_back("--title=" + title);
        return argv;
    }
    if (!Desktop::FindProgram("kdialog").empty()) {
        std::vector<std::string> argv{"kdialog"};
        if (!title.empty()) argv.insert(argv.end(), {"--title", title});
        const fs::path home = HomeDirectory();
        argv.insert(argv.end(), {"--getopenfilename", home.empty() ? "." : home.string(),
                                 "image/png image/jpeg image/bmp image/gif image/webp"});
        return argv;
    }
    return {};
}

class DialogPicker : public GalleryPicker {
public:
    void Open(int serial, const std::string& title) override {
        std::vector<std::string> argv = DialogCommand(title);
        if (argv.empty()) {
            Log::Info("Gallery: no file dialog on this desktop; drop a picture on the window to pick it");
            NoPicker(serial);
            return;
        }
        std::thread([serial, argv] {
            Desktop::ProgramRun run = Desktop::RunProgram(argv);
            // 0: picked; 1: cancelled; anything else: the dialog could not show.
            const bool failed = !run.started || (run.exitCode != 0 && run.exitCode != 1);
            if (failed) {
                NoPicker(serial, "Gallery: the file dialog (" + argv[0] +
                                     ") did not open; drop a picture on the window to pick it");
                return;
            }
            Answer(serial, run.exitCode == 0 ? Trimmed(run.output) : std::string());
        }).detach();
    }
};
}  // namespace

GalleryPicker& PlatformPicker() {
    static DialogPicker picker;
    return picker;
}

std::string Gallery::WhereSaved(const std::string& path) {
    const char* home = std::getenv("HOME");
    return TildePath(path, home ? home : "");
}

bool Gallery::KeepsPictures() { return true; }

}  // namespace platform
