// The state snapshot the start-up warm-up keeps the scenes' changing values in: values are
// written back where they were taken, the after-restore steps see them back, and effects put
// back by it go on exactly as if the steps in between had never run.
#include "models/generated/Grid.h"
#include "toolkit/StateSnapshot.h"
#include "effects/KnotTube.h"
#include "effects/SpringSheet.h"
#include "math/Vec3.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

// Mixes an int, a float and a Vec3, to show that a whole struct can be kept in one call.
struct Sample {
    int count;
    float scale;
    Vec3 direction;
};

TEST(StateSnapshot, WritesBackWhatItKeptThenRunsItsStepsAndEmpties) {
    int counter = 3;
    std::array<float, 5> values = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    Sample sample{7, 0.5f, Vec3(1.0f, 2.0f, 3.0f)};
    float* nothing = nullptr;
    StateSnapshot snapshot;
    snapshot.keep(counter);
    snapshot.keep(values.data(), values.size());
    snapshot.keep(sample);
    // A null pointer with a count of 4 and a good pointer with a count of 0 must both be accepted
    // and add nothing to the size checked below.
    snapshot.keep(nothing, 4);
    snapshot.keep(values.data(), 0);
    EXPECT_EQ(snapshot.size(), sizeof counter + sizeof values + sizeof sample);
    int seenCounter = 0;
    float seenValue = 0.0f;
    // The lambdas hold references, so they read counter and values when restore runs them. Seeing
    // 3 and 5.0 rather than 40 and 9.0 proves that the values were written back first.
    snapshot.afterRestore([&] { seenCounter = counter; });
    snapshot.afterRestore([&] { seenValue = values[4]; });

    counter = 40;
    values = {9.0f, 9.0f, 9.0f, 9.0f, 9.0f};
    sample = {1, 8.0f, Vec3(0.0f, 0.0f, 0.0f)};
    snapshot.restore();
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(values, (std::array<float, 5>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(sample.count, 7);
    EXPECT_EQ(sample.scale, 0.5f);
    EXPECT_EQ(sample.direction.z, 3.0f);
    EXPECT_EQ(seenCounter, 3) << "steps run once the values are back";
    EXPECT_EQ(seenValue, 5.0f);
    EXPECT_EQ(snapshot.size(), 0u);

    // The second restore must neither put 3 back into counter nor run the steps again, which would
    // set seenCounter to 11.
    counter = 11;
    seenCounter = 0;
    snapshot.restore();
    EXPECT_EQ(counter, 11) << "an emptied snapshot writes nothing";
    EXPECT_EQ(seenCounter, 0);
}

// Compares the drawn, base, delta and normal values of each corner byte for byte, so even a
// difference in the last bit, or 0.0 against -0.0, counts as a change.
bool SameTube(const KnotTube& a, const KnotTube& b) {
    for (int ring = 0; ring < KnotTube::kRings; ++ring) {
        for (int corner = 0; corner < KnotTube::kCorners; ++corner) {
            for (const auto& [x, y] : {std::pair{a.drawn(ring, corner), b.drawn(ring, corner)},
                                       std::pair{a.base(ring, corner), b.base(ring, corner)},
                                       std::pair{a.delta(ring, corner), b.delta(ring, corner)},
                                       std::pair{a.normal(ring, corner), b.normal(ring, corner)}}) {
                if (std::memcmp(&x, &y, sizeof x) != 0) {
                    return false;
                }
            }
        }
    }
    return true;
}

TEST(StateSnapshot, AKnotTubePutBackMorphsOnAsIfTheMorphsBetweenNeverRan) {
    // The second tube is the control: it gets the same calls as the first except for those between
    // keepState and restore.
    auto shown = std::make_unique<KnotTube>();
    auto uninterrupted = std::make_unique<KnotTube>();
    for (KnotTube* tube : {shown.get(), uninterrupted.get()}) {
        tube->setCrossSection(0.35f);
        tube->morphToKnot(1, 2);
        tube->buildTube();
        tube->morphToKnot(7, 3);
        tube->stepMorph(0.3f);
    }
    // Taken part way through a morph, so the snapshot has to carry a morph under way and not just
    // a finished shape.
    StateSnapshot snapshot;
    shown->keepState(snapshot);
    shown->setCrossSection(0.5f);
    shown->morphToKnot(5, 9);
    shown->stepMorph(0.8f);
    // Without this check the test would also pass if the calls in between had changed nothing.
    ASSERT_FALSE(SameTube(*shown, *uninterrupted)) << "the frames in between change the tube";
    snapshot.restore();
    // The first step goes on with the morph begun before the snapshot. The new morph after it
    // shows that starting afresh also works from the restored state.
    for (KnotTube* tube : {shown.get(), uninterrupted.get()}) {
        tube->stepMorph(0.6f);
        tube->morphToKnot(4, 11);
        tube->stepMorph(0.2f);
    }
    EXPECT_TRUE(SameTube(*shown, *uninterrupted));
}

TEST(StateSnapshot, ASpringSheetPutBackWithItsMeshSwingsOnAsIfTheStepsBetweenNeverRan) {
    Grid shownGrid(6, 4, 0.15f, 0.15f);
    Grid uninterruptedGrid(6, 4, 0.15f, 0.15f);
    SpringSheet shown;
    SpringSheet uninterrupted;
    shown.build(shownGrid, 7, Vec3(0.0f, -0.015f, 0.0f), 0.27f, 0.91f);
    uninterrupted.build(uninterruptedGrid, 7, Vec3(0.0f, -0.015f, 0.0f), 0.27f, 0.91f);
    for (int step = 0; step < 5; ++step) {
        shown.step();
        uninterrupted.step();
    }
    StateSnapshot snapshot;
    // The vertices belong to the Grid, so the test keeps them itself, beside what the sheet keeps
    // through keepState.
    snapshot.keep(shownGrid.vertices, static_cast<std::size_t>(shownGrid.vertexCount));
    shown.keepState(snapshot);
    shown.setAttraction(true, 0.2f, Vec3(1.0f, 1.0f, 1.0f));
    for (int step = 0; step < 9; ++step) {
        shown.step();
    }
    // Switched off by hand, so the result does not hang on whether keepState covers the
    // attraction.
    shown.setAttraction(false, 0.0f, Vec3(0.0f, 0.0f, 0.0f));
    const std::size_t bytes = sizeof(MeshVertex) * static_cast<std::size_t>(shownGrid.vertexCount);
    ASSERT_NE(std::memcmp(shownGrid.vertices, uninterruptedGrid.vertices, bytes), 0)
        << "the steps in between move the sheet";
    snapshot.restore();
    // Both sheets have then made 5 + 4 steps that count; the nine in between must leave no trace.
    for (int step = 0; step < 4; ++step) {
        shown.step();
        uninterrupted.step();
    }
    EXPECT_EQ(std::memcmp(shownGrid.vertices, uninterruptedGrid.vertices, bytes), 0);
    // Equal vertices alone could hide a wrong velocity that would move the sheet only in later
    // steps, so the velocities are compared too.
    for (int i = 0; i < shown.particleCount(); ++i) {
        const Vec3& a = shown.particle(i).velocity;
        const Vec3& b = uninterrupted.particle(i).velocity;
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "particle " << i;
    }
}

} // namespace
