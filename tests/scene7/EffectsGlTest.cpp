// What scene 7's effects draw and the GL state they leave, on a real context.
#include "common/SystemServices.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"
#include "toolkit/ExtensionTable.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/VertexMemory.h"
#include "effects/EnergyDisc.h"
#include "effects/LightningArcs.h"
#include "effects/PathFollowers.h"
#include "effects/PulseTube.h"
#include "effects/RevealDecal.h"
#include "effects/RevealTexture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test a 60 degree perspective, an identity modelview matrix, cleared buffers, depth
// testing on and texturing off. The pixel counts and state checks below rely on this starting
// point.
class EffectsGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Drops extension state left by earlier tests; the tube test then expects its vertices in
        // heap memory.
        ExtensionTable::instance().reset();
        fillTrigTables();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, 1.0, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
    }

    // Counts pixels whose red, green and blue add up to more than 30, so the black background and
    // near-black traces do not count.
    static int litPixels() {
        const RgbImage image = readPixelsRgb();
        int lit = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const auto p = image.at(x, y);
                lit += p[0] + p[1] + p[2] > 30 ? 1 : 0;
            }
        }
        return lit;
    }
};

TEST_F(EffectsGl, PulseTubeDrawsFromOrdinaryMemoryAndRestoresItsState) {
    std::vector<Vec3> points;
    for (int i = 0; i <= 20; ++i) {
        // The path runs from x = -5 to 5 at depth 6, where the view reaches only 6 x tan 30 = 3.46
        // to each side, so the tube crosses the whole picture.
        points.emplace_back(-5.0f + 0.5f * static_cast<float>(i), 0.0f, -6.0f);
    }
    Spline spline(static_cast<uint32_t>(points.size()), points.data(), false, false);
    PulseTube tube(10, 200, 0.35f, 20, &spline, 5.0f, 500.0f);
    tube.build();
    ASSERT_EQ(tube.storage(), VertexMemory::kModeHeap);
    // White is GL's initial colour, so another one is set first; otherwise the check for white
    // after draw would prove nothing.
    glColor4f(0.3f, 0.2f, 0.1f, 1.0f);
    tube.draw(0);
    EXPECT_GT(litPixels(), 500);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the enable bits are restored";
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (float c : colour) {
        EXPECT_FLOAT_EQ(c, 1.0f);
    }
}

// The reveal texture of these tests has no texture name of its own: it uploads to the
// default texture object 0, which the tests fill first.
TEST_F(EffectsGl, RevealUploadsOnlyTheRowsThatChanged) {
    // 4 x 4 pictures, blue 40: timers 255 in row 1 from the top (texture row 2), 0 elsewhere.
    std::vector<uint8_t> image(4 * 4 * 3, 40);
    std::vector<uint8_t> timer(4 * 4 * 3, 0);
    for (int i = 0; i < 4 * 3; ++i) {
        // Picture rows count from the top and texture rows from the bottom, so picture row 1 of 4
        // becomes texture row 4 - 1 - 1 = 2.
        timer[4 * 3 + i] = 255;
    }
    RevealTexture reveal;
    reveal.setPictures(4, 4, image.data(), timer.data());
    ASSERT_EQ(reveal.name(), 0u);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Alpha 7 everywhere, so that only uploaded rows change.
    const std::vector<uint8_t> marked(4 * 4 * 4, 7);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, marked.data());
    const RevealTexture::RowSpan rows = reveal.advance(0.008f);
    ASSERT_EQ(rows.first, 2);
    ASSERT_EQ(rows.last, 2);
    reveal.upload(rows);
    std::vector<uint8_t> back(4 * 4 * 4, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Each texel takes four bytes, with blue at offset 2 and alpha at 3. The revealed row
            // has blue 40 and alpha 255 - 40 = 215, while the marker 7 must survive in the other
            // rows.
            EXPECT_EQ(back[(y * 4 + x) * 4 + 3], y == 2 ? 255 - 40 : 7) << x << ", " << y;
            EXPECT_EQ(back[(y * 4 + x) * 4 + 2], y == 2 ? 40 : 7) << x << ", " << y;
        }
    }
    // The row was fully revealed by the first step, so this span is empty and upload has to accept
    // it without a GL error.
    reveal.upload(reveal.advance(0.008f)); // nothing changed: nothing is uploaded
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EffectsGl, DecalShowsOnlyTexelsPastTheAlphaTest) {
    // Yellow texels with blue 0; timers 255 in the top picture row, 0 in the bottom one.
    const uint8_t picture[12] = {255, 255, 0, 255, 255, 0, 255, 255, 0, 255, 255, 0};
    const uint8_t timers[12] = {255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0};
    // The decal draws from the shared reveal texture, and advanceReveal steps that same object, so
    // a local RevealTexture would not do here.
    RevealTexture& reveal = SharedRevealTexture();
    reveal.setPictures(2, 2, picture, timers);
    glBindTexture(GL_TEXTURE_2D, 0);
    // GL's default minifying filter needs mipmaps, and with level 0 alone the texture would be
    // incomplete and not applied. Nearest filtering also keeps the two rows from blending into
    // each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 reveal.texel(0, 0));
    glEnable(GL_TEXTURE_2D);

    // A decal facing the viewer, 3 units away.
    RevealDecal decal;
    decal.surfaceNormal.set(0, 0, 1);
    decal.hitPoint.set(0, 0, -3);
    decal.init(10, 20, 1.4f, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr);
    decal.draw();
    EXPECT_EQ(litPixels(), 0) << "nothing is revealed yet";

    // One step reveals the row with timer 255 and leaves the row with timer 0 hidden. The buffers
    // are not cleared between the draws: fragments rejected by the alpha test write neither colour
    // nor depth, so the first draw cannot hide the second.
    advanceReveal(false, 0.008f);
    decal.draw();
    const RgbImage shown = readPixelsRgb();
    // The upper half of the disc (texture row 1) shows yellow, the lower half nothing.
    const auto top = shown.at(shown.width / 2, shown.height / 2 + 30);
    const auto bottom = shown.at(shown.width / 2, shown.height / 2 - 30);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 30);
    EXPECT_EQ(bottom[0] + bottom[1] + bottom[2], 0);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << "the enable bits are restored";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    glDisable(GL_TEXTURE_2D);
}

TEST_F(EffectsGl, EnergyDiscAndArcsLeaveTheirDepthWritesAndBlending) {
    CrtSrand(1);
    EnergyDisc disc(60, 0.2f, 0.04f, 0.0f);
    glTranslatef(0, 0, -3);
    // Blending is switched on beforehand so that finding it off shows that draw disables it,
    // rather than restoring the caller's setting as the tube does.
    glEnable(GL_BLEND);
    disc.draw(0.0f);
    EXPECT_GT(litPixels(), 1000) << "an untextured disc of radius 0.6 at distance 3";
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    std::vector<Vec3> points{Vec3(0.5f, 0, 0), Vec3(1, 0, 0), Vec3(1.5f, 0, 0)};
    Spline spline(3, points.data(), false, false);
    PulseTube tube(10, 10, 0.35f, 1, &spline, 5.0f, 500.0f);
    PathFollowers followers(tube, 1, &spline, 0.0f);
    followers.update(0.0f);
    LightningArcs arcs;
    // The flare list InitializeGraphics would have built.
    FlareQuadList = glGenLists(1);
    glNewList(FlareQuadList, GL_COMPILE);
    glEndList();
    // Starts from a specular colour of 1 so that the 0 read back must come from drawArcs.
    const GLfloat shiny[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, shiny);
    arcs.drawArcs(&followers, 1, Vec3(0, 0, 0), Mat4());
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    // Unlike the disc, the arcs leave depth writes off, so a caller has to switch them on again.
    EXPECT_EQ(depthWrites, GL_FALSE);
    GLfloat specular[4] = {};
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    EXPECT_EQ(specular[0], 0.0f);
    // No separate update was called, so drawArcs itself looks for followers in reach and charges
    // them.
    EXPECT_EQ(followers.charge()[0], 1);
    // With the depth mask off, glClear would not clear the depth buffer either.
    glDepthMask(GL_TRUE);
    glDeleteLists(FlareQuadList, 1);
    FlareQuadList = 0;
}

} // namespace
