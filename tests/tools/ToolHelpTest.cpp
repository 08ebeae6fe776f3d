// --help, --version and a wrong option for each program of the build, run from build/bin as
// a user would run them (no display needed: none of these opens a window).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// The exit code stays -1 when the pipe cannot be opened, a value that none of the expected codes
// matches.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// The program's standard output (standard error discarded, or kept in out when asked) and
// its exit code.
ToolRun RunTool(const std::string& arguments, bool keepErrors = false) {
    // The order of the redirections matters: 2>&1 first points standard error at the pipe, then
    // standard output alone goes to /dev/null. The other way round, both would be discarded. The
    // shell also splits the arguments at spaces, so one string can carry several.
    const std::string command = std::string(VELORIN_BIN_DIR) + "/" + arguments +
                                (keepErrors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    std::size_t got = 0;
    // Reads until the program closes its end, and only then calls pclose, so long output cannot
    // leave the program stuck on a full pipe.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, got);
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code, so the code has to be taken out of it, and
    // only after a normal exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The parameter is the program's file name. It serves both as the command to run and as the text
// expected in the output.
class ToolHelpTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ToolHelpTest, HelpGoesToStandardOutputWithExitCodeZero) {
    const ToolRun run = RunTool(std::string(GetParam()) + " --help");
    EXPECT_EQ(run.exitCode, 0);
    // Leaving out the first letter lets both "Usage: " and "usage: " match.
    EXPECT_NE(run.out.find("sage: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(GetParam()), std::string::npos);
}

TEST_P(ToolHelpTest, VersionIsOneLineWithTheProgramsName) {
    const ToolRun run = RunTool(std::string(GetParam()) + " --version");
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, so a second line or a missing line end fails as well.
    EXPECT_EQ(run.out, std::string(GetParam()) + " " + VELORIN_VERSION + "\n");
}

TEST_P(ToolHelpTest, WrongOptionIsAUsageErrorOnStandardError) {
    // RunTool returns one stream at a time, so the program runs twice: once to see that standard
    // output is empty, once to see that standard error is not.
    const ToolRun quiet = RunTool(std::string(GetParam()) + " --no-such-option");
    EXPECT_EQ(quiet.exitCode, 2);
    EXPECT_EQ(quiet.out, "") << "nothing on standard output";
    const ToolRun errors = RunTool(std::string(GetParam()) + " --no-such-option", true);
    EXPECT_FALSE(errors.out.empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, ToolHelpTest,
                         ::testing::Values("velorin", "velorin-capture", "zpk", "velorin-model",
                                           "assetgen"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so velorin-capture becomes velorin_capture.
                             std::string name = param.param;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

// The tools' usage errors, the same in each: exit code 2, the first line names what was
// wrong, the second points to the help, no usage text; nothing on standard output.
struct UsageCase {
    const char* tool;
    // Passed through the shell as written, so "--at 1 --out f extra" arrives as five arguments.
    const char* arguments;
    const char* first; // the first line, after "TOOL: "
};

// Each case is run through RunTool twice, once for each stream.
class ToolUsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ToolUsageErrorTest, OneLineSaysWhatWasWrongThenTheTryLine) {
    const UsageCase& c = GetParam();
    const std::string command = std::string(c.tool) + " " + c.arguments;
    const ToolRun quiet = RunTool(command);
    EXPECT_EQ(quiet.exitCode, 2) << command;
    EXPECT_EQ(quiet.out, "") << command;
    const ToolRun errors = RunTool(command, true);
    // The full text must match. For velorin with --window 0x0 that is "velorin: --window wants a
    // size like 800x600, not '0x0'", then "Try 'velorin --help'." and a line end.
    EXPECT_EQ(errors.out, std::string(c.tool) + ": " + c.first + "\nTry '" + c.tool + " --help'.\n")
        << command;
}

// The cases are named by index because test names must be unique, while the tool names repeat and
// the arguments hold characters a name cannot have.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolUsageErrorTest,
    ::testing::Values(
        UsageCase{"velorin", "--no-such-option", "unknown option '--no-such-option'"},
        UsageCase{"velorin", "--window 0x0", "--window wants a size like 800x600, not '0x0'"},
        UsageCase{"velorin", "--fullscreen=yes", "option '--fullscreen' takes no value"},
        UsageCase{"velorin", "-- --window", "unexpected argument '--window'"},
        UsageCase{"velorin-capture", "--no-such-option", "unknown option '--no-such-option'"},
        UsageCase{"velorin-capture", "--fps=0 --at 1 --out f", "bad --fps '0' (1 to 240)"},
        UsageCase{"velorin-capture", "--at", "missing value for --at"},
        UsageCase{"velorin-capture", "--at 1 --out f extra", "unexpected argument 'extra'"},
        UsageCase{"zpk", "--no-such-option", "unknown option '--no-such-option'"},
        UsageCase{"zpk", "list --all x.zpk", "unknown option '--all'"},
        UsageCase{"zpk", "unpack x.zpk", "unknown command 'unpack'"},
        UsageCase{"velorin-model", "--no-such-option", "unknown option '--no-such-option'"},
        UsageCase{"velorin-model", "-q", "unknown option '-q'"},
        UsageCase{"assetgen", "--no-such-option", "unknown option '--no-such-option'"},
        UsageCase{"assetgen", "--out", "missing value for --out"},
        UsageCase{"assetgen", "--out=a extra", "unexpected argument 'extra'"}),
    [](const ::testing::TestParamInfo<UsageCase>& param) { return std::to_string(param.index); });

// --opt=value is taken as --opt value, and -- ends the options.
TEST(ToolOptionsTest, EqualsValuesAndDoubleDash) {
    // The complaint about 10x10 shows that the text after the equals sign was taken as the
    // option's value.
    const ToolRun capture = RunTool("velorin-capture --size=10x10 --at=1 --out=f", true);
    EXPECT_EQ(capture.exitCode, 2);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(capture.out.rfind("velorin-capture: bad --size '10x10'", 0), 0u) << capture.out;
    // After the double dash the name is taken as a pack to open, so the run ends with 1 for a file
    // that cannot be read, not with 2 for a usage error.
    const ToolRun zpk = RunTool("zpk list -- --no-such-pack", true);
    EXPECT_EQ(zpk.exitCode, 1);
    EXPECT_EQ(zpk.out, "zpk: cannot read --no-such-pack: No such file or directory\n");
}

} // namespace
