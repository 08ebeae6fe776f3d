// Scene 9's puzzle script: the scramble undoes the eight moves, the forward script puts every
// cubelet back, and the moves take the frames their timing gives.
#include "demo/scenes/Scene9Script.h"
#include "effects/PuzzleCube.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr unsigned kCells = 10;

// Cubelets not in their home cell.
int cubeletsAway(const PuzzleCube& cube) {
    int away = 0;
    for (unsigned d = 0; d < kCells; ++d) {
        for (unsigned b = 0; b < kCells; ++b) {
            for (unsigned a = 0; a < kCells; ++a) {
                away += cube.occupant(a, b, d) == a + kCells * (b + kCells * d) ? 0 : 1;
            }
        }
    }
    return away;
}

// The largest distance of a cubelet's position or corner from where it was built.
double largestDrift(const PuzzleCube& cube, const PuzzleCube& built) {
    double drift = 0.0;
    for (uint32_t i = 0; i < cube.cubeletCount(); ++i) {
        Vec3 d = cube.position(i) - built.position(i);
        drift = std::max(drift, static_cast<double>(d.length()));
        for (int k = 0; k < PuzzleCube::kVerticesPerCubelet; ++k) {
            d = cube.vertices(i)[k].position - built.vertices(i)[k].position;
            drift = std::max(drift, static_cast<double>(d.length()));
        }
    }
    return drift;
}

// Plays the script as the scene does: one cube frame, then one attempt, per drawn frame.
// Returns the frames until the last move has been released.
int solve(PuzzleCube& cube, Scene9Script& script) {
    int frames = 0;
    script.tryNextMove(cube);
    while ((!script.finished() || cube.animating()) && frames < 2000) {
        cube.update();
        ++frames;
        script.tryNextMove(cube);
    }
    return frames;
}

TEST(Scene9Script, TablesWalkTheLayersInOrder) {
    int entry = 0;
    for (int step = 0; step < Scene9Script::kSteps; ++step) {
        const Scene9Script::Move m = Scene9Script::move(step);
        const bool swap = m == Scene9Script::Move::SwapX || m == Scene9Script::Move::SwapY ||
                          m == Scene9Script::Move::SwapZ;
        EXPECT_FLOAT_EQ(Scene9Script::speed(step), swap ? 0.02f : 0.04f) << step;
        entry += swap ? 2 : 1;
    }
    EXPECT_EQ(entry, Scene9Script::kLayerEntries) << "the moves consume the whole layer table";
    EXPECT_EQ(Scene9Script::layer(3), 4);
    EXPECT_EQ(Scene9Script::layer(4), 0);
}

TEST(Scene9Script, ScrambleThenScriptReturnsEveryCubeletHome) {
    const PuzzleCube built(2.0f, kCells, 0.03f);
    PuzzleCube cube(2.0f, kCells, 0.03f);
    Scene9Script script;
    script.scramble(cube);
    EXPECT_EQ(script.step(), 0);
    EXPECT_EQ(script.layerCursor(), 0);
    EXPECT_FALSE(cube.animating()) << "every scramble motion has finished";
    EXPECT_GT(cubeletsAway(cube), 300);
    EXPECT_GT(largestDrift(cube, built), 0.5);

    const int frames = solve(cube, script);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.layerCursor(), Scene9Script::kLayerEntries);
    // Five turns of 26 frames and three swaps of 50.
    EXPECT_EQ(frames, 5 * 26 + 3 * 50);
    EXPECT_EQ(cubeletsAway(cube), 0);
    EXPECT_LT(largestDrift(cube, built), 1e-3);
    EXPECT_FALSE(script.tryNextMove(cube)) << "a solved cube stays solved";
}

TEST(Scene9Script, WithoutTheScrambleTheScriptScramblesTheCube) {
    PuzzleCube cube(2.0f, kCells, 0.03f);
    Scene9Script script;
    solve(cube, script);
    EXPECT_TRUE(script.finished());
    EXPECT_GT(cubeletsAway(cube), 300);
}

TEST(Scene9Script, RefusedMovesAreRetriedWithoutAdvancing) {
    PuzzleCube cube(2.0f, kCells, 0.03f);
    Scene9Script script;
    ASSERT_TRUE(script.tryNextMove(cube)); // turn Z of layer 1
    EXPECT_EQ(script.step(), 1);
    EXPECT_EQ(script.layerCursor(), 1);
    EXPECT_FALSE(script.tryNextMove(cube)) << "turn Y waits for the Z turn";
    EXPECT_EQ(script.step(), 1);
    EXPECT_EQ(script.layerCursor(), 1);
}

} // namespace
