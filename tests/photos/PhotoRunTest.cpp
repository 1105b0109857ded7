// Screenshots and burning a picture, played through the real binary.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "helpers/HugePng.h"
#include "platform/services/Gallery.h"
#include "prefs/PrefTestSupport.h"
#include "stage/StageRun.h"
#include "stage/UIStage.h"

namespace {

namespace fs = std::filesystem;
using stage_test::Json;
using stage_test::Script;

// One finished run. code stays -1 unless the process exited normally, and dumps keeps the order of
// printing, so the tests can match dumps[0] to the first "dump" in their script.
struct PhotoRun {
    int code = -1;
    std::string log;
    std::vector<Json> dumps;
};

// Runs the game headless with the script; pictures go to dir/pictures.
PhotoRun RunPhotos(const prefs_test::ScratchDir& dir, const Script& script, double seconds) {
    // The command line names only the script's path, so the file has to be there before the game
    // starts.
    prefs_test::WriteAll(dir / "script.txt", script.Text());
    // Data, pictures, log and both output streams all go under the scratch directory, so an album
    // holds this run's pictures alone. Standard output goes to a file because that is how the
    // dumps come back.
    const std::string command = std::string(VOSKET_BINARY) + " --headless --seconds " + std::to_string(seconds) +
                                " --data-dir " + (dir / "data").string() + " --pictures-dir " +
                                (dir / "pictures").string() + " --script " + (dir / "script.txt").string() +
                                " --log " + (dir / "run.log").string() + " >" + (dir / "out.txt").string() +
                                " 2>" + (dir / "err.txt").string();
    PhotoRun r;
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code itself. A normal exit with 3 becomes 3; a
    // status that is no normal exit becomes -1, which fails the tests' check for 0.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // std::system returns only when the command has ended, so the log and the output are complete
    // by now.
    r.log = prefs_test::ReadAll(dir / "run.log");
    std::istringstream lines(prefs_test::ReadAll(dir / "out.txt"));
    // Only lines opening with a brace are parsed as dumps; other output is passed over.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') r.dumps.push_back(Json::Parse(line));
    return r;
}

// The popups are listed by full class name, so another kind of popup does not count as the message
// box.
bool HasMessageBox(const Json& dump) {
    for (const Json& p : dump["popups"].items)
        if (p.s == "Framework.UI.UIPopupMsgBox") return true;
    return false;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count as well: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A decoded image in one fixed byte layout, so that the colour tests work alike on JPG and PNG. s
// stays null when loading or converting fails, and At and the counters dereference it, so check s
// first. The surface belongs to this object; copying is deleted because two owners would free it
// twice.
struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const fs::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // RGBA32 means the bytes red, green, blue, alpha in memory order on any machine, which
            // is what lets the tests read p[0] to p[2] as colours.
            s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // Rows are stepped by pitch and not by w * 4, since a surface may pad its rows. There is no
    // bounds check here; CountIn clips before calling.
    const uint8_t* At(int x, int y) const { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; }
    // Pixels in the box [x0, x1) x [y0, y1) (rows from the top) that pass.
    template <class F>
    int CountIn(int x0, int y0, int x1, int y1, F pass) const {
        // The box is clipped to the image first, so a part outside it adds nothing and a box
        // turned inside out counts 0.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
                if (pass(At(x, y))) ++n;
        return n;
    }
    template <class F>
    int CountAll(F pass) const {
        return CountIn(0, 0, s->w, s->h, pass);
    }
};

// Near white: all three channels must be high, so flames with little blue fail, and so does the
// fixture's magenta with its green of 30.
bool Bright(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// The stage's entry and its intro are over by then, and the one-time
// tutorial is up; scripted play starts after closing it.
constexpr double kTutorialUp = 16.0;

// Taps btn_view three times: with a scripted success, a scripted failure and nothing scripted, and
// dumps after each. Two plain screenshots, one before the first tap and one after the second, show
// the gauges for comparison with the saved picture.
TEST(PhotoRun, ScreenshotGoesIntoTheAlbumWithoutThePanelsAndShareDecidesTheBox) {
    prefs_test::ScratchDir dir;
    const double t = kTutorialUp;
    Script s;
    // Each share outcome is entered ahead of the tap at the same time, because it has to be
    // waiting when that tap shares. btn_confirm closes the first box; left open, it would still be
    // in the second dump and look like a box for the failed share.
    s.Add(t, "tap btn_tutorial_close")
        .Add(t + 0.3, "screenshot " + (dir / "frame.png").string())
        .Add(t + 0.5, "share ok")
        .Add(t + 0.5, "tap btn_view")
        .Add(t + 1.0, "dump")
        .Add(t + 1.2, "tap btn_confirm")
        .Add(t + 1.6, "share fail")
        .Add(t + 1.6, "tap btn_view")
        .Add(t + 2.1, "dump")
        .Add(t + 2.1, "screenshot " + (dir / "restored.png").string())
        .Add(t + 2.4, "tap btn_view")  // nothing scripted: headless has nothing to share with
        .Add(t + 2.9, "dump");
    PhotoRun r = RunPhotos(dir, s, t + 3);
    ASSERT_EQ(r.code, 0) << prefs_test::ReadAll(dir / "err.txt");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_TRUE(HasMessageBox(r.dumps[0])) << "shared: the confirmation box";
    EXPECT_FALSE(HasMessageBox(r.dumps[1])) << "not shared: no box";
    EXPECT_FALSE(HasMessageBox(r.dumps[2])) << "unknown: no box";
    // The result's name is followed by a space and the target. The other two outcomes have an
    // empty target, hence the space before their line ends.
    EXPECT_EQ(Count(r.log, "INFO Media Share result: Shared script\n"), 1u) << r.log;
    EXPECT_EQ(Count(r.log, "INFO Media Share result: NotShared \n"), 1u);
    EXPECT_EQ(Count(r.log, "INFO Media Share result: Unknown \n"), 1u);
    EXPECT_EQ(Count(r.log, "INFO Permission result: Granted\n"), 3u);
    // The pattern stops at the album's slash because the file name after it depends on the clock.
    EXPECT_EQ(Count(r.log, "INFO Media save result: True " + (dir / "pictures" / "Vosket").string() + "/"), 3u);

    // Saved as a JPG named by the date and time, in the game's album.
    std::vector<fs::path> saved;
    for (const auto& e : fs::directory_iterator(dir / "pictures" / "Vosket")) saved.push_back(e.path());
    // The three captures lie within two seconds, so names built from the time could meet; one
    // overwriting another would leave fewer than three files.
    EXPECT_EQ(saved.size(), 3u) << "each screenshot keeps its own file";
    ASSERT_FALSE(saved.empty());
    // The ranges leave room for parts without leading zeros, such as 957 for 9:05:07, and the
    // optional "-1" style ending for a name already taken.
    const std::regex name(R"(\d{5,8}_\d{3,6}(-\d+)?\.jpg)");
    for (const fs::path& p : saved) EXPECT_TRUE(std::regex_match(p.filename().string(), name)) << p;
    // Directory order is unspecified, so this may be any of the three pictures; the checks below
    // have to hold for each.
    Picture shot(saved.front());
    ASSERT_TRUE(shot.s) << "the JPG decodes";
    EXPECT_EQ(shot.s->w, 1080);
    EXPECT_EQ(shot.s->h, 1920);
    // Not a blank frame: the fire lights the lower middle of the screen.
    const int warm = shot.CountIn(340, 1100, 740, 1500, [](const uint8_t* p) { return p[0] > 200 && p[1] > 120; });
    EXPECT_GT(warm, 2000);

    // The gauges' texts top left are in the plain frame but not in the picture.
    Picture frame(dir / "frame.png");
    ASSERT_TRUE(frame.s);
    // The plain frame sets the scale for the two checks below. With 800 bright pixels here, the
    // saved picture must have fewer than 100 and the restored frame more than 400. The minimum of
    // 400 keeps those limits from shrinking to nothing.
    const int gaugeText = frame.CountIn(0, 170, 520, 520, Bright);
    EXPECT_GT(gaugeText, 400);
    EXPECT_LT(shot.CountIn(0, 170, 520, 520, Bright), gaugeText / 8);
    // Shown again after the capture.
    Picture restored(dir / "restored.png");
    ASSERT_TRUE(restored.s);
    EXPECT_GT(restored.CountIn(0, 170, 520, 520, Bright), gaugeText / 2);
}

// A picture no part of the night scene shares a colour with: magenta and
// cyan squares.
fs::path WriteFixture(const fs::path& dir) {
    const int w = 640, h = 480;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // Squares of 40 pixels alternate: (50, 10) gives 1 + 0, odd, so cyan; (50, 50) gives 1
            // + 1, even, so magenta.
            const bool magenta = ((x / 40) + (y / 40)) % 2 == 0;
            p[0] = magenta ? 230 : 30;
            p[1] = magenta ? 30 : 220;
            p[2] = 220;
            p[3] = 255;
        }
    const fs::path file = dir / "fixture.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    return file;
}

// The limits leave room around the fixture's 230, 30, 220 for scaling and blending. Its cyan
// squares fail on red alone.
bool Magenta(const uint8_t* p) { return p[0] > 180 && p[1] < 90 && p[2] > 170; }
// Yellow to orange. Green must be above 90 here and below 90 in Magenta, so no pixel counts as
// both.
bool Glowing(const uint8_t* p) { return p[0] > 220 && p[1] > 90 && p[1] < 235 && p[2] < 140; }

// Tries a cancelled pick, a missing file and a good picture, then burns the good one and follows
// its magenta area through four screenshots timed from the tap on btn_gallery.
TEST(PhotoRun, PickedPictureBurnsAwayFromTheBottom) {
    prefs_test::ScratchDir dir;
    const fs::path fixture = WriteFixture(dir.Path());
    const double t = kTutorialUp;
    const double burn = t + 2.0;
    auto shot = [&](const char* name) { return "screenshot " + (dir / name).string(); };
    Script s;
    s.Add(t, "tap btn_tutorial_close")
        .Add(t + 0.2, "pick cancel")
        .Add(t + 0.2, "tap btn_camera")
        .Add(t + 0.5, "pick " + (dir / "missing.png").string())
        .Add(t + 0.5, "tap btn_camera")
        .Add(t + 0.8, "pick " + fixture.string())
        .Add(t + 0.8, "tap btn_camera")
        .Add(t + 1.1, shot("pending.png"))
        .Add(burn, "tap btn_gallery")
        .Add(burn + 1.0, "tap btn_camera")  // the picture burns: the message, no picker
        .Add(burn + 1.3, "dump")
        .Add(burn + 1.5, "tap btn_confirm")
        .Add(burn + 0.6, shot("early.png"))
        .Add(burn + 2.6, shot("middle.png"))
        .Add(burn + 5.6, shot("late.png"))
        .Add(burn + 6.4, shot("after.png"))
        .Add(burn + 6.5, "tap btn_camera")  // idle again: the picker
        .Add(burn + 6.8, "dump");
    PhotoRun r = RunPhotos(dir, s, burn + 7);
    ASSERT_EQ(r.code, 0) << prefs_test::ReadAll(dir / "err.txt");
    // The two are the missing file, whose path is reported although it does not load, and the
    // fixture.
    EXPECT_EQ(Count(r.log, "INFO Image path: "), 2u) << "a cancelled pick reports nothing";
    EXPECT_EQ(Count(r.log, "INFO Couldn't load texture from " + (dir / "missing.png").string() + "\n"), 1u);
    EXPECT_EQ(Count(r.log, "INFO Image path: " + fixture.string() + "\n"), 1u);
    // Three picks before the burn and the tap at burn + 6.5. The tap at burn + 1.0 must not add a
    // fifth: it gets the message box instead.
    EXPECT_EQ(Count(r.log, "INFO Permission result: Granted\n"), 4u) << "four picker openings";
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_TRUE(HasMessageBox(r.dumps[0]));
    EXPECT_FALSE(HasMessageBox(r.dumps[1]));

    Picture pending(dir / "pending.png"), early(dir / "early.png"), middle(dir / "middle.png"),
        late(dir / "late.png"), after(dir / "after.png");
    ASSERT_TRUE(pending.s && early.s && middle.s && late.s && after.s);
    EXPECT_GT(pending.CountAll(Magenta), 50000) << "the preview shows the picture";
    // Later limits are fractions of this count, so they follow the size the picture has on screen.
    // At 10000 pixels the middle shot must lie between 1000 and 6000 and the late one below 200.
    const int atStart = early.CountAll(Magenta);
    EXPECT_GT(atStart, 8000) << "the picture drifts over the fire";
    // Half way the lower part is gone and a glowing front runs across what is left.
    const int halfWay = middle.CountAll(Magenta);
    EXPECT_LT(halfWay, atStart * 0.6);
    EXPECT_GT(halfWay, atStart * 0.1);
    // The bounds start inside out so that the first magenta pixel sets all four. If none is found
    // the box stays inverted, CountIn returns 0 and the rim check fails.
    int top = middle.s->h, bottom = 0, left = middle.s->w, right = 0;
    for (int y = 0; y < middle.s->h; ++y)
        for (int x = 0; x < middle.s->w; ++x)
            if (Magenta(middle.At(x, y))) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    // The + 1 is there because CountIn leaves out its far edges. Staying within the magenta's box
    // keeps the fire around it from passing as the rim.
    EXPECT_GT(middle.CountIn(left, top, right + 1, bottom + 1, Glowing), 40) << "the burning rim";
    EXPECT_LT(late.CountAll(Magenta), atStart / 50) << "nearly all consumed";
    EXPECT_EQ(after.CountAll(Magenta), 0) << "burnt and gone";
}

// Picks an oversized picture, a FIFO and a file with a space in its name. The first two must be
// refused with a warning while the game runs on, and the third must open under its full name.
TEST(PhotoRun, PicturesAreMeasuredAndReadOnlyFromFilesAndNamesMayHoldSpaces) {
    prefs_test::ScratchDir dir;
    const fs::path fixture = WriteFixture(dir.Path());
    const fs::path huge = dir / "huge.png", fifo = dir / "fifo.png", spaced = dir / "my photo.png";
    prefs_test::WriteAll(huge, testing_support::HugePngHeader());
    ::mkfifo(fifo.c_str(), 0600);
    // The FIFO has to exist before the feeder gets it. As the feeder offers a valid picture, a
    // refusal can only come from the kind of file and not from bad content.
    prefs_test::FifoFeeder feeder(fifo, prefs_test::ReadAll(fixture));  // what a reader of the FIFO would get
    fs::copy_file(fixture, spaced);
    const double t = kTutorialUp;
    Script s;
    s.Add(t, "tap btn_tutorial_close")
        .Add(t + 0.2, "pick " + huge.string())
        .Add(t + 0.2, "tap btn_camera")
        .Add(t + 0.5, "pick " + fifo.string())
        .Add(t + 0.5, "tap btn_camera")
        .Add(t + 0.8, "pick " + spaced.string())
        .Add(t + 0.8, "tap btn_camera");
    PhotoRun r = RunPhotos(dir, s, t + 1.2);
    ASSERT_EQ(r.code, 0) << prefs_test::ReadAll(dir / "err.txt");
    EXPECT_EQ(Count(r.log, "WARNING Gallery: the picture is too large to open (50000x50000) : " + huge.string()), 1u)
        << r.log;
    EXPECT_EQ(Count(r.log, "WARNING Gallery: the picture could not be read (not a regular file) : " + fifo.string()), 1u);
    EXPECT_EQ(Count(r.log, "INFO Couldn't load texture from " + huge.string() + "\n"), 1u);
    EXPECT_EQ(Count(r.log, "INFO Couldn't load texture from " + fifo.string() + "\n"), 1u);
    // The line end belongs to the pattern, so a path cut short at the space would not match.
    EXPECT_EQ(Count(r.log, "INFO Image path: " + spaced.string() + "\n"), 1u);
}

}  // namespace

namespace {

// The bright pixels of the note's band over the bottom of the screen.
int NoteInk(const fs::path& file) {
    // The -1 stands for a shot that did not load. It lies below any real count, so a lost shot
    // fails the checks for before + 500 bright pixels.
    Picture p(file);
    return p.s ? p.CountIn(80, 1525, 1000, 1655, Bright) : -1;
}

// A picked file that is no picture the game can open says so on screen,
// not only in the log.
TEST(PhotoRun, APickedFileThatCannotBeOpenedSaysSoOnScreen) {
    prefs_test::ScratchDir dir;
    const fs::path huge = dir / "huge.png", text = dir / "notes.png";
    prefs_test::WriteAll(huge, testing_support::HugePngHeader());
    prefs_test::WriteAll(text, "not a picture\n");
    const double t = kTutorialUp;
    Script s;
    s.Add(t, "tap btn_tutorial_close")
        .Add(t + 0.3, "screenshot " + (dir / "before.png").string());
    for (int i = 0; i < 2; ++i) {
        // With t at 16 the picks fall at 16.5 and 23 s, each shot 0.8 s later. The gap lets the
        // first note go away, so the second shot shows the second note and not a leftover.
        const double at = t + 0.5 + 6.5 * i;
        s.Add(at, "pick " + (i ? text : huge).string())
            .Add(at, "tap btn_camera")
            .Add(at + 0.8, "screenshot " + (dir / ("refused" + std::to_string(i) + ".png")).string());
    }
    PhotoRun r = RunPhotos(dir, s, t + 8);
    ASSERT_EQ(r.code, 0) << prefs_test::ReadAll(dir / "err.txt");
    // The scene may have bright pixels of its own in the band, so the notes are measured against a
    // frame without one.
    const int before = NoteInk(dir / "before.png");
    EXPECT_GT(NoteInk(dir / "refused0.png"), before + 500) << "no note for a picture too large to open";
    EXPECT_GT(NoteInk(dir / "refused1.png"), before + 500) << "no note for a file that is no picture";
    EXPECT_EQ(Count(r.log, "INFO Couldn't load texture from " + text.string() + "\n"), 1u) << r.log;
}

// A screenshot says on screen where the file went, and the Photo button
// without a file dialog says that a picture can be dropped on the window; a
// dropped picture then answers the pick. The note sits over the bottom of
// the screen, cream text on a dark panel.
TEST(PhotoRun, NotesSayWhereTheScreenshotWentAndThatAPictureCanBeDropped) {
    prefs_test::ScratchDir dir;
    const double t = kTutorialUp;
    const fs::path picture = fs::path(VOSKET_TEST_RESOURCES) / "Textures" / "UI" / "photo_empty.svg";
    Script s;
    // The "gone" shot comes 6.5 s after btn_view and ahead of the next pick, so that neither note
    // should be in it. "pick drop" leaves the tap on btn_camera without a file, and the drop at t
    // + 8.5 supplies it.
    s.Add(t, "tap btn_tutorial_close")
        .Add(t + 0.3, "screenshot " + (dir / "before.png").string())
        .Add(t + 0.5, "tap btn_view")
        .Add(t + 1.5, "screenshot " + (dir / "saved.png").string())
        .Add(t + 7, "screenshot " + (dir / "gone.png").string())
        .Add(t + 7.2, "pick drop")
        .Add(t + 7.2, "tap btn_camera")
        .Add(t + 8, "screenshot " + (dir / "drop.png").string())
        .Add(t + 8.5, "drop " + picture.string());
    PhotoRun r = RunPhotos(dir, s, t + 9);
    ASSERT_EQ(r.code, 0) << prefs_test::ReadAll(dir / "err.txt");
    auto noteText = [&dir](const char* file) { return NoteInk(dir / file); };
    const int before = noteText("before.png");
    EXPECT_GT(noteText("saved.png"), before + 500) << "no note after the screenshot";
    EXPECT_LT(noteText("gone.png"), before + 100) << "the note stays";
    EXPECT_GT(noteText("drop.png"), before + 500) << "no note about dropping a picture";
    EXPECT_EQ(Count(r.log, "INFO Image path: " + picture.string() + "\n"), 1u) << r.log;
}

// A home directory counts only as whole path components, with or without its closing slash.
// "/home/anabel" begins with "/home/ana" but is another directory, so it stays as it is. An empty
// home or "/" shortens nothing; otherwise every absolute path would get a tilde.
TEST(PhotoNote, PathsUnderHomeReadWithATilde) {
    using platform::Gallery;
    EXPECT_EQ(Gallery::TildePath("/home/ana/Pictures/Vosket/1.jpg", "/home/ana"), "~/Pictures/Vosket/1.jpg");
    EXPECT_EQ(Gallery::TildePath("/home/ana/Pictures/Vosket/1.jpg", "/home/ana/"), "~/Pictures/Vosket/1.jpg");
    EXPECT_EQ(Gallery::TildePath("/home/anabel/Pictures/1.jpg", "/home/ana"), "/home/anabel/Pictures/1.jpg");
    EXPECT_EQ(Gallery::TildePath("/srv/pics/1.jpg", ""), "/srv/pics/1.jpg");
    EXPECT_EQ(Gallery::TildePath("/srv/pics/1.jpg", "/"), "/srv/pics/1.jpg");
}

}  // namespace

namespace {

// Taps the same firewood slot twice, first with the preview up and then with it gone, and compares
// the slot's ready flag.
TEST(PhotoRun, ThePreviewTakesATapOnAFirewoodSlotToo) {
    // The twigs are ready from about 22 s; the preview waits over the stage.
    prefs_test::ScratchDir dir;
    const fs::path fixture = WriteFixture(dir.Path());
    Script s;
    // The firewood list is opened at 23 s, once the twigs are ready; before that, ready would be
    // false whether or not the tap got through.
    s.Add(kTutorialUp, "tap btn_tutorial_close").Add(23, "tap btn_firewood");
    s.Add(24, "pick " + fixture.string()).Add(24, "tap btn_camera");
    s.Add(24.5, "tap img_wood_1").Add(25, "dump");
    // The second tap is the control: it shows that the slot does react at this place, so the first
    // dump's result cannot come from a tap that simply missed.
    s.Add(25.5, "tap btn_gallery_reset").Add(26, "tap img_wood_1").Add(26.5, "dump");
    PhotoRun r = RunPhotos(dir, s, 26.6);
    ASSERT_EQ(r.code, 0) << prefs_test::ReadAll(dir / "err.txt");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_TRUE(r.dumps[0]["firewood"][0]["ready"].b) << "thrown from under the preview";
    EXPECT_FALSE(r.dumps[1]["firewood"][0]["ready"].b) << "the preview gone, the tap throws it";
}

}  // namespace
