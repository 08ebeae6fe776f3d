// The scanner display's CPU side: the painted arc and disc textures, the unfolding phases and
// the scan lines' movement.
#include "common/SystemServices.h"
#include "effects/ScanLines.h"
#include "effects/ScannerHud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Size is the picture's width in pixels. Returning the four channels as an array lets the tests
// compare a whole pixel, alpha included, in one expectation.
std::array<int, 4> pixel(const std::vector<uint8_t>& rgba, int size, int row, int column) {
    const uint8_t* p = &rgba[(static_cast<std::size_t>(row) * size + column) * 4];
    return {p[0], p[1], p[2], p[3]};
}

const std::array<int, 4> kClear = {0, 0, 0, 0};
const std::array<int, 4> kWhite = {255, 255, 255, 70};
const std::array<int, 4> kOrange = {125, 81, 16, 255};

// The pixel at polar (radius, degrees) around the arc texture's centre; angles grow
// counter-clockwise with row 0 at the top.
std::array<int, 4> arcPixel(const std::vector<uint8_t>& rgba, double radius, double degrees) {
    // Subtracting the sine makes 90 degrees point up: radius 236 there gives column 256, row 20.
    // Angles beyond 360 need no wrapping, since sine and cosine repeat.
    const double a = degrees * kPi / 180.0;
    const int column = static_cast<int>(std::lround(256.0 + radius * std::cos(a)));
    const int row = static_cast<int>(std::lround(256.0 - radius * std::sin(a)));
    return pixel(rgba, ScannerHud::kArcSize, row, column);
}

class ArcTexture : public ::testing::TestWithParam<int> {};

TEST_P(ArcTexture, FillsItsSegmentOfTheRingWithAnOrangeOutline) {
    const int segment = GetParam();
    const ScannerHud::ArcSegment arc = ScannerHud::kArcTable[segment];
    std::vector<uint8_t> rgba;
    ScannerHud::paintArc(segment, rgba);
    ASSERT_EQ(rgba.size(), 512u * 512u * 4u);
    // Radius 236 lies near the middle of the ring, well away from both outlines. Four degrees
    // there are about 16 pixels, so the probes past either end clear the outline too.
    const double middle = arc.start + arc.span / 2.0;
    EXPECT_EQ(arcPixel(rgba, 236.0, middle), kWhite) << "inside the ring and the segment";
    EXPECT_EQ(arcPixel(rgba, 236.0, arc.start + arc.span + 4.0), kClear) << "past its end";
    EXPECT_EQ(arcPixel(rgba, 236.0, arc.start - 4.0), kClear) << "before its start";
    EXPECT_EQ(arcPixel(rgba, 200.0, middle), kClear) << "inside the inner radius";
    // Along the ray through the segment's middle the ring starts and ends in orange.
    double inner = 0.0, outer = 0.0;
    std::array<int, 4> first = kClear, last = kClear;
    // Walks outwards in quarter pixels. The first painted pixel fixes the inner edge, while last
    // and outer are overwritten until the paint stops and so end on the outer edge.
    for (double r = 150.0; r < 256.0; r += 0.25) {
        const auto p = arcPixel(rgba, r, middle);
        if (p != kClear) {
            if (first == kClear) {
                first = p;
                inner = r;
            }
            last = p;
            outer = r;
        }
    }
    EXPECT_EQ(first, kOrange);
    EXPECT_EQ(last, kOrange);
    EXPECT_NEAR(inner, 219.0, 2.5);
    EXPECT_NEAR(outer, 254.5, 2.5);

    long white = 0, orange = 0;
    for (int i = 0; i < 512; ++i) {
        for (int j = 0; j < 512; ++j) {
            const auto p = pixel(rgba, 512, i, j);
            if (p == kClear) {
                continue;
            }
            const double r = std::hypot(255.0 - i, 255.0 - j);
            ASSERT_TRUE(r >= 217.0 && r < 256.0) << i << ", " << j;
            if (p == kWhite) {
                ++white;
                // No white pixel is left next to a clear one.
                ASSERT_NE(pixel(rgba, 512, i, j - 1), kClear);
                ASSERT_NE(pixel(rgba, 512, i, j + 1), kClear);
                ASSERT_NE(pixel(rgba, 512, i - 1, j), kClear);
                ASSERT_NE(pixel(rgba, 512, i + 1, j), kClear);
            } else {
                ASSERT_EQ(p, kOrange) << i << ", " << j;
                ++orange;
            }
        }
    }
    // The ring of width 35 covers the segment's share of its area, about.
    const double area = kPi * (255.0 * 255.0 - 219.0 * 219.0) * arc.span / 360.0;
    EXPECT_NEAR(static_cast<double>(white + orange), area, area * 0.1 + 60.0);
    // Without this bound a segment painted almost wholly in orange could still pass the area
    // check.
    EXPECT_GT(white, orange / 2);
}

INSTANTIATE_TEST_SUITE_P(Segments, ArcTexture, ::testing::Values(0, 4, 5, 9, 11, 12),
                         [](const auto& param) { return "segment" + std::to_string(param.param); });

// The cover of an arc texture holds every point where the repeating texture's linear filter
// reads a texel that is not clear; its rectangles do not overlap, and its triangles fill them
// exactly, meeting the neighbouring band's triangles at the same points along each seam.
class ArcCover : public ::testing::TestWithParam<int> {};

TEST_P(ArcCover, HoldsEveryPointTheFilterReadsAndSharesItsSeams) {
    constexpr int n = ScannerHud::kArcSize;
    constexpr int band = ScannerHud::kCoverBandRows;
    std::vector<uint8_t> rgba;
    ScannerHud::paintArc(GetParam(), rgba);
    const std::vector<ScannerHud::TexelRect> rects = ScannerHud::coverRects(rgba, n, band);
    ASSERT_FALSE(rects.empty());

    std::vector<uint8_t> covered(static_cast<std::size_t>(n) * n * 16, 0);
    long coveredArea = 0;
    for (const ScannerHud::TexelRect& r : rects) {
        ASSERT_LT(r.x0, r.x1);
        ASSERT_EQ(r.y0 % band, 0);
        ASSERT_EQ(r.y1, std::min(r.y0 + band, n));
        ASSERT_GE(r.x0, 0);
        ASSERT_LE(r.x1, n);
        for (int y = r.y0 * 4; y < r.y1 * 4; ++y) {
            for (int x = r.x0 * 4; x < r.x1 * 4; ++x) {
                ASSERT_EQ(covered[static_cast<std::size_t>(y) * n * 4 + x], 0) << x << ", " << y;
                covered[static_cast<std::size_t>(y) * n * 4 + x] = 1;
            }
        }
        coveredArea += static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
    }
    // Points a quarter texel apart (each the centre of its quarter cell): the four texels the
    // filter weighs there, wrapped.
    auto alphaAt = [&rgba](int row, int column) {
        row = (row + n) % n;
        column = (column + n) % n;
        return rgba[(static_cast<std::size_t>(row) * n + column) * 4 + 3];
    };
    long missed = 0;
    for (int y = 0; y < n * 4; ++y) {
        for (int x = 0; x < n * 4; ++x) {
            const double px = (x + 0.5) / 4.0;
            const double py = (y + 0.5) / 4.0;
            const int j = static_cast<int>(std::floor(px - 0.5));
            const int i = static_cast<int>(std::floor(py - 0.5));
            const bool read = alphaAt(i, j) != 0 || alphaAt(i, j + 1) != 0 ||
                              alphaAt(i + 1, j) != 0 || alphaAt(i + 1, j + 1) != 0;
            if (read && covered[static_cast<std::size_t>(y) * n * 4 + x] == 0) {
                ++missed;
            }
        }
    }
    EXPECT_EQ(missed, 0);
    EXPECT_LT(coveredArea, static_cast<long>(n) * n / 4);

    const std::vector<ScannerHud::CoverPoint> triangles = ScannerHud::coverTriangles(rects);
    ASSERT_EQ(triangles.size() % 3, 0u);
    double triangleArea = 0.0;
    // The cut points of each seam row as the bands above and below give them.
    std::vector<std::vector<float>> above(n + 1), below(n + 1);
    for (std::size_t k = 0; k < triangles.size(); k += 3) {
        const ScannerHud::CoverPoint& c = triangles[k];
        const ScannerHud::CoverPoint& a = triangles[k + 1];
        const ScannerHud::CoverPoint& b = triangles[k + 2];
        triangleArea += std::fabs((a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y)) / 2.0;
        if (a.y == b.y && a.y != c.y) {
            auto& side = c.y > a.y ? below[static_cast<int>(a.y)] : above[static_cast<int>(a.y)];
            side.push_back(std::min(a.x, b.x));
            side.push_back(std::max(a.x, b.x));
        }
    }
    EXPECT_DOUBLE_EQ(triangleArea, static_cast<double>(coveredArea));
    for (int y = band; y < n; y += band) {
        std::vector<float> upper = below[y];
        std::vector<float> lower = above[y];
        std::sort(upper.begin(), upper.end());
        std::sort(lower.begin(), lower.end());
        // Every cut point of one side inside the other side's rectangles is a cut there too.
        for (float x : upper) {
            const bool inside = std::any_of(rects.begin(), rects.end(), [&](const auto& r) {
                return r.y1 == y && r.x0 < x && x < r.x1;
            });
            if (inside) {
                EXPECT_TRUE(std::binary_search(lower.begin(), lower.end(), x)) << y << " " << x;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Segments, ArcCover, ::testing::Values(0, 2, 5, 9, 11, 12),
                         [](const auto& param) { return "segment" + std::to_string(param.param); });

TEST(ScannerHud, SegmentAnglesAreStrictAndWrapPast360) {
    struct Case {
        float start, span;
        double u;
        bool inside;
    };
    // Both ends are excluded. 340 + 30 runs to 370, so 5 counts as 365 and is inside, while 10
    // counts as 370 and is not. 340 + 20 ends exactly at 360, which shuts out 0.
    const Case cases[] = {
        {20, 30, 20.0, false},   {20, 30, 20.01, true}, {20, 30, 49.99, true},
        {20, 30, 50.0, false},   {1, 18, 0.5, false},   {1, 18, 10.0, true},
        {340, 30, 350.0, true},  {340, 30, 5.0, true},  {340, 30, 10.0, false},
        {340, 30, 339.0, false}, {340, 20, 0.0, false}, {340, 20, 359.9, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScannerHud::angleInSegment(c.u, {c.start, c.span}), c.inside)
            << c.start << " + " << c.span << " at " << c.u;
    }
}

TEST(ScannerHud, DiscIsOpaqueOrangeInsideRadius128) {
    std::vector<uint8_t> rgba;
    ScannerHud::paintDisc(rgba);
    ASSERT_EQ(rgba.size(), 256u * 256u * 4u);
    struct Case {
        int row, column;
        bool inside;
    };
    // The cases sit on either side of the edge around centre (128, 128). Column 0 is exactly 128
    // away and stays clear, so the comparison is strict. On the diagonal, 38 is 127.3 away and
    // inside, while 37 is 128.7 away and outside.
    const Case cases[] = {{128, 128, true}, {128, 1, true}, {128, 0, false}, {1, 128, true},
                          {0, 0, false},    {38, 38, true}, {37, 37, false}, {255, 128, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(pixel(rgba, 256, c.row, c.column), c.inside ? kOrange : kClear)
            << c.row << ", " << c.column;
    }
}

// A screen size and the number of steps expected in phases 1 to 4. The first two add up to 29 on
// each screen listed (15 + 14 or 16 + 13), so P3 ends 0.58 w left of the centre whichever way they
// split.
struct UnfoldCase {
    int width, height;
    std::array<int, 4> phaseSteps;
};

class Unfolding : public ::testing::TestWithParam<UnfoldCase> {};

TEST_P(Unfolding, PlaysEachPhaseOnceThenStaysOpen) {
    const UnfoldCase c = GetParam();
    ScannerHud hud;
    const float w = c.width / 2.0f;
    const float h = c.height / 1.5f;
    std::array<int, 4> counted{};
    std::array<int, 3> boosts{};
    int lastPhase = 0;
    // 200 calls are far more than the 57 or so the unfolding takes. A phase that restarted or ran
    // on would push its count above the expected one.
    for (int call = 0; call < 200; ++call) {
        const ScannerHud::UnfoldStep step = hud.unfold(c.width, c.height, 1.0f);
        // Phase 0 means that the call moved nothing, as happens once the display is open.
        if (step.phase == 0) {
            continue;
        }
        ASSERT_GE(step.phase, lastPhase) << "phases run in order";
        lastPhase = step.phase;
        ++counted[step.phase - 1];
        // A set flag adds one, so each sum is the number of calls on which that ring was sped up.
        // A belongs to phase 2, B to phase 3 and C to phase 4.
        boosts[0] += step.boostA;
        boosts[1] += step.boostB;
        boosts[2] += step.boostC;
    }
    EXPECT_EQ(counted, c.phaseSteps);
    EXPECT_EQ(boosts[0], c.phaseSteps[1]) << "lens at P5 spins fast while scale A grows";
    EXPECT_EQ(boosts[1], c.phaseSteps[2]);
    EXPECT_EQ(boosts[2], c.phaseSteps[3]);

    // Where the lenses end up, relative to the display's centre.
    const float link = 0.02f * w * c.phaseSteps[0];
    EXPECT_NEAR(hud.point(1).x, -link, 1e-3);
    EXPECT_NEAR(hud.point(1).y, 0.025f * h * c.phaseSteps[0], 1e-3);
    EXPECT_NEAR(hud.point(3).x, -link - 0.02f * w * c.phaseSteps[1], 1e-3);
    EXPECT_NEAR(hud.point(3).y, hud.point(1).y, 1e-3);
    EXPECT_NEAR(hud.point(5).x, 0.016f * w * c.phaseSteps[0], 1e-3);
    EXPECT_NEAR(hud.point(5).y, -0.027f * h * c.phaseSteps[0], 1e-3);
    EXPECT_NEAR(hud.point(7).x, hud.point(5).x - 0.03f * w * c.phaseSteps[2], 1e-3);
    EXPECT_NEAR(hud.point(7).y, hud.point(5).y, 1e-3);
    EXPECT_NEAR(hud.scaleA().x, 0.02f * c.phaseSteps[1], 1e-5);
    EXPECT_NEAR(hud.scaleB().y, 0.03f * c.phaseSteps[2], 1e-5);
    EXPECT_NEAR(hud.scaleC().x, 0.03f * c.phaseSteps[3], 1e-5);
    // P0 and P4 are where the two branches leave the centre, so they must not move.
    for (int i : {0, 4}) {
        EXPECT_EQ(hud.point(i).x, 0.0f);
        EXPECT_EQ(hud.point(i).y, 0.0f);
    }
}

// Phase 1 ends when P1.x reaches -0.3 w in steps of 0.02 w: 15 steps, or 16 where the float
// sum stops just short; phase 4 needs 11 steps of 0.03 because ten of them sum to just
// below 0.3.
INSTANTIATE_TEST_SUITE_P(Screens, Unfolding,
                         ::testing::Values(UnfoldCase{640, 480, {15, 14, 17, 11}},
                                           UnfoldCase{320, 240, {15, 14, 17, 11}},
                                           UnfoldCase{1024, 768, {16, 13, 17, 11}},
                                           UnfoldCase{800, 600, {16, 13, 17, 11}}),
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

TEST(ScannerHud, NothingUnfoldsWhileInactive) {
    ScannerHud hud;
    // Zero and negative values both count as inactive. The same hud takes both calls, so the
    // checks below cover their combined effect.
    for (float active : {0.0f, -1.0f}) {
        const ScannerHud::UnfoldStep step = hud.unfold(640, 480, active);
        EXPECT_EQ(step.phase, 0);
        EXPECT_FALSE(step.boostA || step.boostB || step.boostC);
    }
    for (int i = 0; i < ScannerHud::kPoints; ++i) {
        EXPECT_EQ(hud.point(i).x, 0.0f);
    }
    EXPECT_EQ(hud.scaleB().x, 0.0f);
}

TEST(ScanLines, StartInRangeAndBounceOffTheEdges) {
    // Seeded before construction, because the lines already have their rows and speeds when the
    // constructor returns.
    CrtSrand(1);
    ScanLines lines(512, 512, 400, 15);
    ASSERT_EQ(lines.count(), 400);
    EXPECT_EQ(lines.extent(), 512);
    int below = 0, above = 0;
    std::vector<int> speeds;
    for (int i = 0; i < lines.count(); ++i) {
        ASSERT_GE(lines.y(i), 0);
        ASSERT_LT(lines.y(i), 512);
        ASSERT_GE(lines.speed(i), -7);
        ASSERT_LE(lines.speed(i), 7);
        below += lines.speed(i) < 0;
        above += lines.speed(i) > 0;
        // A bounce may turn a speed round but never change its size, so the starting sizes serve
        // as the reference for all 300 rounds.
        speeds.push_back(std::abs(lines.speed(i)));
    }
    // Speeds from -7 to 7 are 15 values, so an even spread puts about 187 of the 400 lines on each
    // side of zero.
    EXPECT_GT(below, 100);
    EXPECT_GT(above, 100);

    // Smaller than the 512 rows the lines were spread over, so some may start below the visible
    // area. A line at 500 with speed -3 reaches 497, still too far, and is put on row 479 with
    // speed 3. The next move turns it back to -3 and it then climbs away.
    const int height = 480;
    int bounces = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<int> before(lines.count()), speedBefore(lines.count());
        for (int i = 0; i < lines.count(); ++i) {
            before[i] = lines.y(i);
            speedBefore[i] = lines.speed(i);
        }
        lines.move(height);
        for (int i = 0; i < lines.count(); ++i) {
            const int y = lines.y(i);
            ASSERT_GE(y, 0);
            ASSERT_LT(y, height);
            ASSERT_EQ(std::abs(lines.speed(i)), speeds[i]);
            // Where the line would land with no edges. The overshoot is dropped, not reflected:
            // from 477 at speed 5 it would reach 482, so it stops at 479 with speed -5.
            const int free = before[i] + speedBefore[i];
            if (free >= height) {
                EXPECT_EQ(y, height - 1);
                EXPECT_EQ(lines.speed(i), -speedBefore[i]);
                ++bounces;
            } else if (free < 0) {
                EXPECT_EQ(y, 0);
                EXPECT_EQ(lines.speed(i), -speedBefore[i]);
                ++bounces;
            } else {
                EXPECT_EQ(y, free);
                EXPECT_EQ(lines.speed(i), speedBefore[i]);
            }
        }
    }
    EXPECT_GT(bounces, 100);
}

} // namespace

namespace {

// The ring and disc pictures are drawn on a square: W / 2 (= H / 1.5) on a 4 : 3 screen, H / 1.5
// on any other, so the spinning rings stay round and on their lens.
TEST(ScannerHud, LensPicturesAreSquareAtEverySize) {
    EXPECT_FLOAT_EQ(ScannerHud::lensSide(640.0f, 480.0f), 320.0f);
    EXPECT_FLOAT_EQ(ScannerHud::lensSide(1024.0f, 768.0f), 512.0f);
    EXPECT_FLOAT_EQ(ScannerHud::lensSide(1280.0f, 720.0f), 480.0f);
    EXPECT_FLOAT_EQ(ScannerHud::lensSide(1920.0f, 1080.0f), 720.0f);
    EXPECT_FLOAT_EQ(ScannerHud::lensSide(480.0f, 640.0f), 640.0f / 1.5f);
}

// The scene's view keeps its vertical angle at every aspect, so the display is laid out on the
// 4 : 3 screen of the same height, centred: a wide or tall screen moves every lens sideways by
// half the difference in width, no more.
TEST(ScannerHud, LayoutIsTheCentredFourByThreeScreenOfTheSameHeight) {
    struct Case {
        float width, height, layout, shift;
    };
    const Case cases[] = {
        {640.0f, 480.0f, 640.0f, 0.0f},
        {960.0f, 720.0f, 960.0f, 0.0f},
        {1280.0f, 720.0f, 960.0f, 160.0f},
        {1920.0f, 1080.0f, 1440.0f, 240.0f},
        {1280.0f, 1024.0f, 4096.0f / 3.0f, (1280.0f - 4096.0f / 3.0f) / 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ScannerHud::layoutWidth(c.width, c.height), c.layout) << c.width;
        EXPECT_FLOAT_EQ(ScannerHud::centreX(c.width, c.height), c.shift + c.layout / 1.5657493f)
            << c.width;
    }
    // Exactly the 4 : 3 screen's own values there, so its frames stay as they are.
    EXPECT_EQ(ScannerHud::centreX(640.0f, 480.0f), 640.0f / 1.5657493f);
    EXPECT_EQ(ScannerHud::lensSide(800.0f, 600.0f), 400.0f);
}

} // namespace
