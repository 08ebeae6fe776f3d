/*
 * Checks the disc's vertex fan: a centre, 60 rim vertices and a 61st that repeats the first to
 * close the circle. The constructor draws a random phase for each rim vertex, and update moves the
 * rim by a sine of that phase and the stored wobble time. Each update shapes the rim with the time
 * left by the call before, so a wobble shows only from the second call on.
 */
#include "effects/EnergyDisc.h"

#include "common/SystemServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float rimRadius(const MeshVertex& v) {
    return std::hypot(v.position.x, v.position.y);
}

TEST(EnergyDisc, StartsAsAClosedCircleWithPhasesInTwentySteps) {
    CrtSrand(1);
    EnergyDisc disc(60, 0.2f, 0.04f, 0.0f);
    EXPECT_EQ(disc.vertex(0).texCoord.s, 0.5f);
    EXPECT_EQ(disc.vertex(0).position.length(), 0.0f);
    for (uint32_t i = 1; i <= 61; ++i) {
        EXPECT_NEAR(rimRadius(disc.vertex(i)), 0.6f, 1e-6f);
    }
    // Vertex 1 at angle 0: (sin 0, cos 0) x 0.6; texture (0.5, 1).
    EXPECT_NEAR(disc.vertex(1).position.y, 0.6f, 1e-6f);
    EXPECT_NEAR(disc.vertex(1).texCoord.t, 1.0f, 1e-6f);
    // Sixty segments are 6 degrees apart, so vertex 16 lies 15 x 6 = 90 degrees from vertex 1.
    EXPECT_NEAR(disc.vertex(16).position.x, 0.6f, 1e-6f); // 90 degrees
    bool varied = false;
    for (uint32_t i = 0; i < 60; ++i) {
        const float steps = disc.phase(i) / 0.04f;
        EXPECT_NEAR(steps, std::round(steps), 1e-4f);
        EXPECT_GE(steps, -0.001f);
        EXPECT_LE(steps, 19.001f);
        varied = varied || disc.phase(i) != disc.phase(0);
    }
    EXPECT_TRUE(varied);
}

TEST(EnergyDisc, FirstUpdateKeepsThePerfectCircleAndLaterOnesWobbleIt) {
    EnergyDisc disc(60, 0.2f, 0.04f, 0.0f);
    disc.update(30.0f);
    // The time runs at a twentieth of the argument: 30 / 20 = 1.5.
    EXPECT_FLOAT_EQ(disc.wobbleTime(), 1.5f);
    for (uint32_t i = 1; i <= 61; ++i) {
        EXPECT_NEAR(rimRadius(disc.vertex(i)), 0.6f, 1e-6f) << i;
    }
    disc.update(31.0f); // s = 1.5: every rim vertex moves by 0.28 x 0.2 x sin(...)
    float most = 0.0f;
    for (uint32_t i = 1; i <= 60; ++i) {
        const float w =
            std::sin(disc.phase(i - 1) * 2.0f * 3.14159265f * 1.5f + 1.5f * 3.14159265f);
        EXPECT_NEAR(rimRadius(disc.vertex(i)), 0.6f + 0.056f * w, 1e-5f) << i;
        most = std::fmax(most, std::fabs(rimRadius(disc.vertex(i)) - 0.6f));
    }
    EXPECT_GT(most, 0.01f);
    // The fan stays closed.
    EXPECT_EQ(disc.vertex(61).position.x, disc.vertex(1).position.x);
    EXPECT_EQ(disc.vertex(61).position.y, disc.vertex(1).position.y);
}

} // namespace
