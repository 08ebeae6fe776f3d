// --help, --version and a wrong option for each program of the build, run from build/bin as
// a user would run them (no display needed: none of these opens a window).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// The program's standard output (standard error discarded, or kept in out when asked) and
// its exit code.
ToolRun RunTool(const std::string& arguments, bool keepErrors = false) {
    const std::string command = std::string(VELORIN_BIN_DIR) + "/" + arguments +
                                (keepErrors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, got);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ToolHelpTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ToolHelpTest, HelpGoesToStandardOutputWithExitCodeZero) {
    const ToolRun run = RunTool(std::string(GetParam()) + " --help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("sage: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(GetParam()), std::string::npos);
}

TEST_P(ToolHelpTest, VersionIsOneLineWithTheProgramsName) {
    const ToolRun run = RunTool(std::string(GetParam()) + " --version");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string(GetParam()) + " " + VELORIN_VERSION + "\n");
}

TEST_P(ToolHelpTest, WrongOptionIsAUsageErrorOnStandardError) {
    const ToolRun quiet = RunTool(std::string(GetParam()) + " --no-such-option");
    EXPECT_EQ(quiet.exitCode, 2);
    EXPECT_EQ(quiet.out, "") << "nothing on standard output";
    const ToolRun errors = RunTool(std::string(GetParam()) + " --no-such-option", true);
    EXPECT_FALSE(errors.out.empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, ToolHelpTest,
                         ::testing::Values("velorin", "velorin-capture", "zpk", "assetgen"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

} // namespace
