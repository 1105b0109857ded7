// A picture dropped on the desktop window answers the pick that waits, once.
#include <SDL.h>
#include <gtest/gtest.h>

#include "helpers/Frames.h"
#include "platform/services/Gallery.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using platform::Gallery;

void Drop(const char* file) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(file);  // the back end frees it
    SDL_PushEvent(&e);
}

TEST(GalleryDrop, ADroppedFileAnswersTheWaitingPickOnce) {
    testing_support::FreshWorld world;
    platform::ScreenSettings screen;
    platform::SdlBackend backend;
    if (!backend.Init(screen)) GTEST_SKIP() << "no SDL video driver here";
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Gallery::Reset();

    std::vector<std::string> answers;
    Drop("/pictures/early.png");  // nothing waits yet: ignored
    backend.PollEvents(platform::Engine::Get());
    Gallery::GetImageFromGallery([&](const std::string& path) { answers.push_back(path); }, "", "image/*");
    EXPECT_TRUE(Gallery::PickPending());
    Drop("/pictures/campfire.jpg");
    Drop("/pictures/second.jpg");
    backend.PollEvents(platform::Engine::Get());
    // Whatever else answers the same pick later is too late.
    Gallery::Pump();
    EXPECT_EQ(answers, std::vector<std::string>{"/pictures/campfire.jpg"});
    EXPECT_FALSE(Gallery::PickPending());
    Gallery::Reset();
}

}  // namespace
