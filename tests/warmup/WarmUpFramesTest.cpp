// The show's frames with and without the start-up warm-up, rendered by the capture tool: one
// time late in every scene, each scene played from its start, must give the same pixels.
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/PngFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Per scene times after its steps have run for a while (ripples, particles, scripts, morphs,
// animation tracks, growth, spring sheets), late ones too, none of them a warm-up frame's
// time.
const std::vector<double> kTimes = {6.0,   25.0,  45.0,  58.5,  65.0,  75.0,  83.0,
                                    86.0,  90.0,  100.0, 108.0, 120.0, 128.0, 140.0,
                                    150.0, 185.0, 197.0, 202.0, 217.0, 226.0, 232.0};

// Renders the times into the folder; true when the tool succeeded.
bool capture(const ScratchDir& into, bool warmUp) {
    const std::string folder = into.path().string();
    std::string at;
    for (double t : kTimes) {
        at += (at.empty() ? "" : ",") + std::to_string(t);
    }
    std::vector<std::string> args = {"--size", "160x120", "--fps", "31",    "--replay",
                                     "scene",  "--at",    at,      "--out", folder};
    if (!warmUp) {
        args.push_back("--no-warm-up");
    }
    const int code = runProgram(std::string(VELORIN_BIN_DIR) + "/velorin-capture", args, nullptr,
                                ProgramOutput::Discarded);
    return code == 0;
}

TEST(WarmUpFrames, EveryScenesFramesEqualTheShowsWithoutWarmUp) {
    const ScratchDir coldFolder("warm-up-off");
    const ScratchDir warmFolder("warm-up-on");
    ASSERT_TRUE(capture(coldFolder, false));
    ASSERT_TRUE(capture(warmFolder, true));
    const std::string cold = coldFolder.path().string();
    const std::string warm = warmFolder.path().string();
    for (double t : kTimes) {
        const std::string name = frameFileName(t);
        int width = 0, height = 0, warmWidth = 0, warmHeight = 0;
        std::vector<uint8_t> rgb, warmRgb;
        ASSERT_TRUE(readPngFile(cold + "/" + name, width, height, rgb)) << name;
        ASSERT_TRUE(readPngFile(warm + "/" + name, warmWidth, warmHeight, warmRgb)) << name;
        EXPECT_EQ(width, warmWidth) << name;
        EXPECT_EQ(height, warmHeight) << name;
        EXPECT_TRUE(rgb == warmRgb) << name << " differs after the warm-up";
    }
}

} // namespace
