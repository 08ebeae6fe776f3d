// Component-wise comparison of vectors for the scene-7 effect tests.
#pragma once

#include "math/Vec3.h"

#include <gtest/gtest.h>

// Each component of got within tolerance of want's.
inline void expectNear(const Vec3& got, const Vec3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}
