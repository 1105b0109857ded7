// The preference file: a mode byte, then the bytes of the main file or the
// backup (see PrefsFeeder).
#include "FuzzMain.h"
#include "fuzz_regressions/FuzzFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_feed::PrefsFeeder feeder;
    fuzz_main::Judge(feeder.Feed(data, size));
    return 0;
}
