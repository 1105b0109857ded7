/*
 * Builds the ad unit ids in layers, each writing over the one before: the member defaults, the
 * settings file, then the caller's overrides. Resolve runs these layers on a fresh object and
 * returns it, leaving the process-wide settings alone until SetCurrent stores a result. ADMgr
 * copies the ids out of Current in its constructor, so SetCurrent has to come before that manager
 * is made.
 */
#include "ad/AdSettings.h"

#include <filesystem>
#include <sstream>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace Framework {

namespace {

std::string Trim(const std::string& s) {
    // '\r' is in the set so that a file with Windows line ends parses the same: getline strips
    // only the '\n'.
    const char* ws = " \t\r\n";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

AdSettings& CurrentSlot() {
    static AdSettings current;
    return current;
}

}  // namespace

void AdSettings::ApplyText(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        auto bad = [&](const std::string& why) {
            platform::Log::Warning(sourceName + " line " + std::to_string(number) + " skipped : " + why);
        };
        // The first '=' splits the line, so "banner=a=b" gives the value "a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            bad("expected key=value");
            continue;
        }
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        // Keys match by exact case, and a key given twice keeps its last valid value.
        std::string* slot = key == "banner" ? &banner
                          : key == "rewarded" ? &rewarded
                          : key == "interstitial" ? &interstitial
                                                  : nullptr;
        if (!slot) {
            bad("unknown key " + key + " (banner, rewarded or interstitial)");
            continue;
        }
        if (value.empty()) {
            bad("empty ad unit id for " + key);
            continue;
        }
        *slot = value;
    }
}

bool AdSettings::ApplyFile(const std::string& path) {
    std::string text;
    platform::FileReadResult read = platform::ReadRegularFile(path, kMaxFileBytes, text);
    // Tested before ok(), so an absent file counts as success and logs nothing.
    if (read.missing) return true;
    if (!read.ok()) {
        platform::Log::Warning("Ad settings could not be read : " + path + " (" + read.problem + ")");
        return false;
    }
    ApplyText(text, path);
    return true;
}

void AdSettings::ApplyOverrides(const std::string& bannerId, const std::string& rewardedId,
                                const std::string& interstitialId) {
    if (!bannerId.empty()) banner = bannerId;
    if (!rewardedId.empty()) rewarded = rewardedId;
    if (!interstitialId.empty()) interstitial = interstitialId;
}

AdSettings AdSettings::Resolve(const std::string& dataDir, const std::string& bannerId,
                               const std::string& rewardedId, const std::string& interstitialId) {
    AdSettings s;
    // An empty dataDir would otherwise turn into the relative path "ads.ini" and read from the
    // working directory. The result is ignored because the overrides apply either way.
    if (!dataDir.empty()) s.ApplyFile((std::filesystem::path(dataDir) / kFileName).string());
    s.ApplyOverrides(bannerId, rewardedId, interstitialId);
    return s;
}

const AdSettings& AdSettings::Current() { return CurrentSlot(); }
void AdSettings::SetCurrent(const AdSettings& settings) { CurrentSlot() = settings; }

}  // namespace Framework
