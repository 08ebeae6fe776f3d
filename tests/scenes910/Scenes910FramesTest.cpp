// Frames of scenes 9 and 10 rendered by velorin-capture at 640 x 480 (the program's own start-up
// path on an offscreen context, virtual clock, 31 frames per second of music), checked by their
// properties: the puzzle cube scrambled early and solved late, the four lenses where the
// unfolding leaves them, and the mirror sphere filling the letter-box band.
#include "tests/support/ProgramRun.h"
#include "tools/capture/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom

    std::array<int, 3> at(int x, int row) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// The frames of one capture run, keyed by music time in ms.
std::map<int, Frame>* frames = nullptr;

class Scenes910Frames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frames = new std::map<int, Frame>();
        const std::vector<double> times = {180.0, 190.0, 198.0, 205.0, 205.5};
        char folder[] = "/tmp/scenes910-capture-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            return;
        }
        std::string at;
        for (double t : times) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%.3f", at.empty() ? "" : ",", t);
            at += text;
        }
        const int status =
            runProgram(std::string(VELORIN_BIN_DIR) + "/velorin-capture",
                       {"--size", "640x480", "--fps", "31", "--at", at, "--out", folder}, nullptr,
                       ProgramOutput::Discarded);
        for (double t : times) {
            char name[64];
            std::snprintf(name, sizeof name, "/t%07.3f.png", t);
            const std::string path = std::string(folder) + name;
            Frame frame;
            if (status == 0 && readPngFile(path, frame.width, frame.height, frame.rgb)) {
                (*frames)[static_cast<int>(t * 1000.0 + 0.5)] = frame;
            }
            std::remove(path.c_str());
        }
        rmdir(folder);
    }
    static void TearDownTestSuite() {
        delete frames;
        frames = nullptr;
    }

    static const Frame& frame(int ms) {
        static const Frame none;
        auto found = frames->find(ms);
        if (found == frames->end() || found->second.width != kWidth ||
            found->second.height != kHeight) {
            ADD_FAILURE() << "no frame at " << ms << " ms";
            return none;
        }
        return found->second;
    }
};

// The display's centre and where the unfolding leaves the lenses on a 640 x 480 screen
// (w = h = 320): 15, 14, 17 and 11 steps of the four phases.
constexpr double kCentreX = 640.0 / 1.5657493;
constexpr double kCentreY = 480.0 / 2.1333334;
struct LensPlace {
    const char* name;
    double x, y;       // from the display's centre, y down
    double maskRadius; // (scale - 0.011) x 160 pixels; the centre lens 0.264 x 160
};
constexpr LensPlace kCentreLens = {"centre", 0.0, 0.0, 0.264 * 160.0};
constexpr LensPlace kCubeLens = {"P3", -0.02 * 320 * 29, 0.025 * 320 * 15, (0.51 - 0.011) * 160.0};
constexpr LensPlace kRightLens = {"P5", 0.016 * 320 * 15, -0.027 * 320 * 15,
                                  (0.28 - 0.011) * 160.0};
constexpr LensPlace kTopLens = {"P7", 0.016 * 320 * 15 - 0.03 * 320 * 17, -0.027 * 320 * 15,
                                (0.33 - 0.011) * 160.0};

// A lens interior: the dark brown fill (101, 68, 9) plus any number of grey scan lines, so
// red - green is 33 and green - blue 59.
bool interiorColour(const std::array<int, 3>& p) {
    return std::abs(p[0] - p[1] - 33) <= 2 && std::abs(p[1] - p[2] - 59) <= 2;
}

// The share of pixels with the interior colour between the radii (as fractions of the mask
// radius) around a lens.
double interiorShare(const Frame& f, const LensPlace& lens, double from, double to) {
    const double cx = kCentreX + lens.x;
    const double cy = kCentreY + lens.y;
    long count = 0, inside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / lens.maskRadius;
            if (r >= from && r < to) {
                ++count;
                inside += interiorColour(f.at(x, y)) ? 1 : 0;
            }
        }
    }
    return count > 0 ? static_cast<double>(inside) / count : 0.0;
}

// The hues (degrees) of the six puzzle pictures' backgrounds, which cover most of each
// picture: faces 0 and 1, 2 and 3, 4 and 5 are opposite sides of the cube.
constexpr double kPictureHues[6] = {0.0, 228.0, 126.0, 30.0, 285.0, 185.0};

double hueOf(const std::array<int, 3>& p, double& saturation, double& value) {
    const int high = std::max({p[0], p[1], p[2]});
    const int low = std::min({p[0], p[1], p[2]});
    value = high / 255.0;
    saturation = high > 0 ? static_cast<double>(high - low) / high : 0.0;
    if (high == low) {
        return 0.0;
    }
    const double d = high - low;
    double hue = 0.0;
    if (high == p[0]) {
        hue = std::fmod((p[1] - p[2]) / d + 6.0, 6.0);
    } else if (high == p[1]) {
        hue = (p[2] - p[0]) / d + 2.0;
    } else {
        hue = (p[0] - p[1]) / d + 4.0;
    }
    return hue * 60.0;
}

// Shares of the cube lens's pixels (the lens interior left out) in the hue of each picture.
std::array<double, 6> pictureShares(const Frame& f) {
    std::array<double, 6> shares{};
    long count = 0;
    const double cx = kCentreX + kCubeLens.x;
    const double cy = kCentreY + kCubeLens.y;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > 0.95 * kCubeLens.maskRadius) {
                continue;
            }
            ++count;
            const auto p = f.at(x, y);
            double saturation = 0.0, value = 0.0;
            const double hue = hueOf(p, saturation, value);
            if (interiorColour(p) || saturation < 0.6 || value < 0.3) {
                continue;
            }
            for (int k = 0; k < 6; ++k) {
                const double d = std::fabs(hue - kPictureHues[k]);
                if (std::min(d, 360.0 - d) < 12.0) {
                    shares[k] += 1.0;
                }
            }
        }
    }
    for (double& share : shares) {
        share /= count > 0 ? count : 1;
    }
    return shares;
}

// Whether both pictures of some pair of opposite sides are in view.
bool oppositeSidesShown(const std::array<double, 6>& shares) {
    for (int k = 0; k < 6; k += 2) {
        if (shares[k] >= 0.01 && shares[k + 1] >= 0.01) {
            return true;
        }
    }
    return false;
}

TEST_F(Scenes910Frames, PuzzleIsScrambledAt180AndSolvedBy198) {
    const auto early = pictureShares(frame(180000));
    const auto late = pictureShares(frame(198000));
    // A solved cube never shows the pictures of two opposite sides at once; the scramble
    // has brought pieces of opposite pictures onto the sides in view.
    EXPECT_TRUE(oppositeSidesShown(early));
    EXPECT_FALSE(oppositeSidesShown(late));
    int shownLate = 0;
    for (double share : late) {
        shownLate += share >= 0.01 ? 1 : 0;
    }
    EXPECT_EQ(shownLate, 3) << "three sides, one picture each";
}

TEST_F(Scenes910Frames, LensesStandWhereTheUnfoldingLeavesThem) {
    const Frame& f = frame(190000);
    // Lenses 2 and 3 show only their interiors; the ellipsoid sits in the middle of the centre
    // lens and the cube in the one at P3, so their rims are checked.
    struct Check {
        LensPlace lens;
        double from, to, atLeast;
    };
    const Check checks[] = {{kRightLens, 0.0, 0.95, 0.97},
                            {kTopLens, 0.0, 0.95, 0.8},
                            {kCentreLens, 0.75, 0.95, 0.9},
                            {kCubeLens, 0.85, 0.95, 0.4}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.lens.name);
        EXPECT_GE(interiorShare(f, c.lens, c.from, c.to), c.atLeast);
        // Just outside the mask the rims and the rings begin.
        EXPECT_LE(interiorShare(f, c.lens, 1.08, 1.3), 0.1);
    }
}

TEST_F(Scenes910Frames, MirrorFillsTheBandAndMoves) {
    const Frame& a = frame(205000);
    const Frame& b = frame(205500);
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    long lit = 0, outside = 0, differ = 0, band = 0;
    for (int y = 0; y < kHeight; ++y) {
        const bool inBand = y >= 72 && y < 408;
        for (int x = 0; x < kWidth; ++x) {
            const auto p = a.at(x, y);
            const auto q = b.at(x, y);
            const bool dark = p[0] + p[1] + p[2] <= 6;
            if (!inBand) {
                outside += dark ? 0 : 1;
                continue;
            }
            ++band;
            lit += dark ? 0 : 1;
            differ += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GE(static_cast<double>(lit) / band, 0.95);
    EXPECT_GE(static_cast<double>(differ) / band, 0.2);
}

} // namespace
