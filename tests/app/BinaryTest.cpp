// The game binary as scripts and players start it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "prefs/PrefTestSupport.h"

namespace {
// `code` is the exit code, or -1 when the command could not be started or did not exit normally.
// `out` holds what came through the pipe, standard output and standard error mixed.
struct RunResult {
    int code;
    std::string out;
};

// The first line of a sanitizer's report in a run's output, or empty. In
// the sanitizer build this binary is instrumented, and a report there is a
// fault even when the exit code looks right (a report exits with 1 too).
std::string SanitizerReport(const std::string& out) {
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
        const size_t at = out.find(mark);
        // When the report is the last text and no newline follows, find gives npos; the count is
        // then huge and substr stops at the end of the string.
        if (at != std::string::npos) return out.substr(at, out.find('\n', at) - at);
    }
    return {};
}

// The arguments go to the shell unquoted, so a test may add redirections or a pipe of its own,
// while a path with a space would be split. The final 2>&1 applies to the last command of the
// line, after any redirection in `args`.
RunResult RunBinary(const std::string& args) {
    std::string cmd = std::string(VOSKET_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Called only after the pipe has been read to its end; a child with more output than the pipe
    // holds would otherwise block while it is waited for.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

TEST(Binary, HeadlessRunEndsWithATeardownAndWritesTheLog) {
    prefs_test::ScratchDir dir;
    std::string log = (dir.Path() / "run.log").string();
    RunResult r = RunBinary("--headless --seconds 0.5 --data-dir " + dir.Path().string() + " --log " + log);
    EXPECT_EQ(r.code, 0) << r.out;
    std::string text = prefs_test::ReadAll(log);
    EXPECT_NE(text.find("INFO Table Load : StageTable\n"), std::string::npos) << text;
    // The exit code alone would not show that the teardown ran; this line in the log does.
    EXPECT_NE(text.find("INFO Framework.MainFrame Destroy!\n"), std::string::npos) << text;
    // Every line is "LEVEL text".
    std::istringstream lines(text);
    // rfind with position 0 can match only at the start of the line, so each call is a test for a
    // prefix.
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("INFO ", 0) == 0 || line.rfind("WARNING ", 0) == 0 || line.rfind("ERROR ", 0) == 0)
            << line;
    // Progress was written to the data directory.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.dat"));
}

TEST(Binary, BadCommandLinesExitWithTwoAndOneLine) {
    // 1e-300 is a positive number, so a check of the sign alone would let it through; the lower
    // bound has to catch it.
    for (const char* args : {"--bogus", "--seconds", "--frames x", "--dt -1", "--size 10",
                             // Steps that cannot move the clock would hang the run.
                             "--headless --frames 3 --dt 1e-300", "--headless --frames 3 --dt 0.0000009"}) {
        RunResult r = RunBinary(args);
        EXPECT_EQ(r.code, 2) << args;
        // Both output streams are counted together, so a usage text or a log line beside the error
        // would fail here.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
    }
    RunResult help = RunBinary("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* opt : {"--headless", "--seconds", "--frames", "--dt", "--data-dir", "--resources", "--seed",
                            "--log", "--size", "--screenshot"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
}

TEST(Binary, AScriptOrResourcesFolderThatIsNotOneIsRefusedWithOneLine) {
    prefs_test::ScratchDir dir;
    // The frame limit ends a run that wrongly accepts its arguments, so the test fails instead of
    // hanging.
    const std::string data = " --headless --frames 120 --data-dir " + (dir / "data").string();
    std::filesystem::create_directory(dir / "folder");
    // The line has the three values that pinch takes, so the refusal expected below must come from
    // the values and not from their number.
    prefs_test::WriteAll(dir / "pinch.txt", "0.5 pinch 100 200 100000\n");
    struct Case {
        std::string args;
        std::string line;  // what the one line says
    } cases[] = {
        {"--script " + (dir / "folder").string(),
         "cannot read the script " + (dir / "folder").string() + " (not a regular file)"},
        {"--resources " + (dir / "folder").string(), "is not the game's resources folder (it has no Table folder)"},
        {"--script " + (dir / "pinch.txt").string(), "script line 1: pinch takes D0 D1 N"},
    };
    for (const Case& c : cases) {
        // The order of the redirections matters: standard error is first pointed at the pipe, then
        // standard output is thrown away. grep keeps just the lines that begin with "vosket: ", so
        // other log lines do not count.
        RunResult r = RunBinary(c.args + data + " 2>&1 >/dev/null | grep '^vosket: '");
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << c.args << ": " << r.out;
        // A second run, because the exit status of a pipeline is that of its last command, here
        // grep, and not that of the game.
        RunResult code = RunBinary(c.args + data + " >/dev/null");
        EXPECT_EQ(code.code, 2) << c.args;
    }
}

TEST(Binary, MissingResourcesFolderIsAClearError) {
    prefs_test::ScratchDir dir;
    RunResult r = RunBinary("--headless --frames 2 --data-dir " + dir.Path().string() + " --resources " +
                      (dir.Path() / "nowhere").string());
    // A folder that does not exist ends with 1, while the test above expects 2 for one that exists
    // but has no Table folder.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Resources folder not found"), std::string::npos) << r.out;
}

TEST(Binary, DamagedGameDataEndsTheRunWithOneLineNamingTheFile) {
    namespace fs = std::filesystem;
    // 200 nodes inside each other, each one closed: the XML is well formed, so its depth is the
    // one thing to refuse.
    const std::string deep = [] {
        std::string xml;
        for (int i = 0; i < 200; ++i) xml += "<Node name=\"n\">";
        for (int i = 0; i < 200; ++i) xml += "</Node>";
        return xml;
    }();
    // The shipped file with its first row repeated to `rows` rows, or with a
    // comment that takes it past `bytes`.
    auto grown = [](const char* file, int rows, size_t bytes) {
        std::string xml = prefs_test::ReadAll(fs::path(VOSKET_TEST_RESOURCES) / file);
        // New text goes in just before </data>, which keeps the file well formed.
        const size_t first = xml.find("<row>"), data = xml.find("</data>");
        // The 6 is the length of "</row>", so the copied piece includes its closing tag.
        const std::string row = xml.substr(first, xml.find("</row>", first) + 6 - first);
        std::string more;
        // Starts at 1 because the row already in the file counts as the first: 4097 adds 4096
        // copies, and 1 adds none.
        for (int i = 1; i < rows; ++i) more += row;
        // The padding fills the gap up to `bytes` and the comment marks add 7 more, so a limit of
        // 4194304 bytes, passed as 4194305, gives a file of 4194312. A `bytes` of 0 adds nothing.
        if (bytes > xml.size()) more += "<!--" + std::string(bytes - xml.size(), ' ') + "-->";
        return xml.insert(data, more);
    };
    // A row without text removes its file, except the one for Table/FireTable.xml, which the loop
    // edits in place.
    struct Case {
        const char* what;
        const char* file;  // under the resources folder
        std::optional<std::string> text;  // written over the file; none: the file is removed
        const char* named;
    } cases[] = {
        {"a missing table", "Table/ShopTable.xml", std::nullopt, "Table/ShopTable.xml could not be read"},
        {"a table that is not XML", "Table/SoundTable.xml", "<table><data>", "Table/SoundTable.xml could not be read"},
        {"a cell that is not a number", "Table/FireTable.xml", std::nullopt,
         "Table/FireTable.xml, row index 101, column LimitTime"},
        {"a stage template that is junk", "Prefabs/UI/UIStage.xml", "\x89PNG junk <<",
         "Prefabs/UI/UIStage.xml could not be read"},
        {"an intro template nested too deep", "Prefabs/UI/UICI.xml", deep, "Prefabs/UI/UICI.xml could not be read"},
        {"a template with no node", "Prefabs/UI/UIStage.xml", "<Template/>", "Prefabs/UI/UIStage.xml could not be read"},
        {"a table of more rows than any table may hold", "Table/ShopTable.xml", grown("Table/ShopTable.xml", 4097, 0),
         "Table/ShopTable.xml, row position 4097 : more than 4096 rows"},
        {"a table file larger than any table may be", "Table/StringTable.xml",
         grown("Table/StringTable.xml", 1, (4u << 20) + 1), "Table/StringTable.xml could not be read"},
    };
    for (const Case& c : cases) {
        prefs_test::ScratchDir res, data;
        // Each case damages its own copy of the resources, so neither the shipped files nor the
        // next case are touched.
        fs::copy(VOSKET_TEST_RESOURCES, res.Path(), fs::copy_options::recursive);
        const fs::path file = res.Path() / c.file;
        if (c.text) {
            std::ofstream(file) << *c.text;
        } else if (std::string(c.file) == "Table/FireTable.xml") {
            std::string xml = prefs_test::ReadAll(file);
            const size_t at = xml.find("<LimitTime>");
            ASSERT_NE(at, std::string::npos);
            // "<LimitTime>" is 11 characters long, so the x lands directly before the first value:
            // a cell of 5 would become x5. The rest of the table stays valid, and the error has to
            // name this one cell.
            xml.insert(at + 11, "x");
            std::ofstream(file) << xml;
        } else {
            fs::remove(file);
        }
        // With standard error in a file instead of a pipe, one run gives both the game's own exit
        // status and its text.
        const fs::path err = data.Path() / "stderr.txt";
        const std::string cmd = std::string(VOSKET_BINARY) + " --headless --seconds 20 --data-dir " +
                                data.Path().string() + " --resources " + res.Path().string() + " 2>" + err.string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.what;
        // The log's own lines, then one line of ours that names the damage.
        std::istringstream lines(prefs_test::ReadAll(err));
        std::vector<std::string> ours;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("vosket: ", 0) == 0) ours.push_back(line);
        // Exactly one line is required, and the test stops otherwise, since ours[0] is read next.
        ASSERT_EQ(ours.size(), 1u) << c.what;
        EXPECT_NE(ours[0].find(c.named), std::string::npos) << c.what << ": " << ours[0];
        // And nothing outlives what it points at on the way out.
        EXPECT_EQ(SanitizerReport(prefs_test::ReadAll(err)), "") << c.what;
    }
}

TEST(Binary, AMissingFadeTemplateLeavesTheGameRunningAndEndsCleanly) {
    namespace fs = std::filesystem;
    prefs_test::ScratchDir res, data;
    fs::copy(VOSKET_TEST_RESOURCES, res.Path(), fs::copy_options::recursive);
    // Unlike the templates in the test above, this one is not fatal when missing: the run must
    // reach its end with code 0 and merely log the loss.
    fs::remove(res.Path() / "Prefabs" / "UI" / "FadeObj.xml");
    RunResult r = RunBinary("--headless --seconds 3 --data-dir " + data.Path().string() + " --resources " +
                            res.Path().string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("FadeOBJ is null"), std::string::npos) << r.out;
    EXPECT_EQ(SanitizerReport(r.out), "");
}
