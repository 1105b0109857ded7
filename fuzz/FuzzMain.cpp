// Set-up every harness makes before its first input: no log echo (set
// VOSKET_FUZZ_LOG=1 to see the lines), no real audio or video device, the
// shipped resources as the resource root.
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/resources/ResourceStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const char* echo = std::getenv("VOSKET_FUZZ_LOG");
    platform::Log::SetEcho(echo && echo[0] == '1');
    platform::ResourceStore::Main().SetRoot(VOSKET_FUZZ_RESOURCES);
    return 0;
}

// fontconfig keeps its configuration for the life of the process (the font
// lookup of the first drawn label); that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
