// Sharing in the browser: the page's share sheet where the browser shares
// files (as phones do), else the file downloads (nothing shared); the
// sheet's own answer is the result, and a sheet closed without sharing is
// not shared; a download is Unknown with the target "download".
#include <filesystem>
#include <map>

#include "platform/services/Share.h"
#include "platform/web/PageBridge.h"

namespace platform {

namespace {
// The shares still waiting for their sheet's answer, by number.
std::map<int, ShareService::Report>& Waiting() {
    static std::map<int, ShareService::Report> shares;
    return shares;
}

class PageShare : public ShareService {
public:
    void ShareFile(const std::string& path, const std::string& subject, const std::string& text,
                   Report report) override {
        if (path.empty()) {
            report(ShareResult::NotShared, "");
            return;
        }
        // Once answered the picture is let go: it was only ever handed over.
        Waiting()[++serial_] = [report = std::move(report), path](ShareResult result, std::string target) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            report(result, std::move(target));
        };
        vosket_page_share(serial_, path.c_str(), subject.c_str(), text.c_str());
    }

private:
    int serial_ = 0;
};
}  // namespace

ShareService& PlatformShare() {
    static PageShare share;
    return share;
}

}  // namespace platform

void vosket_web_shared(int serial, int result) {
    auto& shares = platform::Waiting();
    auto it = shares.find(serial);
    if (it == shares.end()) return;
    platform::ShareService::Report report = std::move(it->second);
    shares.erase(it);
    const auto outcome = result == 1 ? platform::ShareResult::Shared
                         : result == 2 ? platform::ShareResult::NotShared
                                       : platform::ShareResult::Unknown;
    report(outcome, outcome == platform::ShareResult::Shared ? "share sheet"
                    : result == 0                             ? platform::kShareTargetDownload
                                                              : "");
}
