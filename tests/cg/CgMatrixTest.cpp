#include "platform/cg/CgMatrix.h"

#include <gtest/gtest.h>

namespace {

TEST(CgMatrix, InverseTimesMatrixIsIdentity) {
    // Column-major: a rotation-like block, a scale on z and a translation (1, 2, 3).
    const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    float inv[16];
    ASSERT_TRUE(cgMatrixInvert(m, inv));
    float product[16];
    cgMatrixMultiply(m, inv, product);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-6f) << i;
    }
}

TEST(CgMatrix, SingularMatrixIsLeftAsItIs) {
    const float m[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
    float out[16];
    EXPECT_FALSE(cgMatrixInvert(m, out));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(out[i], m[i]);
    }
}

TEST(CgMatrix, ProductAndTransposeFollowColumnMajorOrder) {
    // a: translation by (5, 0, 0); b: scale by 2. a x b applied to (1, 0, 0, 1) gives x = 7.
    const float a[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    const float b[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    float ab[16];
    cgMatrixMultiply(a, b, ab);
    EXPECT_FLOAT_EQ(ab[0] * 1 + ab[12], 7.0f);
    float t[16];
    cgMatrixTranspose(a, t);
    EXPECT_FLOAT_EQ(t[3], 5.0f);
    EXPECT_FLOAT_EQ(t[12], 0.0f);
}

} // namespace
