#pragma once
// The three ad unit ids. Defaults are the ad network's published test units;
// a settings file "ads.ini" in the data directory overrides them with
// key=value lines (banner, rewarded, interstitial; '#' starts a comment), and
// the command line overrides the file.
#include <cstddef>
#include <string>

namespace Framework {

struct AdSettings {
    static constexpr const char* kFileName = "ads.ini";
    // Three short lines; anything larger is not a settings file.
    static constexpr size_t kMaxFileBytes = 64u << 10;
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

    std::string banner = kTestBannerId;
    std::string rewarded = kTestRewardedId;
    // The interstitial unit starts out as the test banner unit.
    std::string interstitial = kTestBannerId;

    // Applies the key=value lines of text; bad lines are logged and skipped.
    void ApplyText(const std::string& text, const std::string& sourceName);
    // Applies the file when it exists; false (with a warning, the ids
    // unchanged) when it exists but is not a regular file of at most
    // kMaxFileBytes or cannot be read.
    bool ApplyFile(const std::string& path);
    // Non-empty values replace the current ones.
    void ApplyOverrides(const std::string& bannerId, const std::string& rewardedId, const std::string& interstitialId);

    // Defaults, then dataDir/ads.ini, then the given overrides.
    static AdSettings Resolve(const std::string& dataDir, const std::string& bannerId,
                              const std::string& rewardedId, const std::string& interstitialId);

    // What the ad manager reads when it is constructed.
    static const AdSettings& Current();
    static void SetCurrent(const AdSettings& settings);
};

}  // namespace Framework
