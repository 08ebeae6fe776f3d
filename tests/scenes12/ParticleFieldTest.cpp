/*
 * Tests the particle field's arithmetic without a GL context: what init draws for its modes, how
 * the placing and stepping methods move the particles, and how far along a ray a picture stays
 * dark. The modes write to shared arrays, so what one init leaves behind is input to the next, and
 * several tests rely on that order. Random values are checked by their ranges or against a second
 * field, not by exact numbers. The dark-span tests compare darkRaySpan with BrightestRead, a slow
 * dense sampling of the same picture.
 */
#include "effects/ParticleField.h"

#include "common/SystemServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

class ParticleFieldTest : public ::testing::Test {
protected:
    // The fixed seed makes the random draws, and with them borderline cases, the same in every
    // run.
    void SetUp() override { CrtSrand(1); }
    std::unique_ptr<ParticleField> field = std::make_unique<ParticleField>();
};

TEST_F(ParticleFieldTest, OrbitingShellPutsParticlesOnTheirShell) {
    // The third argument scales the shell: with 1.9 the radii lie between 1.52 and 1.7575.
    field->init(2, 150, 1.9f);
    ASSERT_EQ(field->count(), 150);
    for (int i = 0; i < 150; ++i) {
        const float r = Length(field->position(i));
        EXPECT_GE(r, 0.8f * 1.9f - 1e-4f);
        EXPECT_LE(r, 0.925f * 1.9f + 1e-4f);
    }
    // Untouched beyond the count.
    EXPECT_EQ(Length(field->position(150)), 0.0f);
}

TEST_F(ParticleFieldTest, OrbitStepsTurnAboutTheOriginKeepingTheRadius) {
    field->init(2, 150, 1.9f);
    Vector3 before[150];
    for (int i = 0; i < 150; ++i) {
        before[i] = field->position(i);
    }
    for (int step = 0; step < 100; ++step) {
        field->stepOrbits();
    }
    int moved = 0;
    for (int i = 0; i < 150; ++i) {
        const Vector3 now = field->position(i);
        // Each step is a rotation computed from the previous position, so rounding adds up over
        // 100 steps. The tolerance is therefore wider than for a single placement.
        EXPECT_NEAR(Length(now), Length(before[i]), 1e-3f);
        moved += Length(SubtractVectors(now, before[i])) > 0.01f ? 1 : 0;
    }
    EXPECT_GT(moved, 100); // only particles that drew (nearly) zero step angles stay put
}

TEST_F(ParticleFieldTest, RotatingSpheresDrawRatesAndRadii) {
    field->init(4, 240, 1.0f);
    EXPECT_EQ(field->count(), 240);
    EXPECT_EQ(field->parameter(), 1.0f);
    for (int i = 0; i < 240; ++i) {
        // In mode 4 the scalar is the particle's radius. In mode 3 the same slot holds a phase.
        const float s = field->scalar(i);
        EXPECT_GE(s, 0.8f);
        EXPECT_LE(s, 0.925f);
        const Vector3 rates = field->angleRates(i);
        for (float rate : {rates.x, rates.y, rates.z}) {
            EXPECT_GE(rate, 0.0f);
            // The rates are in radians. pi / 1800 is a tenth of a degree, so the largest rate is
            // 49.9 degrees, about 0.871.
            EXPECT_LE(rate, 499.0f * kScenePi / 1800.0f + 1e-6f);
        }
    }
    field->placeOnSpheres(31.5f);
    for (int i = 0; i < 240; ++i) {
        // The angles depend on the argument but the distance from the origin does not, so an
        // arbitrary value will do.
        EXPECT_NEAR(Length(field->position(i)), field->scalar(i), 1e-4f);
    }
}

TEST_F(ParticleFieldTest, OtherModesOnlySetTheCount) {
    field->init(4, 240, 1.0f);
    // This overwrites scalars 0 to 149 with phases and leaves the radii from 150 on, which is why
    // one index on each side of the border is remembered.
    field->init(3, 150, 0.1f);
    const float phase0 = field->scalar(0);
    const float radius200 = field->scalar(200);
    const Vector3 rates = field->angleRates(10);
    field->init(1, 200, 7.0f);
    EXPECT_EQ(field->count(), 200);
    // Mode 1 ignores its third argument: 7.0 is passed and the 0.1 of the mode 3 call remains.
    EXPECT_EQ(field->parameter(), 0.1f);
    EXPECT_EQ(field->scalar(0), phase0);
    EXPECT_EQ(field->scalar(200), radius200);
    EXPECT_EQ(field->angleRates(10).x, rates.x);
    // Scene 3's phases are whole numbers up to 32767; scene 2's radii stay above them.
    EXPECT_EQ(phase0, std::floor(phase0));
    EXPECT_GE(radius200, 0.8f);
    EXPECT_LE(radius200, 0.925f);
}

TEST_F(ParticleFieldTest, RisingRingClimbsInFourSeconds) {
    // A field that never ran mode 3 has phase 0 everywhere.
    auto fresh = std::make_unique<ParticleField>();
    // Mode 1 gives the field a particle without writing its phase.
    fresh->init(1, 1, 0.0f);
    const struct {
        uint32_t tick;
        float y;
    } cases[] = {{0, -5.0f}, {2000, 0.0f}, {3999, 4.9975f}, {4000, -5.0f}, {6000, 0.0f}};
    for (const auto& c : cases) {
        fresh->placeRising(c.tick);
        EXPECT_NEAR(fresh->position(0).y, c.y, 1e-3f) << "tick " << c.tick;
    }
}

TEST_F(ParticleFieldTest, RisingRingPhaseShiftsTheClimb) {
    field->init(3, 5, 0.1f);
    // The fresh field serves as a reference without phase, so the expected height needs no second
    // copy of the formula.
    auto fresh = std::make_unique<ParticleField>();
    fresh->init(1, 1, 0.0f);
    const uint32_t tick = 1234;
    field->placeRising(tick);
    for (int i = 0; i < 5; ++i) {
        // Each particle runs 100 ticks ahead of the one before it, plus its own phase: particle 3
        // is at 1234 + 300 + phase. Phases are whole numbers, so the cast loses nothing.
        const uint32_t shifted =
            tick + 100u * static_cast<uint32_t>(i) + static_cast<uint32_t>(field->scalar(i));
        fresh->placeRising(shifted);
        EXPECT_NEAR(field->position(i).y, fresh->position(0).y, 1e-3f) << "particle " << i;
    }
}

TEST_F(ParticleFieldTest, RisingRingTurnsOnItsRadius) {
    field->init(3, 20, 0.1f);
    field->placeRising(12345);
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = field->position(i);
        // The ring's radius is the parameter given to mode 3, and the height plays no part in it.
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 0.1f, 1e-5f);
        EXPECT_GE(p.y, -5.0f);
        // The top is excluded, since a particle that would reach 5 has already wrapped to -5.
        EXPECT_LT(p.y, 5.0f);
    }
}

TEST_F(ParticleFieldTest, HelixSpansMinusOneToOne) {
    field->init(1, 200, 0.0f);
    field->placeOnHelix(2.0f);
    // With 200 particles z rises by 0.01 from one to the next, so index 100 sits at 0 and the last
    // one ends at 0.99.
    EXPECT_NEAR(field->position(0).z, -1.0f, 1e-6f);
    EXPECT_NEAR(field->position(100).z, 0.0f, 1e-6f);
    EXPECT_NEAR(field->position(0).x, std::cos(2.4f), 1e-5f);
    EXPECT_NEAR(field->position(0).y, std::sin(2.4f), 1e-5f);
    // Neighbours are one radian apart: particle 3 has 3 radians on top of the 2.4 that the
    // argument 2.0 gives to all.
    EXPECT_NEAR(field->position(3).x, std::cos(3.0f + 2.4f), 1e-5f);
}

TEST_F(ParticleFieldTest, RayCounts) {
    const struct {
        int16_t count;
        int triangles;
    } cases[] = {{150, 149}, {240, 239}, {200, 199}, {2, 1}, {1, 1}, {0, 1}};
    for (const auto& c : cases) {
        field->init(1, c.count, 0.0f);
        EXPECT_EQ(field->rayTriangleCount(), c.triangles) << "count " << c.count;
    }
}

TEST_F(ParticleFieldTest, CountIsCutToTheCapacity) {
    field->init(4, 300, 1.0f);
    EXPECT_EQ(field->count(), ParticleField::kCapacity);
    // A negative count becomes 0, so loops up to count() simply do nothing.
    field->init(4, -5, 1.0f);
    EXPECT_EQ(field->count(), 0);
}

// A picture of size n x n whose texels are value(distance in texels from the centre).
template <typename Value> std::vector<uint8_t> RadialPicture(int n, Value value) {
    std::vector<uint8_t> rgb(3 * static_cast<std::size_t>(n) * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
            // The value is limited to 0 to 255 first, because converting a double outside a byte's
            // range is undefined in C++. A d x d picture passes 255 from 16 texels on.
            const uint8_t v = static_cast<uint8_t>(std::min(255.0, std::max(0.0, value(d))));
            uint8_t* texel = &rgb[3 * (static_cast<std::size_t>(y) * n + x)];
            texel[0] = v;
            // The second channel is darker, so a result based on it alone would differ from one
            // based on the brightest channel.
            texel[1] = static_cast<uint8_t>(v / 2);
            texel[2] = v;
        }
    }
    return rgb;
}

// The largest linearly filtered value (largest channel) a ray fragment with origin weight at
// least 1 - span reads, sampled densely: t = w / 2, s from w / 2 to 1 - w / 2.
double BrightestRead(const std::vector<uint8_t>& rgb, int n, double span) {
    auto texel = [&](int x, int y) {
        // Coordinates outside the picture use the nearest edge texel, as the filter may ask for a
        // neighbour one step beyond the border.
        x = std::min(n - 1, std::max(0, x));
        y = std::min(n - 1, std::max(0, y));
        const uint8_t* t = &rgb[3 * (static_cast<std::size_t>(y) * n + x)];
        return static_cast<double>(std::max({t[0], t[1], t[2]}));
    };
    double brightest = 0.0;
    for (int i = 0; i <= 400; ++i) {
        // w is the weight of the origin's corner. At w = 1 both coordinates are 0.5, the centre of
        // the picture. At w = 0.9, t is 0.45 and s runs from 0.45 to 0.55, so a longer span reads
        // farther from the centre.
        const double w = 1.0 - span * i / 400;
        for (int j = 0; j <= 400; ++j) {
            const double s = w / 2 + (1.0 - w) * j / 400;
            // Texel centres lie at half positions. For n = 64 and s = 0.5 this gives 31.5, an
            // equal mix of texels 31 and 32.
            const double u = s * n - 0.5;
            const double v = w / 2 * n - 0.5;
            // floor rather than a plain cast: -0.5 has to become -1, so that the fraction a stays
            // between 0 and 1.
            const int x = static_cast<int>(std::floor(u));
            const int y = static_cast<int>(std::floor(v));
            const double a = u - x;
            const double b = v - y;
            const double f = (1 - a) * (1 - b) * texel(x, y) + a * (1 - b) * texel(x + 1, y) +
                             (1 - a) * b * texel(x, y + 1) + a * b * texel(x + 1, y + 1);
            // The ray's colour fades with the origin weight, so the filtered texel counts only in
            // proportion to w.
            brightest = std::max(brightest, w * f);
        }
    }
    return brightest;
}

// Through the (GL_SRC_COLOR, GL_ONE) blend a colour c adds c x c: level 11 adds 121 / 255 of a
// level (rounds away), level 12 adds 144 / 255 (rounds up to one level).
TEST(ParticleFieldDarkSpan, FollowsThePictureAndTheBlend) {
    constexpr int kN = 64;
    // Each case gives a range for the span. The uniform pictures test the blend's rounding on
    // either side of its threshold, and the last two test how brightness is distributed around the
    // centre.
    const struct {
        const char* picture;
        std::vector<uint8_t> rgb;
        float least;
        float most;
    } cases[] = {
        {"black", RadialPicture(kN, [](double) { return 0.0; }), 0.99f, 1.0f},
        {"level 11", RadialPicture(kN, [](double) { return 11.0; }), 0.99f, 1.0f},
        {"level 12", RadialPicture(kN, [](double) { return 12.0; }), 0.0f, 0.0f},
        {"bright centre", RadialPicture(kN, [](double d) { return 255.0 - d; }), 0.0f, 0.0f},
        // Dark within about 3 texels of the centre: a span of a few texels.
        {"dark centre", RadialPicture(kN, [](double d) { return d * d; }), 2.0f / kN, 6.0f / kN},
    };
    for (const auto& c : cases) {
        const float span = ParticleField::darkRaySpan(c.rgb.data(), kN, kN);
        EXPECT_GE(span, c.least) << c.picture;
        EXPECT_LE(span, c.most) << c.picture;
        // A span of 0 promises nothing, and for the bright pictures the centre itself would
        // already be over the limit.
        if (span > 0.0f) {
            // Sound: nothing read within the span adds half a level.
            EXPECT_LT(BrightestRead(c.rgb, kN, span), std::sqrt(0.5 * 255.0)) << c.picture;
        }
    }
    // No picture or no width gives a span of 0, the answer that claims no dark stretch at all.
    EXPECT_EQ(ParticleField::darkRaySpan(nullptr, kN, kN), 0.0f);
    EXPECT_EQ(ParticleField::darkRaySpan(cases[0].rgb.data(), 0, kN), 0.0f);
}

// Not much below the exact limit: a little past the span, the rays read a value that adds a
// level.
TEST(ParticleFieldDarkSpan, IsCloseToTheExactLimit) {
    constexpr int kN = 128;
    // This picture reaches the limit of 11.29 about 2.7 texels from its centre.
    const std::vector<uint8_t> rgb = RadialPicture(kN, [](double d) { return 1.5 * d * d; });
    const float span = ParticleField::darkRaySpan(rgb.data(), kN, kN);
    ASSERT_GT(span, 0.0f);
    EXPECT_LT(BrightestRead(rgb, kN, span), std::sqrt(0.5 * 255.0));
    // A span of 0 would satisfy the check above at once. This one bounds it from below: half as
    // much again plus one texel's width has to reach a value that shows.
    EXPECT_GE(BrightestRead(rgb, kN, span * 1.5 + 1.0 / kN), std::sqrt(0.5 * 255.0));
}

} // namespace
