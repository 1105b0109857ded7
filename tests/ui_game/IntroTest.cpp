// The intro headless: the logo movie's length, then the fade to the stage;
// a touch cuts the movie short; a restart plays the intro again.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>

#include "app/GameApp.h"
#include "helpers/AppHarness.h"
#include "prefs/PrefTestSupport.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Movie.h"
#include "scene/SceneMgr.h"
#include "ui/UICI.h"
#include "ui/UIMgr.h"
#include "ui_game/ScreensWorld.h"

using Framework::Scene::SceneMgr;
using Framework::UI::UIMgr;
using platform::MoviePlayer;
using platform::Ref;
using testing_support::AppHarness;

namespace {

// Plays the intro on simulated frames and checks when the movie, the fade and the stage come on
// the game clock. Expected times are the probed movie length plus fixed delays, and tolerances are
// counted in frames of kFrame. Some tests start the whole app, fixture tests send an already
// booted world back to the CI scene or hand the player a bad file, and the last kind runs the
// built binary and judges its log or screenshot. Player, input and scenes are reached through
// shared instances, so input is injected first and takes effect in the frames run after it.
constexpr double kFrame = 1.0 / 60.0;

// Probes the file by its full path, so it can be called before an AppHarness exists.
double MovieSeconds() { return MoviePlayer::ProbeDuration(std::string(VOSKET_TEST_RESOURCES) + "/GLOWMARROW_Logo_Movie.mp4"); }

// Runs frames until the condition holds (at most limit seconds of game
// time); the game clock when it first held, or -1.
double RunUntil(AppHarness& app, const std::function<bool()>& condition, double limit = 12) {
    const double end = platform::Time::time() + limit;
    while (platform::Time::time() < end) {
        // The frame runs before the test, so a condition that already holds still costs one frame,
        // and changes are seen only at frame ends.
        app.Frames(1);
        if (condition()) return platform::Time::time();
    }
    return -1;
}

bool StageIsCurrent() {
    // The order matters: the instance is asked for only once it exists, and the scene id only once
    // there is a current scene.
    return SceneMgr::Exists() && SceneMgr::Instance().CurrentScene() &&
           SceneMgr::Instance().CurrentSceneID() == Framework::Scene::STAGE;
}

}  // namespace

TEST(Intro, StageFollowsTheMovieAndTheFade) {
    const double movie = MovieSeconds();
    // Stops a failed probe here: an unreadable file gives 0, which would make the sum below
    // meaningless. With 4.8 s the stage is due about 7.0 s in, inside RunUntil's default 12.
    ASSERT_NEAR(movie, 4.8, 0.1);
    AppHarness app;
    platform::LogCapture log;
    app.Start();
    const double start = platform::Time::time();
    ASSERT_EQ(SceneMgr::Instance().CurrentSceneID(), Framework::Scene::CI);

    const double playing = RunUntil(app, [] { return MoviePlayer::Main().IsPlaying(); });
    EXPECT_NEAR(playing - start, 0.1, 1.5 * kFrame);
    const double stage = RunUntil(app, StageIsCurrent);
    ASSERT_GT(stage, 0);
    // 0.1 s, the movie, the end of that frame, 0.1 s, the 2 s fade.
    EXPECT_NEAR(stage - start, movie + 2.2, 3 * kFrame);
    EXPECT_FALSE(UIMgr::Instance().FadeObject()->activeSelf());
    EXPECT_TRUE(log.Contains("Movie ended"));
    EXPECT_EQ(UIMgr::Instance().CurrentUI()->UIID(), "Framework.UI.UIStage");
}

TEST(Intro, TheBackKeyDuringTheMovieOnlyLogsAndATouchStillEndsIt) {
    AppHarness app;
    app.Start();
    // One second is past the 0.1 s delay before the movie and well short of its end.
    RunUntil(app, [] { return platform::Time::time() >= 1.0; });
    ASSERT_TRUE(MoviePlayer::Main().IsPlaying());
    // Capturing starts only now, so the count below covers just this key press.
    platform::LogCapture log;
    platform::InputState::Main().KeyEvent(platform::Key::Back, true);
    app.Frames(1);
    platform::InputState::Main().KeyEvent(platform::Key::Back, false);
    app.Frames(3);
    EXPECT_EQ(log.Count("BACK!!"), 1);
    EXPECT_TRUE(MoviePlayer::Main().IsPlaying()) << "the back key ended the movie";
    EXPECT_FALSE(log.Contains("Movie canceled"));

    platform::InputState::Main().TouchDown(0, {540, 960});
    app.Frames(2);
    platform::InputState::Main().TouchUp(0, {540, 960});
    EXPECT_FALSE(MoviePlayer::Main().IsPlaying());
    EXPECT_TRUE(MoviePlayer::Main().WasCanceled());
}

TEST(Intro, TouchEndsTheMovieAndTheFadeStartsATenthLater) {
    AppHarness app;
    app.Start();
    RunUntil(app, [] { return platform::Time::time() >= 1.0; });
    ASSERT_TRUE(MoviePlayer::Main().IsPlaying());

    platform::InputState::Main().TouchDown(0, {540, 960});
    // The limit of 1 s is far less than the nearly 4 s of movie left, so a natural end cannot
    // satisfy this.
    const double canceled = RunUntil(app, [] { return !MoviePlayer::Main().IsPlaying(); }, 1);
    ASSERT_GT(canceled, 0);
    // The wait for 1.0 may overshoot by a frame and the touch needs another to act, hence 2.5
    // frames, about 1.042 s.
    EXPECT_LT(canceled, 1.0 + 2.5 * kFrame);
    EXPECT_TRUE(MoviePlayer::Main().WasCanceled());
    platform::InputState::Main().TouchUp(0, {540, 960});

    const double fade = RunUntil(app, [] { return UIMgr::Instance().FadeObject()->activeSelf(); }, 1);
    EXPECT_NEAR(fade - canceled, 0.1, 1.5 * kFrame);
    const double stage = RunUntil(app, StageIsCurrent, 3);
    EXPECT_NEAR(stage - fade, 2.0, 3 * kFrame);
}

TEST(Intro, RestartPlaysTheIntroAgain) {
    const double movie = MovieSeconds();
    AppHarness app;
    app.Start();
    // The stage must be current first, so that finding CI below can only come from the restart.
    ASSERT_GT(RunUntil(app, StageIsCurrent), 0);

    Framework::GameApp::LoadLevel(0);
    const double restart = platform::Time::time();
    const double intro = RunUntil(app, [] {
        return SceneMgr::Exists() && SceneMgr::Instance().CurrentSceneID() == Framework::Scene::CI;
    }, 1);
    ASSERT_GT(intro, 0);
    const double stage = RunUntil(app, StageIsCurrent);
    ASSERT_GT(stage, 0);
    // Timed from the reload request rather than from a started app, so the margin is wider: 5
    // frames, about 0.083 s.
    EXPECT_NEAR(stage - restart, movie + 2.2, 5 * kFrame);
}

namespace {
// Adds nothing to the fixture; it only gives these tests their own suite name.
class MovieFiles : public ui_game_test::ScreensWorld {};
}  // namespace

TEST_F(MovieFiles, MissingMovieLogsAndTheIntroGoesOnToTheStage) {
    ASSERT_TRUE(Boot());
    platform::LogCapture log;
    const double start = platform::Time::time();
    SceneMgr::Instance().SetScene(Framework::Scene::CI, false);
    double stage = -1;
    // 240 frames are 4 s at 60 a second: enough for the 2.2 s without a movie, too few for the 7 s
    // with one, in which case stage stays -1 and the last check fails.
    for (int i = 0; i < 240 && stage < 0; ++i) {
        Frames(1);
        if (SceneMgr::Instance().CurrentSceneID() == Framework::Scene::STAGE) stage = platform::Time::time() - start;
    }
    EXPECT_TRUE(log.Contains("Movie not found : GLOWMARROW_Logo_Movie.mp4"));
    EXPECT_NEAR(stage, 2.2, 3 * kFrame);
}

TEST_F(MovieFiles, UnreadableMovieLastsNoTime) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vosket_movie_test";
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "broken.mp4") << "not a movie"; }
    // Play takes a name relative to this root, while ProbeDuration takes the full path.
    platform::ResourceStore::Main().SetRoot(dir);
    EXPECT_EQ(MoviePlayer::ProbeDuration((dir / "broken.mp4").string()), 0.0);
    platform::LogCapture log;
    // Play still reports success for a file that exists but cannot be decoded; only the log and
    // the zero length show it.
    ASSERT_TRUE(MoviePlayer::Main().Play("broken.mp4", platform::Color::Black(), platform::MovieControlMode::CancelOnInput));
    EXPECT_TRUE(log.Contains("Movie cannot be read : broken.mp4"));
    Frames(1);
    EXPECT_FALSE(MoviePlayer::Main().IsPlaying());
    // Running out at once counts as an end, not as a cancel, even in CancelOnInput mode.
    EXPECT_FALSE(MoviePlayer::Main().WasCanceled());
    std::filesystem::remove_all(dir);
}

TEST(IntroBinary, StageEntersAboutTheMovieAndTwoSecondsInAndNotBefore) {
    const double movie = MovieSeconds();
    prefs_test::ScratchDir dir;
    struct Case {
        double seconds;
        bool stage;
    };
    // The two runs bracket the expected entry at movie + 2.2: with 4.8 s, the stage is absent at
    // 6.9 and present at 7.1.
    const Case cases[] = {{movie + 2.1, false}, {movie + 2.3, true}};
    for (const Case& c : cases) {
        const std::string log = (dir.Path() / "run.log").string();
        const std::string cmd = std::string(VOSKET_BINARY) + " --headless --seconds " + std::to_string(c.seconds) +
                                " --data-dir " + dir.Path().string() + " --log " + log + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const std::string text = prefs_test::ReadAll(log);
        EXPECT_NE(text.find("INFO Movie ended\n"), std::string::npos) << c.seconds;
        EXPECT_EQ(text.find("WARNING SceneMgr _CurrentScene OnEnter = STAGE\n") != std::string::npos, c.stage)
            << c.seconds;
    }
}

// A headless screenshot of the logo shows the logo: the frame due on the game
// clock is decoded when a frame is drawn, not a black screen.
TEST(IntroBinary, HeadlessScreenshotOfTheLogoShowsTheMovie) {
    prefs_test::ScratchDir dir;
    const std::filesystem::path shot = dir.Path() / "logo.png";
    // The shot at 3.5 s falls inside the movie, and the run lasts until 4 s so that it is reached.
    const std::string cmd = std::string(VOSKET_BINARY) + " --headless --size 270x480 --seconds 4 --data-dir " +
                            dir.Path().string() + " --screenshot 3.5:" + shot.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    // Fixes the byte order, so that p[0] below is red whatever format the image was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    int lit = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are stepped by pitch, since a surface row can be longer than w * 4 bytes.
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] > 150) ++lit;  // the flame and the studio's name
        }
    SDL_FreeSurface(s);
    // 500 pixels are about 0.4 % of the 270x480 image.
    EXPECT_GT(lit, 500) << "the logo screenshot is dark";
}

TEST_F(MovieFiles, IntroScreenCountsDepthOnReadAndOnlyLogsTheBackKey) {
    ASSERT_TRUE(Boot());
    SceneMgr::Instance().SetScene(Framework::Scene::CI, false);
    Ref<Framework::UI::UICI> intro = UIMgr::Instance().CurrentUI<Framework::UI::UICI>();
    ASSERT_TRUE(intro);
    EXPECT_TRUE(intro->LogoImage());
    // Each read raises the counter, so an extra read before or between these two lines would break
    // both numbers or the second.
    EXPECT_EQ(intro->LASTDEPTH(), 1);
    EXPECT_EQ(intro->LASTDEPTH(), 2);

    platform::LogCapture log;
    platform::InputState::Main().KeyEvent(platform::Key::Back, true);
    Frames(1);
    EXPECT_EQ(log.Count("BACK!!"), 1);
    EXPECT_EQ(SceneMgr::Instance().CurrentSceneID(), Framework::Scene::CI);
    platform::InputState::Main().KeyEvent(platform::Key::Back, false);
}
