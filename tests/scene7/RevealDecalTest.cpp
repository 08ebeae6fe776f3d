/*
 * Tests the two halves of a decal that appears bit by bit: a disc laid where a path pierces a
 * mesh, and a texture whose texels show once their timers pass 1. On the disc side, place() finds
 * the hit point and normal, and init() builds rings around them. On the texture side, the pictures
 * are set first and advance() is then called step by step, so the timers left by earlier steps
 * decide what a later one reveals.
 */
#include "effects/RevealDecal.h"

#include "resources/JpegTexture.h"
#include "tests/resources/JpegSamples.h"
#include "toolkit/ShowContext.h"

#include "tests/scene7/Vec3Checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

MeshVertex at(float x, float y, float z) {
    // The braces zero the normal and texture coordinates, leaving just the position to set.
    MeshVertex v{};
    v.position.set(x, y, z);
    return v;
}

// A wall square from (-2, -2) to (2, 2) in the plane z = -3, facing +Z, as two triangles.
struct Wall {
    std::vector<MeshVertex> vertices{at(-2, -2, -3), at(2, -2, -3), at(2, 2, -3), at(-2, 2, -3)};
    // The corners run clockwise seen from the front, and swapping two would turn the normal round.
    // The diagonal y = x divides the wall: the first triangle lies below it, the second above.
    std::vector<uint32_t> indices{0, 2, 1, 0, 3, 2};
};

struct PlaceCase {
    const char* label;
    Vec3 a;
    Vec3 b;
    bool hit;
    Vec3 point;
};

class DecalPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DecalPlacement, FindsWhereThePathsFirstSegmentPiercesTheMesh) {
    const PlaceCase& c = GetParam();
    Wall wall;
    // The third point gives the path a second segment, so that a case can tell whether more than
    // the first one is searched.
    const Vec3 points[3] = {c.a, c.b, c.b + Vec3(0, 0, 5)};
    Spline path(3, points, false, false);
    RevealDecal decal;
    decal.place(wall.vertices.data(), 4, wall.indices.data(), 6, path);
    expectNear(decal.hitPoint, c.point);
    if (c.hit) {
        // (C2 - C0) x (C1 - C0): the wall's front, towards +Z.
        expectNear(decal.surfaceNormal, Vec3(0, 0, 1));
    } else {
        // A miss leaves both the hit point and the normal at zero. A segment lying in the wall's
        // own plane counts as a miss too, since it has no single crossing point.
        expectNear(decal.surfaceNormal, Vec3(0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DecalPlacement,
    ::testing::Values(
        PlaceCase{"ThroughTheWall", Vec3(0.5f, 1, -4), Vec3(0.5f, 1, -2), true, Vec3(0.5f, 1, -3)},
        PlaceCase{"ThroughTheSecondTriangle", Vec3(-1, 1.5f, -3.5f), Vec3(-1, 1.5f, -1), true,
                  Vec3(-1, 1.5f, -3)},
        PlaceCase{"BesideTheWall", Vec3(3, 0, -4), Vec3(3, 0, -2), false, Vec3(0, 0, 0)},
        PlaceCase{"StopsShortOfTheWall", Vec3(0, 0, -1), Vec3(0, 0, -2), false, Vec3(0, 0, 0)},
        PlaceCase{"AlongTheWall", Vec3(-1, 0, -3), Vec3(1, 0, -3), false, Vec3(0, 0, 0)}),
    [](const ::testing::TestParamInfo<PlaceCase>& param) {
        return std::string(param.param.label);
    });

TEST(RevealDecal, TrianglesNamingMissingVerticesAreSkipped) {
    Wall wall;
    // Index 9 is out of range for 4 vertices, so the first triangle drops out. It is the one that
    // would have been hit, as (0.5, -1) lies below the diagonal.
    wall.indices = {0, 2, 9, 0, 3, 2};
    const Vec3 points[2] = {Vec3(0.5f, -1, -4), Vec3(0.5f, -1, -2)};
    Spline path(2, points, false, false);
    RevealDecal decal;
    decal.place(wall.vertices.data(), 4, wall.indices.data(), 6, path);
    // Only the second triangle counts, and (0.5, -1) lies outside it.
    expectNear(decal.hitPoint, Vec3(0, 0, 0));
}

TEST(RevealDecal, DiscLiesOnTheWallAndShrinksToItsCentre) {
    Wall wall;
    const Vec3 points[2] = {Vec3(0.5f, 1, -4), Vec3(0.5f, 1, -2)};
    Spline path(2, points, false, false);
    RevealDecal decal;
    // init() searches for the hit itself, so no place() call is needed before it; the first two
    // arguments give 10 rings of 10 vertices.
    decal.init(10, 10, 1.4f, 1.0f, 0.01f, 0.001f, wall.vertices.data(), 4, wall.indices.data(), 6,
               &path);
    ASSERT_EQ(decal.vertexCount, 100);
    // Ten vertices around leave nine strips from rim to centre, each with two indices per ring: 9
    // x 20 = 180.
    ASSERT_EQ(decal.indexCount, 2 * 10 * 9);
    const Vec3 centre(0.5f, 1, -3);
    for (uint32_t j = 0; j < 10; ++j) {
        const MeshVertex& rim = decal.vertices[j];
        EXPECT_NEAR((rim.position - centre).length(), 1.4f, 1e-4f);
        EXPECT_NEAR(rim.position.z, -3.0f, 1e-5f);
        // The rim maps to a circle of radius 0.4 around the middle of the picture, so the disc
        // samples from 0.1 to 0.9 and stays off the picture's edges.
        EXPECT_NEAR(std::hypot(rim.texCoord.s - 0.5f, rim.texCoord.t - 0.5f), 0.4f, 1e-5f);
        // The last ring has shrunk to a single point, but it still holds 10 vertices, numbers 90
        // to 99.
        const MeshVertex& middle = decal.vertices[90 + j];
        EXPECT_NEAR((middle.position - centre).length(), 0.0f, 1e-5f);
        EXPECT_NEAR(middle.texCoord.s, 0.5f, 1e-5f);
        expectNear(middle.normal, Vec3(0, 0, 1));
    }
    // Ring 5 of 10 is at 1.4 x 4 / 9.
    EXPECT_NEAR((decal.vertices[53].position - centre).length(), 1.4f * 4.0f / 9.0f, 1e-4f);
    // Strips from the rim to the centre.
    EXPECT_EQ(decal.indices[0], 1u);
    EXPECT_EQ(decal.indices[1], 0u);
    EXPECT_EQ(decal.indices[2], 11u);
    // Pair r of the first strip is 10 x r + 1 and then 10 x r, so pair 9 closes it with 91 and 90.
    EXPECT_EQ(decal.indices[19], 90u);
}

TEST(RevealDecal, AFloorDecalTakesTheXAxisAsSide) {
    RevealDecal decal;
    // A normal pointing straight up is parallel to the up vector, so their cross product cannot
    // give a side and the X axis is used instead.
    decal.surfaceNormal.set(0, 1, 0);
    decal.hitPoint.set(1, 0, 1);
    // With no mesh and no path there is nothing to search, and the hit point and normal set above
    // stay in use.
    decal.init(4, 5, 1.0f, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr);
    for (uint32_t j = 0; j < 5; ++j) {
        const Vec3& p = decal.vertices[j].position;
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_NEAR(std::hypot(p.x - 1.0f, p.z - 1.0f), 1.0f, 1e-5f);
    }
}

// A 2 x 2 reveal texture, rows top to bottom in the pictures.
class Reveal : public ::testing::Test {
protected:
    void SetUp() override {
        // Blue bytes 10, 200, 0, 255; timers 0, 0.5, 1, ~0.99 (red bytes 0, 128, 255, 252).
        const uint8_t image[12] = {1, 2, 10, 3, 4, 200, 5, 6, 0, 7, 8, 255};
        const uint8_t timer[12] = {0, 0, 0, 128, 128, 128, 255, 255, 255, 252, 252, 252};
        // The timer comes from the red byte divided by 255. The image's blue byte later sets the
        // alpha, so a bluer texel ends up more transparent.
        reveal.setPictures(2, 2, image, timer);
    }
    RevealTexture reveal;
};

TEST_F(Reveal, TexelsStartTransparentBottomRowFirst) {
    // Picture row 1 (top to bottom) is texture row 0.
    EXPECT_EQ(reveal.texel(0, 0)[0], 5);
    EXPECT_EQ(reveal.texel(1, 1)[2], 200);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(reveal.texel(x, y)[3], 0);
        }
    }
    EXPECT_FLOAT_EQ(reveal.timer(0, 1), 0.0f);
    EXPECT_NEAR(reveal.timer(1, 1), 128.0f / 255.0f, 1e-6f);
}

TEST_F(Reveal, ATimerPassingOneShowsItsTexelAndStops) {
    // (0, 0): timer 1 passes at the first step; its alpha is 255 - blue 0.
    RevealTexture::RowSpan rows = reveal.advance(0.008f);
    // The span names the texture rows changed by this step, so a caller can upload just those.
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.last, 0);
    EXPECT_EQ(reveal.texel(0, 0)[3], 255);
    EXPECT_EQ(reveal.texel(1, 0)[3], 0); // 252 / 255 + 0.008 is not above 1 yet
    // The second step takes the timer to 0.988 + 2 x 0.008 = 1.004. Its texel is now shown, but
    // full blue gives it alpha 0, so the timer is the only sign of it.
    rows = reveal.advance(0.008f);
    EXPECT_EQ(reveal.texel(1, 0)[3], 0); // 255 - 255
    EXPECT_GT(reveal.timer(1, 0), 1.0f);
    const float stopped = reveal.timer(0, 0);
    reveal.advance(0.008f);
    // A timer that has passed 1 is no longer advanced, so its texel is not reported as changed
    // again.
    EXPECT_FLOAT_EQ(reveal.timer(0, 0), stopped);
}

TEST_F(Reveal, TimerAtHalfShowsOnTheSixtyThirdStepAndZeroNever) {
    // Texel (1, 1) of timer 128 / 255 (0.50196): like a timer of 0.5 it passes 1 on the 63rd
    // step at 0.008.
    int step = 0;
    // The limit of 200 ends the loop if the texel stays hidden, and the step count below then
    // fails the test.
    while (reveal.texel(1, 1)[3] == 0 && step < 200) {
        const RevealTexture::RowSpan rows = reveal.advance(0.008f);
        ++step;
        if (reveal.texel(1, 1)[3] != 0) {
            EXPECT_EQ(rows.first, 1);
            EXPECT_EQ(rows.last, 1);
        } else {
            // The two late timers of row 0 fire on steps 1 and 2; the other steps before the 63rd
            // change no row.
            EXPECT_TRUE(rows.empty() || rows.last == 0);
        }
    }
    // 0.50196 + 62 x 0.008 = 0.99796 is still below 1, and one more step gives 1.00596.
    EXPECT_EQ(step, 63);
    EXPECT_EQ(reveal.texel(1, 1)[3], 255 - 200);
    EXPECT_EQ(reveal.texel(0, 1)[3], 0);
    // A timer of zero is not advanced at all; otherwise it would stand at 0.504 by now.
    EXPECT_FLOAT_EQ(reveal.timer(0, 1), 0.0f);
}

TEST(RevealTexture, PicturesOfDifferentSizesFailNamingTheTimerFile) {
    ScratchDir dir;
    const std::string image = dir.write("image.jpg", solidJpeg(8, 8, 200, 100, 20)).string();
    const std::string timer = dir.write("timer.jpg", solidJpeg(8, 4, 128, 128, 128)).string();
    const std::string missing = (dir.path() / "missing.jpg").string();
    RevealTexture reveal;
    LastErrorText = nullptr;
    // The timer file comes first in the call. Both files load, but 8 x 4 does not match 8 x 8, so
    // the failure is put down to the timer and the width stays 0.
    EXPECT_FALSE(reveal.load(timer.c_str(), image.c_str()));
    ASSERT_NE(LastErrorText, nullptr);
    std::unique_ptr<char[]> wanted(jpegLoadFailureText(timer.c_str()));
    EXPECT_STREQ(LastErrorText, wanted.get());
    EXPECT_EQ(reveal.width(), 0);
    delete[] LastErrorText;

    EXPECT_FALSE(reveal.load(timer.c_str(), missing.c_str()));
    // When the image cannot be read, the text names the image and not the timer.
    wanted.reset(jpegLoadFailureText(missing.c_str()));
    EXPECT_STREQ(LastErrorText, wanted.get());
    delete[] LastErrorText;
    LastErrorText = nullptr;
}

} // namespace
