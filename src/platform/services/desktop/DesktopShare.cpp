// Sharing on the desktop: there is no share sheet, so nothing is opened or
// put on the clipboard uninvited (the game says on screen where the file
// went) and the outcome is Unknown.
#include "platform/core/Log.h"
#include "platform/services/Share.h"

namespace platform {

namespace {
class DesktopShare : public ShareService {
public:
    void ShareFile(const std::string& path, const std::string&, const std::string&, Report report) override {
        if (path.empty()) {
            report(ShareResult::NotShared, "");
            return;
        }
        Log::Info("Share: nothing to share with on this desktop : " + path);
        report(ShareResult::Unknown, "");
    }
};
}  // namespace

ShareService& PlatformShare() {
    static DesktopShare share;
    return share;
}

}  // namespace platform
