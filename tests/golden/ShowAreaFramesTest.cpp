// Frames of any aspect: the show is drawn in the frame's largest centred 4:3 area, black
// around it, and inside that area it is the frame a 4:3 capture of the area's size gives (the
// golden rule), at a time in every scene. --stretch fills the whole frame instead.
#include "common/ShowArea.h"
#include "tests/golden/FrameMatch.h"
#include "tests/support/CapturedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One time in each of the twelve scenes, 2.5 s after its start (a capture plays each
// scene from its start to the time asked).
const std::vector<double> kSceneTimes = {2.5,   16.8,  44.9,  73.5,  87.9,  109.2,
                                         116.2, 145.5, 180.2, 201.5, 216.0, 230.0};
// Four of them, for the looser tall frames.
const std::vector<double> kSomeSceneTimes = {16.8, 87.9, 145.5, 180.2};

// The area's pixels of the frame, rows top to bottom (area.y counts from the bottom).
std::vector<uint8_t> areaPixels(const Frame& frame, const ShowArea& area) {
    std::vector<uint8_t> rgb;
    const int top = frame.height - area.y - area.height;
    for (int row = top; row < top + area.height; ++row) {
        const uint8_t* start =
            &frame.rgb[(static_cast<std::size_t>(row) * frame.width + area.x) * 3];
        rgb.insert(rgb.end(), start, start + static_cast<std::size_t>(area.width) * 3);
    }
    return rgb;
}

// Pixels outside the area that are not black.
int litAroundArea(const Frame& frame, const ShowArea& area) {
    const int top = frame.height - area.y - area.height;
    int lit = 0;
    for (int row = 0; row < frame.height; ++row) {
        for (int x = 0; x < frame.width; ++x) {
            const bool inside =
                row >= top && row < top + area.height && x >= area.x && x < area.x + area.width;
            lit += !inside && !Black(frame.at(x, row)) ? 1 : 0;
        }
    }
    return lit;
}

TEST(ShowArea, LargestCentredFourByThreeRectangle) {
    struct Case {
        int width, height;
        bool stretched;
        ShowArea area;
    };
    const std::vector<Case> cases = {
        {640, 480, false, {0, 0, 640, 480}},       {1280, 720, false, {160, 0, 960, 720}},
        {1920, 1080, false, {240, 0, 1440, 1080}}, {1280, 1024, false, {0, 32, 1280, 960}},
        {1366, 768, false, {171, 0, 1024, 768}},   {1000, 700, false, {33, 0, 933, 700}},
        {1280, 720, true, {0, 0, 1280, 720}},      {0, 480, false, {0, 0, 0, 480}},
    };
    for (const Case& c : cases) {
        const ShowArea area = CentredShowArea(c.width, c.height, c.stretched);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (c.stretched ? " stretched" : "");
        EXPECT_EQ(area.x, c.area.x) << what;
        EXPECT_EQ(area.y, c.area.y) << what;
        EXPECT_EQ(area.width, c.area.width) << what;
        EXPECT_EQ(area.height, c.area.height) << what;
    }
}

// Each frame of width x height against the 4:3 capture of its area's size, whose pixels match
// by the golden rule or, with a smaller share, on at least that share of the pixels.
void expectAreaFrames(int width, int height, const std::vector<double>& times,
                      double share = kGoldenShare) {
    const ShowArea area = CentredShowArea(width, height);
    const std::map<int, Frame> framed = CaptureFrames(times, width, height, 31, {});
    const std::map<int, Frame> plain = CaptureFrames(times, area.width, area.height, 31, {});
    for (double t : times) {
        const Frame& frame = framed.at(FrameKey(t));
        const Frame& reference = plain.at(FrameKey(t));
        if (frame.rgb.empty() || reference.rgb.empty()) {
            ADD_FAILURE() << "no frame at " << t;
            continue;
        }
        EXPECT_EQ(litAroundArea(frame, area), 0) << width << "x" << height << " at " << t;
        const FrameMatch match =
            matchFrames(areaPixels(frame, area), reference.rgb, kGoldenTolerance);
        EXPECT_GE(match.shareWithin, share)
            << width << "x" << height << " at " << t << ": " << match.shareWithin * 100.0
            << " % within, largest difference " << match.largestDifference;
    }
}

TEST(ShowAreaFrames, WideFrameIsTheFourByThreeFrameBetweenBlackBars) {
    expectAreaFrames(1280, 720, kSceneTimes);
}

// A tall frame's area is drawn at the bottom of a frame buffer higher than a 4:3 one, and the
// renderer rasterises a window's rows counted from its top: edges of coplanar faces and the
// reflections copied from the frame fall on slightly different pixels (up to about 1.5 % of
// them). The bars stay black.
TEST(ShowAreaFrames, TallFrameIsTheFourByThreeFrameBetweenBlackBars) {
    expectAreaFrames(640, 512, kSomeSceneTimes, 0.98);
}

// The pixels of a rectangle (left, top, width, height; rows from the top) of a frame.
std::vector<uint8_t> rectPixels(const Frame& frame, int left, int top, int width, int height) {
    std::vector<uint8_t> rgb;
    for (int row = top; row < top + height; ++row) {
        const uint8_t* start = &frame.rgb[(static_cast<std::size_t>(row) * frame.width + left) * 3];
        rgb.insert(rgb.end(), start, start + static_cast<std::size_t>(width) * 3);
    }
    return rgb;
}

TEST(ShowAreaFrames, StretchedFrameFillsTheFrameAndSceneNineLensesStillFrameTheirObjects) {
    // Stretched wide, the show reaches the sides of the frame; scene 9's view keeps its vertical
    // angle, so what the lenses frame moves sideways by half the extra width: the lenses move with
    // it and show what they show on the 4:3 screen of the same height. Squares inside the first
    // lens (the puzzle cube) and the centre lens (the ellipsoid), in the 960 x 720 frame.
    struct Square {
        int left, top, side;
    };
    const Square squares[] = {{255, 440, 160}, {580, 305, 64}};
    const std::vector<double> times = {181.5, 184};
    const std::map<int, Frame> wide = CaptureFrames(times, 1280, 720, 31, {"--stretch"});
    const std::map<int, Frame> plain = CaptureFrames(times, 960, 720, 31, {});
    for (double t : times) {
        const Frame& frame = wide.at(FrameKey(t));
        const Frame& reference = plain.at(FrameKey(t));
        ASSERT_FALSE(frame.rgb.empty() || reference.rgb.empty()) << t;
        EXPECT_GT(litAroundArea(frame, CentredShowArea(1280, 720)), 10000) << "at " << t;
        for (const Square& q : squares) {
            const FrameMatch match =
                matchFrames(rectPixels(frame, q.left + 160, q.top, q.side, q.side),
                            rectPixels(reference, q.left, q.top, q.side, q.side), kGoldenTolerance);
            EXPECT_TRUE(keepsGoldenRule(match))
                << "lens square at " << q.left << "," << q.top << ", " << t
                << " s: " << match.shareWithin * 100.0 << " % within";
        }
    }
}

} // namespace
