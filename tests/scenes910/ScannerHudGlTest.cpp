// The scanner display drawn on a real 640 x 480 context: the uploaded textures, the lenses'
// stencil masks and interiors where the unfolding puts them, the ring spin, and the state the
// two lens operations leave.
#include "effects/ScannerHud.h"

#include "tests/golden/FrameMatch.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kW = kWidth;
constexpr float kH = kHeight;

// Each test gets its own context and its own display, so the unfolding starts from nothing in each
// one. Tests drive hud_ through drawLenses, where one call is one animation step, then read
// pixels, stencil values or GL state back.
class ScannerHudGl : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = new GlTestContext(kWidth, kHeight);
        ASSERT_TRUE(context_->ok()) << context_->error();
        glClearColor(0, 0, 0, 0);
        glClearStencil(0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_TEXTURE_2D);
        // This comes last because hud_ is constructed with the fixture, before any context exists.
        // The texture uploads need the context made above, and if that fails the ASSERT returns
        // before reaching them.
        hud_.prepare();
    }
    void TearDown() override {
        delete context_;
        context_ = nullptr;
    }

    // A new frame, as scene 9 starts one: cleared buffers, the stencil test off.
    void clear() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // maskLastLens leaves the test on with GL_EQUAL 1. Over a freshly zeroed stencil that
        // would reject whatever is drawn next, so it has to go off before the next frame.
        glDisable(GL_STENCIL_TEST);
    }

    // A lens centre on the screen, x to the right and y down from the top-left corner.
    struct Spot {
        double x, y;
    };
    Spot lensCentre(int point) const {
        const Vec3& p = hud_.point(point);
        // At 640 x 480 the display's centre is (408.75, 225), and hud_ keeps its points as offsets
        // from there. P3 ends at (-185.6, 120), which puts that lens at about (223, 345).
        return {kW / 1.5657493 + p.x, kH / 2.1333334 + p.y};
    }
    static int stencilAt(const Spot& s, double dx = 0.0, double dy = 0.0) {
        GLubyte value = 0;
        // GL counts rows from the bottom while a Spot counts from the top, hence the flip: y = 225
        // reads row 254. The masks are judged by the lowest stencil bit alone.
        glReadPixels(static_cast<int>(s.x + dx), kHeight - 1 - static_cast<int>(s.y + dy), 1, 1,
                     GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
        return value & 1;
    }
    static std::array<uint8_t, 3> colourAt(const RgbImage& image, const Spot& s) {
        return image.at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }

    GlTestContext* context_ = nullptr;
    ScannerHud hud_;
};

// Each arc texture is the piece of its painted picture that holds its cover rectangles with a
// margin (or the whole side where the rectangles repeat past the edge), texel for texel.
TEST_F(ScannerHudGl, PrepareUploadsThePiecesOfThePaintedTexturesAroundTheirCovers) {
    int piecesTexels = 0;
    for (int segment = 0; segment < ScannerHud::kSegments; ++segment) {
        SCOPED_TRACE(testing::Message() << "segment " << segment);
        ASSERT_NE(hud_.arcTexture(segment), 0u);
        glBindTexture(GL_TEXTURE_2D, hud_.arcTexture(segment));
        const ScannerHud::TexelRect piece = hud_.arcPiece(segment);
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        ASSERT_EQ(width, piece.x1 - piece.x0);
        ASSERT_EQ(height, piece.y1 - piece.y0);
        piecesTexels += width * height;
        std::vector<uint8_t> uploaded(static_cast<std::size_t>(width) * height * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
        std::vector<uint8_t> painted;
        ScannerHud::paintArc(segment, painted);
        int mismatched = 0;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const uint8_t* p = &painted[(static_cast<std::size_t>(row + piece.y0) * 512 +
                                             static_cast<std::size_t>(column + piece.x0)) *
                                            4];
                const uint8_t* u = &uploaded[(static_cast<std::size_t>(row) * width + column) * 4];
                mismatched += std::equal(p, p + 4, u) ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatched, 0);
        for (const ScannerHud::TexelRect& r : ScannerHud::coverRects(painted, 512, 8)) {
            const bool wholeColumns = piece.x0 == 0 && piece.x1 == 512;
            const bool wholeRows = piece.y0 == 0 && piece.y1 == 512;
            EXPECT_TRUE(wholeColumns || (r.x0 - 2 >= piece.x0 && r.x1 + 2 <= piece.x1));
            EXPECT_TRUE(wholeRows || (r.y0 - 2 >= piece.y0 && r.y1 + 2 <= piece.y1));
        }
    }
    EXPECT_LT(piecesTexels, ScannerHud::kSegments * 512 * 512 / 3)
        << "the pieces are a fraction of the whole pictures";
    ASSERT_NE(hud_.discTexture(), 0u);
    glBindTexture(GL_TEXTURE_2D, hud_.discTexture());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 256);
}

TEST_F(ScannerHudGl, UnfoldedLensesMaskTheirInteriors) {
    // The unfolding takes 15 + 14 + 17 + 11 calls at this size; a few more change nothing.
    for (int call = 0; call < 60; ++call) {
        clear();
        hud_.drawLenses(kW, kH, 1.0f);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const RgbImage image = readPixelsRgb(0, 0, kWidth, kHeight);
    keepTestPicture("scanner_lenses.png", image);

    struct Lens {
        int point;
        double maskRadius; // pixels: the mask scale times half the 320-pixel quad
        bool masked;
    };
    const double half = kW / 2.0 / 2.0;
    const Lens lenses[] = {
        {0, 0.264 * half, true},
        {3, (hud_.scaleB().x - 0.011) * half, true},
        {5, (hud_.scaleA().x - 0.011) * half, true},
        {7, (hud_.scaleC().x - 0.011) * half, false},
    };
    for (const Lens& lens : lenses) {
        SCOPED_TRACE("lens at P" + std::to_string(lens.point));
        const Spot c = lensCentre(lens.point);
        const int inside = lens.masked ? 1 : 0;
        EXPECT_EQ(stencilAt(c), inside);
        EXPECT_EQ(stencilAt(c, 0.85 * lens.maskRadius, 0.0), inside);
        EXPECT_EQ(stencilAt(c, 0.0, -0.85 * lens.maskRadius), inside);
        EXPECT_EQ(stencilAt(c, -1.15 * lens.maskRadius, 0.0), 0);
        EXPECT_EQ(stencilAt(c, 0.0, 1.15 * lens.maskRadius), 0);
        const auto p = colourAt(image, c);
        if (lens.masked) {
            EXPECT_EQ(p[0], 101);
            EXPECT_EQ(p[1], 68);
            EXPECT_EQ(p[2], 9);
        } else {
            EXPECT_NE(p[0], 101) << "lens 3 is filled by its own mask";
        }
    }

    // Lens 3 takes its turn once the stencil is cleared.
    glClear(GL_STENCIL_BUFFER_BIT);
    hud_.maskLastLens(kW, kH);
    EXPECT_EQ(stencilAt(lensCentre(7)), 1);
    EXPECT_EQ(stencilAt(lensCentre(0)), 0);
    const RgbImage after = readPixelsRgb(0, 0, kWidth, kHeight);
    const auto p = colourAt(after, lensCentre(7));
    EXPECT_EQ(p[0], 101);
    EXPECT_EQ(p[1], 68);
    EXPECT_EQ(p[2], 9);

    GLint func = 0, ref = 0, pass = 0;
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &pass);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(func, GL_EQUAL);
    EXPECT_EQ(ref, 1);
    EXPECT_EQ(pass, GL_KEEP);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    GLint projectionDepth = 0, modelviewDepth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    EXPECT_EQ(projectionDepth, 1);
    EXPECT_EQ(modelviewDepth, 1);
}

// The arcs drawn as their cover triangles interpolate the quad's texture coordinates over
// other triangles, which may round a filter weight the other way: the golden-frame tolerance.
TEST_F(ScannerHudGl, TightDrawingGivesThePictureOfWholeQuads) {
    ScannerHud whole;
    whole.prepare();
    whole.setScissor(false);
    for (int call = 1; call <= 60; ++call) {
        clear();
        hud_.drawLenses(kW, kH, 1.0f);
        if (call % 20 != 0) {
            whole.drawLenses(kW, kH, 1.0f);
            continue;
        }
        SCOPED_TRACE("call " + std::to_string(call));
        const RgbImage tight = readPixelsRgb(0, 0, kWidth, kHeight);
        std::vector<uint8_t> scissoredStencil(kWidth * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                     scissoredStencil.data());
        clear();
        whole.drawLenses(kW, kH, 1.0f);
        const RgbImage plain = readPixelsRgb(0, 0, kWidth, kHeight);
        std::vector<uint8_t> plainStencil(kWidth * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                     plainStencil.data());
        const FrameMatch match = matchFrames(tight.pixels, plain.pixels, kGoldenTolerance);
        EXPECT_TRUE(keepsGoldenRule(match))
            << "share " << match.shareWithin << ", largest " << match.largestDifference;
        EXPECT_TRUE(scissoredStencil == plainStencil);
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_FLOAT_EQ(whole.ringAngle(1), hud_.ringAngle(1));
    }
}

// Every pixel the stencil masks let through lies in the rectangle given for those lenses, while
// the display unfolds and once it is open.
TEST_F(ScannerHudGl, MaskBoundsHoldEveryMaskedPixel) {
    // Counts the masked pixels outside the rectangle as the result and those inside it through the
    // reference. Rows come from glReadPixels, so r.y is measured from the bottom edge. The far
    // edges are exclusive: x = r.x + r.width is already outside.
    auto outside = [](const ScannerHud::WindowRect& r, long& inside) {
        std::vector<uint8_t> stencil(kWidth * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
        long out = 0;
        inside = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if ((stencil[y * kWidth + x] & 1) == 0) {
                    continue;
                }
                const bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                out += in ? 0 : 1;
                inside += in ? 1 : 0;
            }
        }
        return out;
    };
    for (int call = 1; call <= 60; ++call) {
        clear();
        hud_.drawLenses(kW, kH, 1.0f);
        // These calls fall in the first phase, at the start of the second, within the third and
        // after the end.
        if (call != 1 && call != 16 && call != 35 && call != 60) {
            continue;
        }
        SCOPED_TRACE("call " + std::to_string(call));
        long inside = 0;
        EXPECT_EQ(outside(hud_.maskBounds(0, 2, kW, kH), inside), 0);
        // Guards against passing with an empty mask. The centre lens alone covers about 5600
        // pixels, even on the first call.
        EXPECT_GT(inside, 4000);
        glClear(GL_STENCIL_BUFFER_BIT);
        hud_.maskLastLens(kW, kH);
        EXPECT_EQ(outside(hud_.maskBounds(3, kW, kH), inside), 0);
        if (call == 60) {
            // The rectangle is tight: the disc of radius 51 fills most of it.
            const ScannerHud::WindowRect r = hud_.maskBounds(3, kW, kH);
            // A disc fills pi / 4, about 0.785, of its bounding square, so 0.7 lets the rectangle
            // exceed the disc by roughly three pixels on each side.
            EXPECT_GT(inside, 0.7 * r.width * r.height);
        }
    }
}

TEST_F(ScannerHudGl, RingsSpinByOneDegreeAndNineWhileTheirLensGrows) {
    for (int call = 0; call < 60; ++call) {
        hud_.drawLenses(kW, kH, 1.0f);
    }
    // Lens 1 (scale B) grows for 17 calls, lens 2 (scale A) for 14, lens 3 (scale C) for 11.
    EXPECT_FLOAT_EQ(hud_.ringAngle(0), 60.0f);
    // One degree for each of the 60 calls plus 8 more while growing: 60 + 136 = 196 for ring 1,
    // 172 for ring 2 and 148 for ring 3. The centre ring has no growth phase.
    EXPECT_FLOAT_EQ(hud_.ringAngle(1), 60.0f + 17 * 8.0f);
    EXPECT_FLOAT_EQ(hud_.ringAngle(2), 60.0f + 14 * 8.0f);
    EXPECT_FLOAT_EQ(hud_.ringAngle(3), 60.0f + 11 * 8.0f);

    ScannerHud idle;
    idle.prepare();
    for (int call = 0; call < 5; ++call) {
        // With the display inactive the rings still turn one degree a call, but no unfolding step
        // is taken, so P1 stays at the centre.
        idle.drawLenses(kW, kH, 0.0f);
    }
    for (int lens = 0; lens < ScannerHud::kLenses; ++lens) {
        EXPECT_FLOAT_EQ(idle.ringAngle(lens), 5.0f);
    }
    EXPECT_EQ(idle.point(1).x, 0.0f);
}

} // namespace
