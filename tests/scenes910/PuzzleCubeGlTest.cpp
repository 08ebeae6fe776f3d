// The puzzle cube drawn on a real context: the texture-grouped draw gives the picture of
// the cubelet-by-cubelet order (within the frame tolerance) in every kind of state, shows the six
// pictures, and leaves the client arrays off.
#include "effects/PuzzleCube.h"

#include "demo/scenes/Scene9Script.h"
#include "tests/support/GlArrayLocks.h"
#include "tests/golden/FrameMatch.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>

namespace {

// Six 4 x 4 pictures, each a checker of two colours of its own.
const uint8_t kColours[PuzzleCube::kFaces][2][3] = {
    {{255, 0, 0}, {128, 0, 0}},     {{0, 255, 0}, {0, 128, 0}},     {{0, 0, 255}, {0, 0, 128}},
    {{255, 255, 0}, {128, 128, 0}}, {{255, 0, 255}, {128, 0, 128}}, {{0, 255, 255}, {0, 128, 128}},
};

// Gives each test a context with six small textures and a fixed projection. The base class is set
// up first and torn down last, because the GL calls in between need its context.
class PuzzleCubeGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(fetchArrayLocks());
        glGenTextures(PuzzleCube::kFaces, textures_.data());
        for (int face = 0; face < PuzzleCube::kFaces; ++face) {
            uint8_t texels[4 * 4 * 3];
            for (int i = 0; i < 16; ++i) {
                // Column plus row, modulo 2, picks the shade: texel 4 (column 0, row 1) gets the
                // second colour, texel 5 (column 1, row 1) the first.
                const uint8_t* c = kColours[face][((i % 4) + (i / 4)) % 2];
                texels[i * 3] = c[0];
                texels[i * 3 + 1] = c[1];
                texels[i * 3 + 2] = c[2];
            }
            glBindTexture(GL_TEXTURE_2D, textures_[face]);
            // A row is 4 * 3 = 12 bytes, a multiple of GL's default unpack alignment of 4, so the
            // tightly packed array needs no glPixelStorei.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
            // The default minifying filter reads mipmaps. With just level 0 uploaded the texture
            // would be incomplete and the cube would be drawn untextured.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(90.0, 1.0, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
    }
    void TearDown() override {
        glDeleteTextures(PuzzleCube::kFaces, textures_.data());
        clearArrayLocks();
        GlTest::TearDown();
    }

    // The cube seen from a corner, drawn one way or the other.
    RgbImage picture(const PuzzleCube& cube, bool grouped) {
        // Both drawing orders start from cleared buffers and the same matrix, so a difference
        // between two pictures can come from the draw alone.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        // The last rotation acts on the cube first: it is turned about y, tilted about x, then
        // pushed back, which shows its front, right and top. A resting cube of size 2 has a half
        // diagonal of about 1.73, so its nearest corner stays at least 0.87 before the eye, well
        // past the near plane at 0.1.
        glTranslatef(0.0f, 0.0f, -2.6f);
        glRotatef(28.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(-35.0f, 0.0f, 1.0f, 0.0f);
        if (grouped) {
            cube.draw(textures_);
        } else {
            cube.drawCubeletByCubelet(textures_);
        }
        return readPixelsRgb();
    }

    // Starts as zeros, which glDeleteTextures ignores, so TearDown frees nothing if SetUp stopped
    // before the names were generated.
    std::array<GLuint, PuzzleCube::kFaces> textures_{};
};

// One state to draw: reach takes a freshly built cube there. The name ends up in both the test's
// name and the picture's file name, so it must be unique and hold only letters, digits and
// underscores.
struct StateCase {
    const char* name;
    std::function<void(PuzzleCube&)> reach;
};

// The GL fixture has no parameter of its own; the second base adds GetParam to it.
class PuzzleCubeStates : public PuzzleCubeGl, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PuzzleCubeStates, GroupedDrawIsThePictureOfTheCubeletOrder) {
    PuzzleCube cube(2.0f, 10, 0.03f);
    GetParam().reach(cube);
    // The cube is not updated between the two pictures, so both show the same moment of a move.
    const RgbImage plain = picture(cube, false);
    const RgbImage grouped = picture(cube, true);
    keepTestPicture(std::string("puzzle_") + GetParam().name + ".png", grouped);
    ASSERT_EQ(plain.pixels.size(), grouped.pixels.size());
    // The grouped draw takes the vertices into the cube's space on the CPU, which may round a
    // vertex the other way than the matrix does: the golden-frame tolerance.
    const FrameMatch match = matchFrames(grouped.pixels, plain.pixels, kGoldenTolerance);
    EXPECT_TRUE(keepsGoldenRule(match))
        << "share " << match.shareWithin << ", largest " << match.largestDifference;
    // The corner view shows three sides' pictures.
    std::set<int> seen;
    for (int y = 0; y < grouped.height; y += 2) {
        for (int x = 0; x < grouped.width; x += 2) {
            const auto p = grouped.at(x, y);
            for (int face = 0; face < PuzzleCube::kFaces; ++face) {
                for (const auto& c : kColours[face]) {
                    // Colours of different faces differ by at least 128 in this sum, for example
                    // (128, 0, 0) and (128, 128, 0). With a limit of 30 a pixel can therefore
                    // match one face at most, and strongly blended pixels match none.
                    if (std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]) <
                        30) {
                        seen.insert(face);
                    }
                }
            }
        }
    }
    // A lower bound, since moved layers can bring further pictures into view.
    EXPECT_GE(seen.size(), 3u);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(States, PuzzleCubeStates,
                         ::testing::Values(StateCase{"built", [](PuzzleCube&) {}},
                                           StateCase{"turning",
                                                     [](PuzzleCube& cube) {
                                                         // Eleven steps of 0.04 of a quarter turn leave the
                                                         // layer at 39.6 degrees, away from both rest
                                                         // positions.
                                                         cube.turnLayerY(8, 0.04f, 1);
                                                         for (int i = 0; i < 11; ++i) {
                                                             cube.update();
                                                         }
                                                     }},
                                           StateCase{"swapping",
                                                     [](PuzzleCube& cube) {
                                                         // At this speed the lift takes 12 updates and the
                                                         // slide 25, so after 20 both layers are outside the
                                                         // cube and sliding past each other.
                                                         cube.swapLayersZ(0, 6, 0.02f, -0.02f, 1);
                                                         for (int i = 0; i < 20; ++i) {
                                                             cube.update();
                                                         }
                                                     }},
                                           StateCase{"scrambled",
                                                     [](PuzzleCube& cube) {
                                                         Scene9Script script;
                                                         script.scramble(cube);
                                                     }}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
