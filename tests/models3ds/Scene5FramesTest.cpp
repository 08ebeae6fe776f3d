// Frames of scene 5 rendered by the capture tool at 640 x 480: the machine room in the
// letter-box band, moving along its camera path, and a user's "data.tmp" in the program's
// folder left as it was (the scene reads its 3D Studio file from a temporary file of its own).
#include "tests/support/CapturedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool Lit(const std::array<int, 3>& p) {
    return *std::max_element(p.begin(), p.end()) >= 40;
}

TEST(Scene5Frames, TheRoomFillsTheBandAndMoves) {
    auto frames = CaptureFrames({86.0, 90.0});
    ASSERT_EQ(frames.size(), 2u);
    const Frame& at90 = frames[90000];
    EXPECT_EQ(LitOutsideTheBand(at90), 0);
    // Lit walls, floor and objects; the fog darkens the far end. With the scene missing only
    // the logo would be lit.
    EXPECT_GE(BandShare(at90, Lit), 0.15);
    EXPECT_GE(BandShare(at90, [](const auto& p) { return !Black(p); }), 0.9);
    // The room's material colours: the yellow hazard stripes (the view's framing follows the
    // projection the scene before leaves, so which objects are in view is not fixed).
    EXPECT_GE(BandShare(at90, [](const auto& p) { return p[0] > 150 && p[1] > 110 && p[2] < 80; }),
              0.01);
    EXPECT_EQ(LitOutsideTheBand(frames[86000]), 0);
    EXPECT_GE(BandDifference(frames[86000], at90), 0.3);
}

TEST(Scene5Frames, AUsersDataTmpIsLeftAlone) {
    const std::string userFile = VELORIN_BIN_DIR "/data.tmp";
    const std::string content = "a file of the user's own, not the scene's\n";
    {
        std::ofstream out(userFile, std::ios::binary);
        out << content;
    }
    auto frames = CaptureFrames({85.5});
    std::ifstream in(userFile, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), {});
    std::remove(userFile.c_str());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_GE(BandShare(frames[85500], Lit), 0.1) << "the scene loaded";
    EXPECT_EQ(after, content);
}

} // namespace
