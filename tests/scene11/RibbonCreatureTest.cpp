// The ribbon creature's CPU side: the roots, the ribbons built and placed around the body, the
// anchors carried by the frame, the body read from the show's pack and turned into creature
// space, and a creature that did not load.
#include "effects/RibbonCreature.h"

#include "resources/DataPack.h"
#include "resources/TempFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

void expectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(RibbonCreature, RootsLieOnTheRingEvery45Degrees) {
    for (int k = 0; k < RibbonCreature::kRibbons; ++k) {
        const Vec3 r = RibbonCreature::root(k);
        const double angle = (22.5 + 45.0 * k) * kPi / 180.0;
        EXPECT_NEAR(r.x, 2.7375 * std::cos(angle), 1e-4) << k;
        EXPECT_NEAR(r.y, 2.7375 * std::sin(angle), 1e-4) << k;
        EXPECT_EQ(r.z, 0.0f);
    }
}

TEST(RibbonCreature, RibbonsRunOutwardFromTheirRootsAndBackAlongMinusZ) {
    auto c = std::make_unique<RibbonCreature>();
    Mat4 placement;
    placement.setTranslation(1.0f, 2.0f, 3.0f);
    c->buildRibbons(placement);
    for (int k = 0; k < RibbonCreature::kRibbons; ++k) {
        SCOPED_TRACE(k);
        const Vec3 r = RibbonCreature::root(k);
        Vec3 out = r;
        out.normalize();
        // Anchors: creature space, along the outward direction from the root.
        for (int i = 0; i < RibbonCreature::kAnchors; i += 4) {
            expectNear(c->anchor(k, i), r + out * (0.15f * static_cast<float>(i)), 1e-5f);
        }
        const Grid& g = c->ribbon(k);
        ASSERT_EQ(g.vertexCount, 153);
        // Vertex (j, i): root + out 0.15 j - Z 0.15 i, then moved by the placement.
        const Vec3 moved =
            r + out * (0.15f * 5) + Vec3(0.0f, 0.0f, -0.15f * 3) + Vec3(1.0f, 2.0f, 3.0f);
        expectNear(g.vertices[5 + 17 * 3].position, moved, 1e-5f);
        EXPECT_EQ(c->sheet(k).springCount(), 408);
        EXPECT_EQ(c->sheet(k).anchorCount(), 17);
    }
}

TEST(RibbonCreature, FrameCarriesTheAnchorsAndTheClothFollows) {
    auto c = std::make_unique<RibbonCreature>();
    c->buildRibbons(Mat4());
    Mat4 frame;
    frame.setTranslation(0.0f, 0.0f, -1.0f);
    const Mat4 before = frame;
    c->stepRibbons(0.0f, 90.0f, 0.0f, frame);
    Mat4 expected = before;
    expected.multiply(RibbonCreature::turnXYZ(0.0f, 90.0f, 0.0f));
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(frame.m[i], expected.m[i], 1e-6f) << i;
    }
    for (int k = 0; k < RibbonCreature::kRibbons; ++k) {
        for (int i = 0; i < RibbonCreature::kAnchors; ++i) {
            Vec3 a = c->anchor(k, i);
            expected.transformPoint(a);
            expectNear(c->ribbon(k).vertices[i].position, a, 1e-5f);
        }
    }
    // The free rows have started to fall.
    const float start = c->ribbon(0).vertices[8 + 17 * 8].position.y;
    for (int n = 0; n < 20; ++n) {
        Mat4 again = before;
        c->stepRibbons(0.0f, 90.0f, 0.0f, again);
    }
    EXPECT_LT(c->ribbon(0).vertices[8 + 17 * 8].position.y, start - 0.05f);
}

TEST(RibbonCreature, TurnsAreAppliedXThenYThenZ) {
    const Mat4 q = RibbonCreature::turnXYZ(90.0f, 90.0f, 0.0f);
    // X after Y: the Y turn acts first on a point, (0, 0, 1) -> (1, 0, 0) -> (1, 0, 0).
    Vec3 p(0.0f, 0.0f, 1.0f);
    q.transformPoint(p);
    expectNear(p, Vec3(1.0f, 0.0f, 0.0f), 1e-6f);
    Vec3 up(0.0f, 1.0f, 0.0f);
    q.transformPoint(up);
    expectNear(up, Vec3(0.0f, 0.0f, 1.0f), 1e-6f);
}

TEST(RibbonCreature, ThatDidNotLoadIsNotDrawnButStillTurnsTheFrame) {
    auto c = std::make_unique<RibbonCreature>();
    EXPECT_FALSE(c->ready());
    EXPECT_FALSE(c->buildBody("/nonexistent/creature.lwo"));
    Mat4 frame;
    c->draw(10.0f, 20.0f, 30.0f, frame); // no GL call is made
    const Mat4 expected = RibbonCreature::turnXYZ(10.0f, 20.0f, 30.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(frame.m[i], expected.m[i]);
    }
    EXPECT_EQ(c->ribbon(0).vertexCount, 0);
}

TEST(RibbonCreature, BodyFromThePackIsTurnedSoTheRibbonRootsTouchIt) {
    ASSERT_TRUE(LoadPack(VELORIN_BIN_DIR "/data2.zpk"));
    TempFile holder;
    const char* path = holder.Extract(RibbonCreature::kBodyEntry);
    ASSERT_NE(path, nullptr);
    LwoObject raw;
    ASSERT_TRUE(raw.load(path));
    auto c = std::make_unique<RibbonCreature>();
    ASSERT_TRUE(c->buildBody(path));
    FreePack();
    const LwoLayer& turned = c->body().layers.at(0);
    ASSERT_EQ(turned.pointCount(), raw.layers[0].pointCount());
    for (int i = 0; i < turned.pointCount(); i += 97) {
        const Vec3& p = raw.layers[0].points[i];
        expectNear(turned.points[i], Vec3(p.x, -p.z, p.y), 1e-5f);
    }
    EXPECT_EQ(c->body().triangleIndexCount(), raw.triangleIndexCount());
    // Every root is a point of the body's rim.
    for (int k = 0; k < RibbonCreature::kRibbons; ++k) {
        float nearest = 1e9f;
        for (const Vec3& p : turned.points) {
            nearest = std::min(nearest, (p - RibbonCreature::root(k)).length());
        }
        EXPECT_LT(nearest, 0.05f) << k;
    }
}

} // namespace
