// Templates: the bytes are a template's text, built with every reader and
// drawn into a small offscreen frame (VOSKET_FUZZ_DRAW=0: built only).
#include <cstdlib>

#include "FuzzMain.h"
#include "fuzz_regressions/FuzzFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* feeder = [] {
        const char* draw = std::getenv("VOSKET_FUZZ_DRAW");
        return new fuzz_feed::TemplateFeeder(!draw || draw[0] != '0');
    }();
    fuzz_main::Judge(feeder->Feed(data, size));
    return 0;
}
