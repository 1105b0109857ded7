// Table files: a selector byte, then the text of that table's file.
#include "FuzzMain.h"
#include "fuzz_regressions/FuzzFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* feeder = new fuzz_feed::TableFeeder();
    fuzz_main::Judge(feeder->Feed(data, size));
    return 0;
}
