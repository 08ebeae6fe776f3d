// The view volume test: a sphere is outside only when it lies wholly beyond one of the six
// planes of the clip volume, with a small margin; an unset volume holds everything.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "toolkit/ViewVolume.h"

namespace {

struct SphereCase {
    const char* name;
    Vec3 centre;
    float radius;
    bool outside;
};

// The identity clip matrix: the volume is the cube -1 .. 1 on each axis.
const SphereCase kCubeCases[] = {
    {"AtTheMiddle", Vec3(0.0f, 0.0f, 0.0f), 0.1f, false},
    {"BeyondRight", Vec3(2.0f, 0.0f, 0.0f), 0.5f, true},
    {"OverlapsRight", Vec3(1.4f, 0.0f, 0.0f), 0.5f, false},
    {"BeyondNear", Vec3(0.0f, 0.0f, -1.6f), 0.5f, true},
    {"BeyondTop", Vec3(0.0f, 3.0f, 0.0f), 1.0f, true},
    {"JustPastTheMargin", Vec3(1.52f, 0.0f, 0.0f), 0.5f, true},
    {"WithinTheMargin", Vec3(1.503f, 0.0f, 0.0f), 0.5f, false},
    {"LargerThanTheCube", Vec3(0.0f, 0.0f, 0.0f), 10.0f, false},
};

class ViewVolumeCube : public ::testing::TestWithParam<SphereCase> {};

TEST_P(ViewVolumeCube, OutsideOnlyBeyondAPlane) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const ViewVolume volume = ViewVolume::fromClipMatrix(identity);
    EXPECT_EQ(volume.outside(GetParam().centre, GetParam().radius), GetParam().outside);
}

INSTANTIATE_TEST_SUITE_P(Spheres, ViewVolumeCube, ::testing::ValuesIn(kCubeCases),
                         [](const auto& each) { return std::string(each.param.name); });

// A 90 degree perspective (aspect 1, near 0.1, far 100) looking down -z.
TEST(ViewVolume, PerspectiveKeepsWhatIsInFront) {
    const float n = 0.1f;
    const float f = 100.0f;
    const float clip[16] = {
        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
    const ViewVolume volume = ViewVolume::fromClipMatrix(clip);
    EXPECT_FALSE(volume.outside(Vec3(0.0f, 0.0f, -10.0f), 1.0f)) << "straight ahead";
    EXPECT_TRUE(volume.outside(Vec3(0.0f, 0.0f, 5.0f), 1.0f)) << "behind the eye";
    EXPECT_TRUE(volume.outside(Vec3(-30.0f, 0.0f, -10.0f), 1.0f)) << "far to the left";
    EXPECT_FALSE(volume.outside(Vec3(-10.5f, 0.0f, -10.0f), 1.0f)) << "across the left edge";
    EXPECT_TRUE(volume.outside(Vec3(0.0f, 0.0f, -120.0f), 5.0f)) << "past the far plane";
    EXPECT_FALSE(volume.outside(Vec3(0.0f, 0.0f, -102.0f), 5.0f)) << "reaching into it";
}

TEST(ViewVolume, AnUnsetVolumeHoldsEverything) {
    const ViewVolume volume;
    EXPECT_FALSE(volume.outside(Vec3(1e6f, -1e6f, 1e6f), 0.0f));
}

} // namespace
