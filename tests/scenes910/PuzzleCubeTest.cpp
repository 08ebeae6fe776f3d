// The puzzle cube's CPU state: construction, the layer views, the timing of turns and swaps,
// the locks between moves, and that the logical model follows the geometry.
#include "effects/PuzzleCube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Axis = PuzzleCube::Axis;

// The expected numbers below follow from these three: ten cubelets and nine gaps fill the edge, so
// a cubelet measures (2 - 9 * 0.03) / 10 = 0.173 and neighbouring centres lie 0.203 apart.
constexpr float kSize = 2.0f;
constexpr unsigned kCells = 10;
constexpr float kGap = 0.03f;
constexpr double kPi = 3.14159265358979323846;

const char* axisName(Axis axis) {
    return axis == Axis::X ? "X" : axis == Axis::Y ? "Y" : "Z";
}

float component(const Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The angle of v about the axis, right-handed, in degrees.
double angleAbout(Axis axis, const Vec3& v) {
    switch (axis) {
    case Axis::X:
        return std::atan2(v.z, v.y) * 180.0 / kPi;
    case Axis::Y:
        // About Y the angle runs from +z to +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90. With the
        // arguments exchanged, the steps measured in the turn test would change sign.
        return std::atan2(v.x, v.z) * 180.0 / kPi;
    case Axis::Z:
        break;
    }
    return std::atan2(v.y, v.x) * 180.0 / kPi;
}

double distance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return std::sqrt(static_cast<double>(dot(d, d)));
}

// The cell coordinates (a, b, d) of a cubelet index.
struct Cell {
    unsigned a, b, d;
};
// Inverts index = a + 10 * (b + 10 * d): 321 gives a = 1, b = 2, d = 3. This is the cell where the
// cubelet was built; after a move, occupant tells who stands in a cell.
Cell cellOf(uint32_t index) {
    return {index % kCells, (index / kCells) % kCells, index / (kCells * kCells)};
}

// Every cell's occupant stands at that cell's home position.
void expectModelMatchesGeometry(const PuzzleCube& cube, double tolerance) {
    // Mismatches are counted, so a broken model gives one failure and not up to a thousand. The
    // check makes sense only while the layers stand at whole quarter turns, since a layer in
    // mid-move is away from its home positions.
    int wrong = 0;
    for (unsigned d = 0; d < kCells; ++d) {
        for (unsigned b = 0; b < kCells; ++b) {
            for (unsigned a = 0; a < kCells; ++a) {
                const uint32_t who = cube.occupant(a, b, d);
                if (distance(cube.position(who), cube.homePosition(a, b, d)) > tolerance) {
                    ++wrong;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PuzzleCube, BuildsTheCubeletsAtTheirHomeCells) {
    PuzzleCube cube(kSize, kCells, kGap);
    EXPECT_NEAR(cube.cubeletSize(), 0.173f, 1e-6f);
    ASSERT_EQ(cube.cubeletCount(), 1000u);
    // Cubelet 0 at the top-left-front corner, the last at the bottom-right-back one.
    const Vec3 first = cube.position(0);
    // The outermost centres lie half a cubelet inside the cube's side: 1 - 0.173 / 2 = 0.9135.
    EXPECT_NEAR(first.x, -0.9135f, 1e-5f);
    EXPECT_NEAR(first.y, 0.9135f, 1e-5f);
    EXPECT_NEAR(first.z, 0.9135f, 1e-5f);
    const Vec3 last = cube.position(999);
    EXPECT_NEAR(last.x, 0.9135f, 1e-5f);
    EXPECT_NEAR(last.y, -0.9135f, 1e-5f);
    EXPECT_NEAR(last.z, -0.9135f, 1e-5f);
    // Cubelet (1, 2, 3) is index 321.
    const Vec3 p = cube.position(321);
    // Here a grows along +x, while b grows downwards and d away from the viewer, so y and z shrink
    // by 0.203 per cell.
    EXPECT_NEAR(p.x, -0.9135f + 0.203f, 1e-5f);
    EXPECT_NEAR(p.y, 0.9135f - 0.406f, 1e-5f);
    EXPECT_NEAR(p.z, 0.9135f - 0.609f, 1e-5f);
    EXPECT_EQ(cube.occupant(1, 2, 3), 321u);
    EXPECT_EQ(cube.axisLock(Axis::X) + cube.axisLock(Axis::Y) + cube.axisLock(Axis::Z), 0);
    EXPECT_FALSE(cube.animating());
    EXPECT_EQ(cube.activeMotion(321), -1);
}

TEST(PuzzleCube, LayerViewsReadTheCells) {
    PuzzleCube cube(kSize, kCells, kGap);
    struct Case {
        Axis axis;
        unsigned layer, row, column;
        Cell cell;
    };
    // The table fixes how a view maps to cells. X layers read a = layer, b = row, d = 9 - column;
    // Y layers read a = column, b = 9 - layer, d = row, so they count from the bottom; Z layers
    // read a = column, b = row, d = layer.
    const Case cases[] = {
        {Axis::X, 2, 3, 4, {2, 3, 5}}, {Axis::X, 0, 0, 0, {0, 0, 9}}, {Axis::Y, 2, 3, 4, {4, 7, 3}},
        {Axis::Y, 9, 0, 9, {9, 0, 0}}, {Axis::Z, 2, 3, 4, {4, 3, 2}}, {Axis::Z, 9, 9, 0, {0, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(axisName(c.axis));
        // On a fresh cube a cell's occupant has the cell's own index, so the entry can be
        // computed: cell (2, 3, 5) is 2 + 10 * (3 + 50) = 532.
        EXPECT_EQ(cube.layerEntry(c.axis, c.layer, c.row, c.column),
                  c.cell.a + kCells * (c.cell.b + kCells * c.cell.d));
    }
}

TEST(PuzzleCube, EveryOuterSideShowsItsWholePictureOnce) {
    PuzzleCube cube(kSize, kCells, kGap);
    // Side k is made of face k of the cubelets on that side of the cube.
    struct Side {
        int face;
        int axis;      // the axis the side faces along
        unsigned cell; // the cell coordinate along that axis on this side
        float outward; // the sign of the outward direction along the axis
    };
    // Cell 0 is the outward-positive side for b and d but the negative side for a, because b runs
    // down and d runs backwards.
    const Side sides[] = {{0, 2, 0, 1.0f}, {1, 2, 9, -1.0f}, {2, 0, 0, -1.0f},
                          {3, 0, 9, 1.0f}, {4, 1, 0, 1.0f},  {5, 1, 9, -1.0f}};
    for (const Side& side : sides) {
        SCOPED_TRACE("face " + std::to_string(side.face));
        std::set<std::pair<int, int>> tiles;
        for (uint32_t i = 0; i < cube.cubeletCount(); ++i) {
            const Cell cell = cellOf(i);
            const unsigned coords[3] = {cell.a, cell.b, cell.d};
            if (coords[side.axis] != side.cell) {
                continue;
            }
            // A cubelet's vertices are stored face by face, four to a face, so face 3 starts at
            // vertex 12.
            const MeshVertex* quad = cube.vertices(i) + side.face * 4;
            // The minima start at 1 and the maxima at 0, the far ends of the texture range, so the
            // corners themselves set the results.
            float s0 = 1, s1 = 0, t0 = 1, t1 = 0;
            for (int k = 0; k < 4; ++k) {
                s0 = std::min(s0, quad[k].texCoord.s);
                s1 = std::max(s1, quad[k].texCoord.s);
                t0 = std::min(t0, quad[k].texCoord.t);
                t1 = std::max(t1, quad[k].texCoord.t);
                EXPECT_EQ(component(quad[k].normal, side.axis), side.outward);
                // The offset is 0.5 and not half of 0.173: the vertices are kept in the cubelet's
                // own unit space.
                EXPECT_EQ(component(quad[k].position, side.axis), 0.5f * side.outward);
            }
            EXPECT_NEAR(s1 - s0, 0.1f, 1e-6f);
            EXPECT_NEAR(t1 - t0, 0.1f, 1e-6f);
            // Rounding the lower corner times ten gives a tile number from 0 to 9 despite float
            // error. The set drops repeats, so 100 cubelets giving 100 entries means that none
            // shares a tile.
            tiles.insert(
                {static_cast<int>(std::lround(s0 * 10)), static_cast<int>(std::lround(t0 * 10))});
        }
        EXPECT_EQ(tiles.size(), 100u) << "each tile of the picture once";
    }
}

// Whether face k of one cubelet runs counter-clockwise seen from outside the cubelet.
bool windsOutward(const PuzzleCube& cube, uint32_t cubelet, int face) {
    const MeshVertex* v = cube.vertices(cubelet);
    Vec3 centre(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < PuzzleCube::kVerticesPerCubelet; ++k) {
        centre += v[k].position;
    }
    centre *= 1.0f / static_cast<float>(PuzzleCube::kVerticesPerCubelet);
    const MeshVertex* q = v + face * 4;
    // Corners 0 and 2 are opposite, so their midpoint is the face's centre. Measuring outward from
    // the cubelet's mean vertex keeps the test valid however the cubelet has been turned.
    const Vec3 outward = (q[0].position + q[2].position) * 0.5f - centre;
    return dot(cross(q[1].position - q[0].position, q[2].position - q[0].position), outward) > 0.0f;
}

// The draw culls each face by one winding: every cubelet's face k must wind as cubelet 0's,
// built and after turns about each axis.
TEST(PuzzleCube, EachFaceWindsTheSameWayInEveryCubelet) {
    PuzzleCube cube(kSize, kCells, kGap);
    for (int step = 0; step < 4; ++step) {
        if (step > 0) {
            // Step 0 checks the cube as built; steps 1 to 3 turn a layer about X, Y and Z in turn.
            ASSERT_TRUE(cube.turnLayer(static_cast<Axis>(step - 1), 4, 0.04f, 1));
            for (int frame = 0; frame < 13; ++frame) {
                cube.update(); // half way through the turn
            }
        }
        for (int face = 0; face < PuzzleCube::kFaces; ++face) {
            for (uint32_t i = 0; i < cube.cubeletCount(); ++i) {
                ASSERT_EQ(windsOutward(cube, i, face), cube.faceWindsOutward(face))
                    << "cubelet " << i << " face " << face << " step " << step;
            }
        }
        // With the 13 updates before, this makes 33, more than the 26 a turn needs until its
        // release. The next step turns about another axis, which would be refused while this turn
        // still held its locks.
        for (int frame = 0; frame < 20; ++frame) {
            cube.update();
        }
    }
}

class PuzzleTurn : public ::testing::TestWithParam<Axis> {};

TEST_P(PuzzleTurn, IsTwentyFiveStepsOfThreePointSixDegreesAndARelease) {
    const Axis axis = GetParam();
    PuzzleCube cube(kSize, kCells, kGap);
    const unsigned layer = 3;
    // Both cubelets are looked up before the turn, because layerEntry reads the logical model,
    // which the move permutes.
    const uint32_t watched = cube.layerEntry(axis, layer, 1, 2);
    const uint32_t still = cube.layerEntry(axis, layer + 1, 1, 2);
    const Vec3 stillHome = cube.position(still);
    ASSERT_TRUE(cube.turnLayer(axis, layer, 0.04f, 1));
    EXPECT_TRUE(cube.animating());
    // A positive speed turns X and Y layers counter-clockwise seen from the positive axis and
    // Z layers clockwise, as the layer views' permutations have them.
    const double expected = axis == Axis::Z ? -3.6 : 3.6;
    double before = angleAbout(axis, cube.position(watched));
    for (int frame = 1; frame <= 25; ++frame) {
        cube.update();
        const double now = angleAbout(axis, cube.position(watched));
        double step = now - before;
        // Undoes the jump of atan2 at 180 degrees: a raw step of -356.4 rounds to -1 turn and
        // becomes 3.6.
        step -= 360.0 * std::round(step / 360.0);
        ASSERT_NEAR(step, expected, 1e-3) << "frame " << frame;
        before = now;
        ASSERT_EQ(cube.activeMotion(watched), static_cast<int>(layer));
    }
    EXPECT_NE(cube.axisLock(axis == Axis::X ? Axis::Y : Axis::X), 0);
    const Vec3 turned = cube.position(watched);
    cube.update(); // the 26th frame releases it without turning
    // Exact equality: the release does not snap the cubelet into place, so the rounding error of
    // the 25 steps stays, and the model check below allows for it.
    EXPECT_EQ(distance(cube.position(watched), turned), 0.0);
    EXPECT_EQ(cube.activeMotion(watched), -1);
    EXPECT_FALSE(cube.animating());
    EXPECT_EQ(cube.axisLock(Axis::X), 0);
    EXPECT_EQ(cube.axisLock(Axis::Y), 0);
    EXPECT_EQ(cube.axisLock(Axis::Z), 0);
    EXPECT_EQ(cube.motion(layer).progress, 0.0f);
    EXPECT_EQ(distance(cube.position(still), stillHome), 0.0) << "other layers stay";
    expectModelMatchesGeometry(cube, 1e-4);
}

TEST_P(PuzzleTurn, ModelFollowsTheGeometryForBothDirectionsAndSpeeds) {
    const Axis axis = GetParam();
    for (float speed : {0.04f, -0.04f, 1.0f, -1.0f, 0.25f}) {
        SCOPED_TRACE(speed);
        PuzzleCube cube(kSize, kCells, kGap);
        ASSERT_TRUE(cube.turnLayer(axis, 7, speed, 1));
        // Enough for the slowest speed here, which needs 26 updates; 0.25 needs 5 and 1.0 needs 2.
        for (int frame = 0; frame < 30; ++frame) {
            cube.update();
        }
        EXPECT_FALSE(cube.animating());
        expectModelMatchesGeometry(cube, 1e-4);
        // The turned cubelets' faces still point along the axes.
        const uint32_t moved = cube.layerEntry(axis, 7, 0, 0);
        const Vec3 n = cube.vertices(moved)[0].normal;
        // For a unit vector this sum is 1 only along an axis; a normal left at 45 degrees would
        // give about 1.41.
        EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0, 1e-4);
    }
}

TEST_P(PuzzleTurn, SpeedOneTurnsAQuarterOnTheFirstFrameAndReleasesOnTheSecond) {
    const Axis axis = GetParam();
    PuzzleCube cube(kSize, kCells, kGap);
    ASSERT_TRUE(cube.turnLayer(axis, 0, 1.0f, 1));
    cube.update();
    // Reaching the quarter turn and letting go are separate updates, so animating() stays true for
    // one update after the geometry has arrived.
    EXPECT_TRUE(cube.animating());
    expectModelMatchesGeometry(cube, 1e-4);
    cube.update();
    EXPECT_FALSE(cube.animating());
}

INSTANTIATE_TEST_SUITE_P(Axes, PuzzleTurn, ::testing::Values(Axis::X, Axis::Y, Axis::Z),
                         [](const auto& param) { return std::string(axisName(param.param)); });

// One swap and the lift it should produce. The mode chooses between the two axes other than the
// swap's own, and the sign of the first speed gives the first layer's direction; the second layer
// goes the opposite way.
struct SwapCase {
    Axis axis;
    int liftMode;
    float speed;
    int liftAxis;
    float liftSign; // of the first layer
};

class PuzzleSwap : public ::testing::TestWithParam<SwapCase> {};

TEST_P(PuzzleSwap, LiftsSlidesDropsAndIsReleasedOnTheFiftiethFrame) {
    const SwapCase c = GetParam();
    PuzzleCube cube(kSize, kCells, kGap);
    const unsigned first = 2;
    const unsigned second = 8;
    const uint32_t watched = cube.layerEntry(c.axis, first, 4, 5);
    const uint32_t partner = cube.layerEntry(c.axis, second, 4, 5);
    const Vec3 start = cube.position(watched);
    const Vec3 target = cube.position(partner);
    ASSERT_TRUE(cube.swapLayers(c.axis, first, second, c.speed, -c.speed, c.liftMode));
    // The model is already exchanged when the swap is accepted, while the cubelets need 50 updates
    // to get there.
    EXPECT_EQ(cube.layerEntry(c.axis, second, 4, 5), watched);
    EXPECT_EQ(cube.layerEntry(c.axis, first, 4, 5), partner);
    // The lift is the cube's size plus 0.15, so a lifted layer clears the whole cube with 0.15 to
    // spare.
    const float d = kSize + 0.15f;
    EXPECT_EQ(component(cube.motion(first).lift, c.liftAxis), c.liftSign * d);
    EXPECT_EQ(component(cube.motion(second).lift, c.liftAxis), -c.liftSign * d);

    const Vec3 across = target - start;
    int lifting = 0, sliding = 0, dropping = 0;
    for (int frame = 1; frame <= 50; ++frame) {
        const Vec3 before = cube.position(watched);
        cube.update();
        const Vec3 step = cube.position(watched) - before;
        const double along = component(step, c.liftAxis) * c.liftSign;
        // The share of the whole way between the layers covered by this step; 25 sliding steps
        // average 0.04 each.
        const double slide = dot(step, across) / dot(across, across);
        // Each frame is sorted by its movement. The checks inside the branches enforce the order:
        // no lifting after a slide or drop, and no sliding after a drop.
        if (along > 1e-4) {
            ++lifting;
            EXPECT_EQ(sliding + dropping, 0) << "frame " << frame;
        } else if (along < -1e-4) {
            ++dropping;
        } else if (slide > 1e-4) {
            ++sliding;
            EXPECT_EQ(dropping, 0) << "frame " << frame;
        }
        EXPECT_EQ(cube.animating(), frame < 50) << "frame " << frame;
    }
    // 12 + 25 + 12 make 49, so one of the 50 frames moves the cubelet by less than the thresholds.
    EXPECT_EQ(lifting, 12);
    EXPECT_EQ(sliding, 25);
    EXPECT_EQ(dropping, 12);
    EXPECT_LT(distance(cube.position(watched), target), 1e-4) << "at the other layer's place";
    EXPECT_EQ(cube.activeMotion(watched), -1);
    expectModelMatchesGeometry(cube, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Lifts, PuzzleSwap,
    ::testing::Values(SwapCase{Axis::X, 0, 0.02f, 1, 1.0f}, SwapCase{Axis::X, 1, 0.02f, 2, 1.0f},
                      SwapCase{Axis::Y, 0, 0.02f, 0, 1.0f}, SwapCase{Axis::Y, 1, 0.02f, 2, 1.0f},
                      SwapCase{Axis::Z, 0, 0.02f, 1, 1.0f}, SwapCase{Axis::Z, 1, 0.02f, 0, 1.0f},
                      SwapCase{Axis::X, 0, -0.02f, 1, -1.0f},
                      SwapCase{Axis::Z, 1, -0.02f, 0, -1.0f}),
    [](const auto& param) {
        return std::string(axisName(param.param.axis)) + "mode" +
               std::to_string(param.param.liftMode) + (param.param.speed > 0 ? "up" : "down");
    });

TEST(PuzzleCube, AnotherLiftModeKeepsTheLiftVectors) {
    PuzzleCube cube(kSize, kCells, kGap);
    ASSERT_TRUE(cube.swapLayersX(1, 4, 0.02f, -0.02f, 0));
    const Vec3 lift = cube.motion(1).lift;
    // The first swap must be released before the next, as a swap is refused while anything moves.
    for (int frame = 0; frame < 50; ++frame) {
        cube.update();
    }
    // Mode 7 is accepted, but it sets no lift of its own. Reusing layers 1 and 4 lets the vector
    // from the first swap show through, even though the axis is now Z.
    ASSERT_TRUE(cube.swapLayersZ(1, 4, 0.02f, -0.02f, 7));
    EXPECT_EQ(distance(cube.motion(1).lift, lift), 0.0);
}

TEST(PuzzleCube, LocksRefuseMovesThatWouldClash) {
    PuzzleCube cube(kSize, kCells, kGap);
    // Layers run from 0 to 9, so 10 is the first invalid one. The refusal must also leave no
    // motion behind, as checked below.
    EXPECT_FALSE(cube.turnLayerX(kCells, 0.04f, 1)) << "no such layer";
    EXPECT_FALSE(cube.swapLayersX(0, kCells, 0.02f, -0.02f, 0));
    EXPECT_FALSE(cube.animating());
    ASSERT_TRUE(cube.turnLayerX(2, 0.04f, 1));
    EXPECT_FALSE(cube.turnLayerY(5, 0.04f, 1)) << "another axis waits";
    EXPECT_FALSE(cube.turnLayerZ(5, 0.04f, 1));
    EXPECT_FALSE(cube.swapLayersX(4, 6, 0.02f, -0.02f, 0)) << "a swap waits for every motion";
    EXPECT_TRUE(cube.turnLayerX(6, 0.04f, 1)) << "the same axis runs at once";
    // A running turn adds one lock to each of the other axes and none to its own. Two X turns
    // therefore give Y a count of 2, and Y has to wait until both are released.
    EXPECT_EQ(cube.axisLock(Axis::Y), 2);
    EXPECT_EQ(cube.axisLock(Axis::X), 0);
    // Both turns began before the first update, so the same 26 updates finish them together.
    for (int frame = 0; frame < 26; ++frame) {
        cube.update();
    }
    EXPECT_EQ(cube.axisLock(Axis::X) + cube.axisLock(Axis::Y) + cube.axisLock(Axis::Z), 0);
    EXPECT_FALSE(cube.animating());

    ASSERT_TRUE(cube.swapLayersY(0, 9, 0.02f, -0.02f, 1));
    // Unlike a turn, a swap also blocks its own axis.
    for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
        EXPECT_FALSE(cube.turnLayer(axis, 4, 0.04f, 1)) << axisName(axis);
    }
    EXPECT_FALSE(cube.swapLayersZ(3, 4, 0.02f, -0.02f, 0));
    // With ten cells to a side no cell lies on the turning axis, so a turn wrongly applied to the
    // model would change the occupant here.
    const uint32_t before = cube.occupant(4, 4, 4);
    EXPECT_FALSE(cube.turnLayerZ(4, 0.04f, 1));
    EXPECT_EQ(cube.occupant(4, 4, 4), before) << "a refused move changes nothing";
}

} // namespace
