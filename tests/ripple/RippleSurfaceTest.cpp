// The ripple surface's grid, distance table, wave heights and normals, computed without GL.
#include "effects/RippleSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;
// About 0.882, used at the centre in place of 0, which the height formula would divide by.
const double kCentreDistance = std::sqrt(0.77777);

// The scene-11 sheet: 80 x 80 vertices 1 apart, amplitude 400, wavelength 10, speed 0.1.
std::unique_ptr<RippleSurface> sheet(float amplitude = 400.0f) {
    return std::make_unique<RippleSurface>(80, 80, 1.0f, 1.0f, amplitude, 10.0f, 0.0f, 0.1f);
}

// Height at distance e for the default sheet only, as wavelength 10 and amplitude 400 are written
// in; e must not be 0. At the centre with phase 0 it gives sin(0.554) * 453.6, about 239.
double expectedHeight(double e, double phase) {
    return std::sin(2.0 * kPi / 10.0 * e - phase) * 400.0 / e;
}

TEST(RippleSurface, StartsAsAFlatGridAroundItsCentre) {
    auto s = sheet();
    EXPECT_EQ(s->centreColumn(), 40u);
    EXPECT_EQ(s->centreRow(), 40u);
    EXPECT_EQ(s->phase(), 0.0f);
    // Arguments are column, then row. With 80 vertices the centre is index 40, so coordinates run
    // from -40 to 39.
    const Vec3& corner = s->position(0, 0);
    EXPECT_EQ(corner.x, -40.0f);
    EXPECT_EQ(corner.z, -40.0f);
    const Vec3& centre = s->position(40, 40);
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.z, 0.0f);
    const Vec3& last = s->position(79, 79);
    EXPECT_EQ(last.x, 39.0f);
    EXPECT_EQ(last.z, 39.0f);
    for (uint32_t i = 0; i < 80; i += 13) {
        for (uint32_t j = 0; j < 80; j += 7) {
            EXPECT_EQ(s->position(j, i).y, 0.0f);
            // Normals point up until the first update, which turns them down.
            EXPECT_EQ(s->normal(j, i).y, 1.0f);
        }
    }
}

TEST(RippleSurface, DistancesAreOffsetsWithTheCentreMovedOffZero) {
    auto s = sheet();
    EXPECT_NEAR(s->distance(0, 0), 0.882, 0.0005);
    // The arguments are offsets from the centre, not grid indices: 3 and 4 give 5.
    EXPECT_DOUBLE_EQ(s->distance(3, 4), 5.0);
    EXPECT_DOUBLE_EQ(s->distance(4, 3), 5.0);
    EXPECT_DOUBLE_EQ(s->distance(1, 0), 1.0);
}

TEST(RippleSurface, AtTimeZeroTheSheetIsTheStaticProfile) {
    auto s = sheet();
    s->update();
    EXPECT_NEAR(s->position(40, 40).y, expectedHeight(kCentreDistance, 0.0), 1e-3);
    // Vertex (43, 44) lies 3 and 4 from the centre, so e is 5.
    EXPECT_NEAR(s->position(43, 44).y, expectedHeight(5.0, 0.0), 1e-4);
    EXPECT_NEAR(s->position(0, 40).y, expectedHeight(40.0, 0.0), 1e-5);
}

TEST(RippleSurface, PhaseFollowsTheMusicTime) {
    auto s = sheet();
    s->advance(12.0f);
    // Phase is time * speed * 30, here 36. advance sets only the phase; heights follow at update.
    EXPECT_FLOAT_EQ(s->phase(), 12.0f * 0.1f * 30.0f);
    s->update();
    EXPECT_NEAR(s->position(43, 44).y, expectedHeight(5.0, s->phase()), 1e-3);

    // The phase that puts the centre on the crest gives the tallest spike, A / e.
    const double crest = 2.0 * kPi / 10.0 * kCentreDistance - kPi / 2.0 + 4.0 * kPi;
    // Phase is 3 times the time, hence the division. The time is absolute: it replaces the earlier
    // 12 and is not added to it.
    s->advance(static_cast<float>(crest / 3.0));
    s->update();
    EXPECT_NEAR(s->position(40, 40).y, 400.0 / kCentreDistance, 0.05);
    EXPECT_NEAR(s->position(40, 40).y, 453.5, 0.1);
}

TEST(RippleSurface, IsSymmetricAboutTheCentreColumnAndRow) {
    auto s = sheet();
    s->advance(3.3f);
    s->update();
    for (uint32_t a = 0; a < 40; a += 3) {
        for (uint32_t b = 0; b < 40; b += 5) {
            const float h = s->position(40 + a, 40 + b).y;
            // Mirrored vertices must match exactly; swapping the two offsets need only agree
            // within float rounding.
            EXPECT_EQ(s->position(40 - a, 40 + b).y, h);
            EXPECT_EQ(s->position(40 + a, 40 - b).y, h);
            EXPECT_EQ(s->position(40 - a, 40 - b).y, h);
            EXPECT_FLOAT_EQ(s->position(40 + b, 40 + a).y, h);
        }
    }
}

TEST(RippleSurface, NormalsFollowTheSlopesAndPointDownOnAFlatSheet) {
    auto flat = sheet(0.0f);
    flat->update();
    EXPECT_EQ(flat->normal(10, 20).y, -1.0f);
    EXPECT_EQ(flat->normal(78, 78).y, -1.0f);
    EXPECT_EQ(flat->normal(79, 20).y, 1.0f) << "the last column keeps its normal";
    EXPECT_EQ(flat->normal(20, 79).y, 1.0f) << "the last row keeps its normal";

    auto s = sheet();
    s->update();
    const uint32_t j = 45;
    const uint32_t i = 38;
    const float y = s->position(j, i).y;
    // The slopes are differences to the next column and next row, so index 78 is the last with
    // both neighbours.
    Vec3 n(s->position(j + 1, i).y - y, -1.0f, s->position(j, i + 1).y - y);
    n *= 1.0f / n.length();
    EXPECT_FLOAT_EQ(s->normal(j, i).x, n.x);
    EXPECT_FLOAT_EQ(s->normal(j, i).y, n.y);
    EXPECT_FLOAT_EQ(s->normal(j, i).z, n.z);
    EXPECT_NEAR(s->normal(j, i).length(), 1.0f, 1e-6f);
}

TEST(RippleSurface, SpacingScalesPositionsAndNormals) {
    RippleSurface s(4, 6, 2.0f, 0.5f, 0.0f, 10.0f, 1.5f, 1.0f);
    EXPECT_EQ(s.phase(), -1.5f);
    EXPECT_EQ(s.position(0, 0).x, -4.0f);
    EXPECT_EQ(s.position(0, 0).z, -1.5f);
    EXPECT_DOUBLE_EQ(s.distance(0, 0), std::sqrt(0.25 * 0.77777));
    s.update();
    EXPECT_EQ(s.normal(0, 0).y, -1.0f);
}

} // namespace
