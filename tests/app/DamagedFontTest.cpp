// Fonts cut short on the disk (a full disk during an upgrade, a broken
// copy): they open yet draw nothing, so the game passes them over for the
// next face that covers the text, and stops with a message only when no
// face is left.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "prefs/PrefTestSupport.h"

namespace fs = std::filesystem;

namespace {
const fs::path kNoto = "/usr/share/fonts/truetype/noto";
const fs::path kCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The first bytes of a file, or all of them.
void CopyPart(const fs::path& from, const fs::path& to, size_t bytes) {
    std::string data = prefs_test::ReadAll(from);
    data.resize(std::min(bytes, data.size()));
    prefs_test::WriteAll(to, data);
}

// Runs the game with fontconfig on a configuration of its own.
int RunWithFonts(const fs::path& config, const fs::path& data, std::string& err) {
    const fs::path errFile = data.parent_path() / "err.txt";
    const std::string cmd = "FONTCONFIG_FILE=" + config.string() + " " + VOSKET_BINARY +
                            " --headless --seconds 2 --data-dir " + data.string() + " >/dev/null 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    err = prefs_test::ReadAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(DamagedFont, AFileCutShortIsToldFromAWholeOne) {
    prefs_test::ScratchDir dir;
    const fs::path regular = kNoto / "NotoSans-Regular.ttf";
    const size_t size = fs::file_size(regular);
    CopyPart(regular, dir / "third.ttf", size / 3);
    CopyPart(regular, dir / "header.ttf", 100);
    CopyPart(regular, dir / "empty.ttf", 0);
    CopyPart(kCollection, dir / "collection.ttc", 1u << 20);
    prefs_test::WriteAll(dir / "notes.txt", "not a font at all, left to the font engine");
    struct Case {
        fs::path file;
        std::string problem;
    } cases[] = {
        {regular, ""},
        {kCollection, ""},
        {dir / "third.ttf", "cut short"},
        {dir / "header.ttf", "cut short"},
        {dir / "collection.ttc", "cut short"},
        {dir / "empty.ttf", "empty"},
        {dir / "notes.txt", ""},
        {dir / "missing.ttf", "cannot be read"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::FontFileProblem(c.file.string()), c.problem) << c.file;
}

TEST(DamagedFont, TheNextFaceSetsTheTextAndWithNoneLeftTheGameSaysSo) {
    prefs_test::ScratchDir dir;
    fs::create_directories(dir / "cut");
    fs::create_directories(dir / "whole");
    fs::create_directories(dir / "cache");
    for (const char* face : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}) fs::copy(kNoto / face, dir / "cut" / face);
    fs::copy(kNoto / "NotoSerif-Regular.ttf", dir / "whole" / "NotoSerif-Regular.ttf");
    auto config = [&](const char* name, bool withWhole) {
        const fs::path file = dir / name;
        prefs_test::WriteAll(file, "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + (dir / "cut").string() +
                                       "</dir>\n" +
                                       (withWhole ? "  <dir>" + (dir / "whole").string() + "</dir>\n" : "") +
                                       "  <cachedir>" + (dir / "cache").string() + "</cachedir>\n</fontconfig>\n");
        return file;
    };
    const fs::path both = config("both.conf", true), cutOnly = config("cut.conf", false);
    std::string err;
    // With whole fonts both configurations play. These runs also leave
    // fontconfig's cache, which still holds the files as Noto Sans once
    // they are cut short, as a system's cache does.
    ASSERT_EQ(RunWithFonts(both, dir / "data0", err), 0) << err;
    ASSERT_EQ(RunWithFonts(cutOnly, dir / "data0", err), 0) << err;
    for (const char* face : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"})
        fs::resize_file(dir / "cut" / face, fs::file_size(dir / "cut" / face) / 3);

    EXPECT_EQ(RunWithFonts(both, dir / "data1", err), 0) << err;
    EXPECT_NE(err.find("WARNING Font could not be opened : " + (dir / "cut" / "NotoSans-Regular.ttf").string() +
                       " : cut short"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("vosket: "), std::string::npos) << err;

    EXPECT_EQ(RunWithFonts(cutOnly, dir / "data2", err), 1) << err;
    std::vector<std::string> ours;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("vosket: ", 0) == 0) ours.push_back(line);
    ASSERT_EQ(ours.size(), 1u) << err;
    EXPECT_NE(ours[0].find("none of the fonts it writes with can be opened"), std::string::npos) << ours[0];
}
