// House ads in a headless run, where nobody can click.
#include "platform/services/Ads.h"

namespace platform {

void HeadlessHouseAds::Unanswered(double now) {
    // A rewarded ad runs its countdown and counts as watched, an
    // interstitial closes after a moment.
    if (overlay() == Overlay::Rewarded && CountdownDone()) CloseOverlay(true);
    else if (overlay() == Overlay::Interstitial && now >= overlayShownAt() + kInterstitialHeadlessSeconds - 1e-9)
        CloseOverlay(false);
}

}  // namespace platform
