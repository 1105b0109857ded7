// Test runner set-up: quiet log echo, no real audio or video devices.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/TemplateReaders.h"
#include "helpers/Isolation.h"
#include "platform/core/Log.h"
#include "platform/resources/ResourceStore.h"

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::Log::SetEcho(false);
    platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
    Framework::RegisterTemplateReaders();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testing_support::Isolation);
    int result = RUN_ALL_TESTS();
    SDL_Quit();  // also frees what SDL keeps per thread (its error text)
    return result;
}
