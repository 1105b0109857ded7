// Sharing in a headless run: the scripted outcomes in order, then nothing
// to share with.
#include <deque>

#include "platform/core/Log.h"
#include "platform/services/Share.h"

namespace platform {

namespace {
class ScriptedShare : public ShareService {
public:
    void ShareFile(const std::string&, const std::string&, const std::string&, Report report) override {
        if (scripted_.empty()) {
            Log::Info("Share: nothing to share with in a headless run");
            report(ShareResult::Unknown, "");
            return;
        }
        const ShareResult result = scripted_.front();
        scripted_.pop_front();
        report(result, result == ShareResult::Shared ? "script" : "");
    }
    void ScriptNext(ShareResult result) override { scripted_.push_back(result); }
    void Reset() override { scripted_.clear(); }

private:
    std::deque<ShareResult> scripted_;
};
}  // namespace

ShareService& HeadlessShare() {
    static ScriptedShare share;
    return share;
}

}  // namespace platform
