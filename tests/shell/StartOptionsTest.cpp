// The program's command line: which options skip the dialog, the sizes they give, and the
// one-line reasons of a wrong command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/StartOptions.h"

namespace {

// The line's arguments as a shell would split it (blanks separate, double quotes group and
// are dropped), after the program's name.
StartOptions ParseStartOptions(const char* line) {
    // Owns the text that argv points into; the program's name takes slot 0, as in a real argument
    // list.
    std::vector<std::string> arguments = {"velorin"};
    std::string current;
    // Kept apart from current being empty, so that a pair of quotes with nothing between them
    // still counts as an argument while a run of blanks yields none.
    bool inArgument = false;
    bool quoted = false;
    // A null line is read as an empty one, leaving just the program's name.
    for (const char* c = line != nullptr ? line : ""; *c != '\0'; ++c) {
        // A quote flips the grouping and is not copied: --window "800x600" gives the two arguments
        // --window and 800x600.
        if (*c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (*c == ' ' && !quoted) {
            if (inArgument) {
                arguments.push_back(current);
            }
            current.clear();
            inArgument = false;
        } else {
            current += *c;
            inArgument = true;
        }
    }
    // The last argument usually has no blank after it, so the loop ends before storing it.
    if (inArgument) {
        arguments.push_back(current);
    }
    // The pointers are taken after the vector is complete, because a push_back that reallocates
    // would move the strings and leave earlier pointers dangling.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The closing null matches what main receives and is not part of the count passed on.
    argv.push_back(nullptr);
    // The leading :: reaches the shell's function; the plain name would find this helper, which
    // hides it inside the namespace.
    return ::ParseStartOptions(static_cast<int>(arguments.size()), argv.data());
}

using Action = StartOptions::Action;

TEST(StartOptionsTest, NoOptionsKeepTheDialog) {
    // The cast gives all three entries the type const char*; a bare nullptr would keep the list's
    // type from being deduced.
    for (const char* line : {"", "   ", static_cast<const char*>(nullptr)}) {
        const StartOptions options = ParseStartOptions(line);
        EXPECT_EQ(options.action, Action::Run);
        EXPECT_TRUE(options.useDialog);
        EXPECT_TRUE(options.vsync);
        EXPECT_FALSE(options.noSound);
        EXPECT_EQ(options.soundDevice, -1);
    }
}

// One accepted command line and the full set of choices expected from it. The name becomes the
// test's suffix, so it has to be unique and made of letters and digits.
struct RunCase {
    const char* name;
    const char* line;
    bool useDialog;
    bool desktop;
    int width;
    int height;
    bool noSound;
    int device;
    bool vsync;
};

class StartOptionsRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(StartOptionsRunTest, GivesTheChoices) {
    const RunCase& c = GetParam();
    const StartOptions options = ParseStartOptions(c.line);
    ASSERT_EQ(options.action, Action::Run) << options.error;
    EXPECT_EQ(options.useDialog, c.useDialog);
    EXPECT_EQ(options.desktopFullScreen, c.desktop);
    EXPECT_EQ(options.width, c.width);
    EXPECT_EQ(options.height, c.height);
    EXPECT_EQ(options.noSound, c.noSound);
    EXPECT_EQ(options.soundDevice, c.device);
    EXPECT_EQ(options.vsync, c.vsync);
}

// Rows without a size expect 640 x 480, and a device of -1 means none was chosen. Choosing a
// screen or sound option skips the dialog, even --no-sound alone, whereas --no-vsync alone keeps
// it. The size after --window is optional: in "--window --no-vsync" the next word is an option, so
// it is not taken as a size.
INSTANTIATE_TEST_SUITE_P(
    Lines, StartOptionsRunTest,
    ::testing::Values(
        RunCase{"WindowAlone", "--window", false, false, 640, 480, false, -1, true},
        RunCase{"WindowWithSize", "--window 1280x720", false, false, 1280, 720, false, -1, true},
        RunCase{"WindowEquals", "--window=320x240 --no-sound", false, false, 320, 240, true, -1,
                true},
        RunCase{"WindowThenOption", "--window --no-vsync", false, false, 640, 480, false, -1,
                false},
        RunCase{"Fullscreen", "--fullscreen", false, true, 640, 480, false, -1, true},
        RunCase{"NoSoundAlone", "--no-sound", false, false, 640, 480, true, -1, true},
        RunCase{"Device", "--sound-device 2", false, false, 640, 480, false, 2, true},
        RunCase{"DeviceEquals", "--sound-device=0 --fullscreen", false, true, 640, 480, false, 0,
                true},
        RunCase{"QuotedSize", "--window \"800x600\"", false, false, 800, 600, false, -1, true},
        RunCase{"VsyncOffKeepsDialog", "--no-vsync", true, false, 640, 480, false, -1, false},
        RunCase{"DoubleDashEndsOptions", "--window 800x600 --", false, false, 800, 600, false, -1,
                true},
        RunCase{"WindowSizeThenDevice", "--window=1024x768 --sound-device=1", false, false, 1024,
                768, false, 1, true}),
    [](const ::testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// In "--window --help" a valid option comes first, and the result must still be Help instead of
// Run.
TEST(StartOptionsTest, HelpAndVersionWinOverEverythingBefore) {
    EXPECT_EQ(ParseStartOptions("--help").action, Action::Help);
    EXPECT_EQ(ParseStartOptions("-h").action, Action::Help);
    EXPECT_EQ(ParseStartOptions("--window --help").action, Action::Help);
    EXPECT_EQ(ParseStartOptions("--version").action, Action::Version);
}

// A rejected command line with a piece of its message; the piece may stand anywhere in the text,
// so a row can leave out the prefix.
struct ErrorCase {
    const char* name;
    const char* line;
    const char* reasonPart;
};

class StartOptionsErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Beyond the reason itself, each message must hold no line break and begin with the program's
// name: rfind with position 0 can match just at the start, so it returns 0 for the right prefix
// and npos otherwise.
TEST_P(StartOptionsErrorTest, IsOneLineNamingTheProblem) {
    const ErrorCase& c = GetParam();
    const StartOptions options = ParseStartOptions(c.line);
    ASSERT_EQ(options.action, Action::Error);
    EXPECT_NE(options.error.find(c.reasonPart), std::string::npos) << options.error;
    EXPECT_EQ(options.error.find('\n'), std::string::npos);
    EXPECT_EQ(options.error.rfind("velorin: ", 0), 0u);
}

// The same stray word gets different reasons by its place: after --window, "big" is taken for a
// size and refused as one, while after --no-sound, which takes no value, it is an unexpected
// argument. After "--" even --window counts as a plain argument. A size fails if one side is zero,
// as in 0x480, or far too large, as in 99999x480.
INSTANTIATE_TEST_SUITE_P(
    Lines, StartOptionsErrorTest,
    ::testing::Values(
        ErrorCase{"Unknown", "--frobnicate", "unknown option '--frobnicate'"},
        ErrorCase{"StrayWord", "--window big", "--window wants a size like 800x600, not 'big'"},
        ErrorCase{"ZeroSize", "--window 0x0",
                  "velorin: --window wants a size like 800x600, not '0x0'"},
        ErrorCase{"BadSize", "--window=0x480", "--window wants a size"},
        ErrorCase{"WordAfterOptions", "--no-sound big", "unexpected argument 'big'"},
        ErrorCase{"OptionAfterDoubleDash", "-- --window", "unexpected argument '--window'"},
        ErrorCase{"HugeSize", "--window=99999x480", "--window wants a size"},
        ErrorCase{"DeviceMissing", "--sound-device", "--sound-device wants"},
        ErrorCase{"DeviceNegative", "--sound-device=-1", "--sound-device wants"},
        ErrorCase{"DeviceText", "--sound-device x", "--sound-device wants"},
        ErrorCase{"BothScreens", "--window --fullscreen", "cannot be used together"},
        ErrorCase{"SoundBoth", "--no-sound --sound-device 1", "cannot be used together"},
        ErrorCase{"FlagWithValue", "--fullscreen=yes",
                  "velorin: option '--fullscreen' takes no value"},
        ErrorCase{"OtherFlagWithValue", "--no-sound=1", "option '--no-sound' takes no value"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

} // namespace
