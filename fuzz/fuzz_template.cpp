// Templates: the bytes are a template's text, built with every reader.
#include "FuzzMain.h"
#include "fuzz_regressions/FuzzFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* feeder = new fuzz_feed::TemplateFeeder();
    fuzz_main::Judge(feeder->Feed(data, size));
    return 0;
}
