// Frames of scene 8 at 640 x 480, drawn the program's own way (renderer module, graphics
// set-up, all load steps) on the offscreen context, checked by their properties: the panning
// background, the sphere at the eye's projection, the pan's stop, and the sphere's mirror
// image of a six-colour cube map.
#include "demo/scenes/Scene8Motion.h"
#include "demo/scenes/SharedObjects.h"
#include "tests/support/GlPixels.h"
#include "tests/support/OffscreenShow.h"
#include "tests/support/PackPicture.h"
#include "toolkit/GraphicsSetup.h"
#include "effects/CgReflection.h"
#include "tools/capture/CaptureSession.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

int difference(const uint8_t* a, const uint8_t* b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) {
        d += std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c]));
    }
    return d;
}

class Scene8Frames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        session_ = StartOffscreenShow(kWidth, kHeight, error_).release();
        background_ = new TopDownImage(packPicture(7));
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
        delete background_;
        background_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(session_, nullptr) << error_;
        ASSERT_GT(background_->width, 0);
    }

    // A picture of data2.zpk as decoded, rows top to bottom.
    static TopDownImage packPicture(uint16_t entry) {
        TopDownImage image;
        loadPackPicture("data2.zpk", entry, image);
        return image;
    }

    static TopDownImage frame(double seconds) {
        session_->drawFrame(seconds);
        TopDownImage image;
        image.width = kWidth;
        image.height = kHeight;
        session_->readFrame(image.rgb);
        session_->present();
        return image;
    }

    static void save(const TopDownImage& image, const std::string& name) {
        keepTestPicture(name, image.width, image.height, image.rgb.data(), false);
    }

    // The background strip at scroll s stretched over the screen, upright: screen pixel (x, y)
    // shows picture column (s + 0.2 x / W) w, row y / H h.
    static const uint8_t* expectedBackground(float s, int x, int y) {
        const TopDownImage& p = *background_;
        double u = s + 0.2 * (x + 0.5) / kWidth;
        int px = std::min(p.width - 1, static_cast<int>(u * p.width));
        int py = std::min(p.height - 1, static_cast<int>((y + 0.5) / kHeight * p.height));
        return p.at(px, py);
    }

    // Shares of pixels that differ from the background near (cx, cy) (within 30 px) and far
    // from it (beyond 120 px).
    static void sphereShares(const TopDownImage& f, float s, double cx, double cy,
                             double& nearShare, double& farShare) {
        long nearCount = 0, nearDiffer = 0, farCount = 0, farDiffer = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                bool differs = difference(f.at(x, y), expectedBackground(s, x, y)) > 60;
                if (r <= 30.0) {
                    ++nearCount;
                    nearDiffer += differs ? 1 : 0;
                } else if (r > 120.0) {
                    ++farCount;
                    farDiffer += differs ? 1 : 0;
                }
            }
        }
        nearShare = static_cast<double>(nearDiffer) / nearCount;
        farShare = static_cast<double>(farDiffer) / farCount;
    }

    // Where the origin lands on the screen (top-left origin) for the eye of phase t.
    static void projectedCentre(float t, double& x, double& y) {
        Vec3 eye = scene8Eye(t);
        double aspect = static_cast<double>(kWidth) / kHeight;
        x = (1.0 - eye.x / (aspect * eye.z)) * 0.5 * kWidth;
        y = (1.0 + eye.y / eye.z) * 0.5 * kHeight;
    }

    // Where the ring segments are in a frame: their share of the frame and the width and
    // height of the box around them.
    struct RingCover {
        double share = 0.0;
        int width = 0, height = 0;
    };

    // The frame drawn with the rings and without them, both without the mirror sphere (so
    // nothing hides the rings and its reflection does not change), differ where the rings are.
    static RingCover ringCover(double seconds, const std::string& name) {
        const GLuint empty = glGenLists(1);
        glNewList(empty, GL_COMPILE);
        glEndList();
        GLuint saved[kDisplayListCount];
        std::copy_n(DisplayListTable, kDisplayListCount, saved);
        DisplayListTable[0] = empty;
        TopDownImage withRings = frame(seconds);
        std::fill_n(DisplayListTable + 1, kDisplayListCount - 1, empty);
        TopDownImage without = frame(seconds);
        std::copy_n(saved, kDisplayListCount, DisplayListTable);
        glDeleteLists(empty, 1);
        save(withRings, name);
        long covered = 0;
        int left = kWidth, right = -1, top = kHeight, bottom = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (difference(withRings.at(x, y), without.at(x, y)) > 30) {
                    ++covered;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        RingCover cover;
        cover.share = static_cast<double>(covered) / (kWidth * kHeight);
        cover.width = right - left + 1;
        cover.height = bottom - top + 1;
        return cover;
    }

    static CaptureSession* session_;
    static TopDownImage* background_;
    static std::string error_;
};

CaptureSession* Scene8Frames::session_ = nullptr;
TopDownImage* Scene8Frames::background_ = nullptr;
std::string Scene8Frames::error_;

TEST_F(Scene8Frames, SphereSitsAtTheCentreOnTheFirstFrame) {
    TopDownImage f = frame(143.0);
    save(f, "scene8_143.png");
    double nearShare = 0, farShare = 0;
    sphereShares(f, 0.0f, 320.0, 240.0, nearShare, farShare);
    EXPECT_GT(nearShare, 0.75);
    EXPECT_LT(farShare, 0.05);
}

TEST_F(Scene8Frames, SphereFollowsTheEyeAndBackgroundPansAt158) {
    const float t = (158.0f - 143.0f) * 0.024f;
    TopDownImage f = frame(158.0);
    save(f, "scene8_158.png");
    double cx = 0, cy = 0;
    projectedCentre(t, cx, cy);
    ASSERT_GT(std::hypot(cx - 320.0, cy - 240.0), 50.0) << "the eye has moved off the axis";
    double nearShare = 0, farShare = 0;
    sphereShares(f, scene8Scroll(t), cx, cy, nearShare, farShare);
    EXPECT_GT(nearShare, 0.75) << cx << ", " << cy;
    EXPECT_LT(farShare, 0.05);
    // At the centre of the screen, where the sphere is not, the background shows.
    sphereShares(f, scene8Scroll(t), 320.0 - (cx - 320.0), 240.0 - (cy - 240.0), nearShare,
                 farShare);
    EXPECT_LT(nearShare, 0.2);

    // Rows away from the middle band show the strip of the picture, stretched and upright.
    double sum = 0;
    long count = 0;
    for (int y = 0; y < kHeight; ++y) {
        if (y >= 80 && y < 320) {
            continue;
        }
        for (int x = 0; x < kWidth; ++x) {
            sum += difference(f.at(x, y), expectedBackground(scene8Scroll(t), x, y));
            ++count;
        }
    }
    EXPECT_LT(sum / count / 3.0, 8.0);
}

TEST_F(Scene8Frames, PanHasStoppedNearTheEnd) {
    TopDownImage a = frame(176.5);
    TopDownImage b = frame(177.5);
    save(a, "scene8_176_5.png");
    long differing = 0;
    for (int y = 408; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += difference(a.at(x, y), b.at(x, y)) > 3 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    double sum = 0;
    for (int x = 0; x < kWidth; ++x) {
        sum += difference(a.at(x, 450), expectedBackground(0.8f, x, 450));
    }
    EXPECT_LT(sum / kWidth / 3.0, 8.0) << "the strip stays at s = 0.8";
}

// The segments are thin arcs in the yz plane. On the first frames the eye looks along the
// plane, so they stand upright around the sphere, narrow and small; later, scaled up to 3.3
// times along x and seen close, they still leave most of the frame to the background.
TEST_F(Scene8Frames, RingSegmentsAreThinArcsSeenEdgeOnAtFirst) {
    const RingCover first = ringCover(143.2, "scene8_rings_143_2.png");
    RecordProperty("ring_share_143_2", std::to_string(first.share));
    RecordProperty("ring_box_143_2",
                   std::to_string(first.width) + " x " + std::to_string(first.height));
    EXPECT_GT(first.share, 0.002) << "the rings are drawn";
    EXPECT_LT(first.share, 0.10);
    EXPECT_GT(first.height, 100) << "the outer ring reaches well beyond the sphere";
    EXPECT_LT(first.width * 2, first.height) << first.width << " x " << first.height;

    const RingCover later = ringCover(150.0, "scene8_rings_150.png");
    RecordProperty("ring_share_150", std::to_string(later.share));
    EXPECT_GT(later.share, 0.01);
    EXPECT_LT(later.share, 0.5);
}

// Six plain faces at distance 10 around the origin.
const float kFaceColours[6][3] = {
    {1, 0, 0}, // +X red
    {0, 1, 0}, // -X green
    {0, 0, 1}, // +Y blue
    {1, 1, 0}, // -Y yellow
    {1, 0, 1}, // +Z magenta
    {0, 1, 1}, // -Z cyan
};

void drawColourCube() {
    const float d = 10.0f;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = 0; sign < 2; ++sign) {
            glColor3fv(kFaceColours[2 * axis + sign]);
            float fixed = sign == 0 ? d : -d;
            const float corners[4][2] = {{-d, -d}, {d, -d}, {d, d}, {-d, d}};
            for (const auto& c : corners) {
                float v[3];
                v[axis] = fixed;
                v[(axis + 1) % 3] = c[0];
                v[(axis + 2) % 3] = c[1];
                glVertex3fv(v);
            }
        }
    }
    glEnd();
    glColor3f(1, 1, 1);
}

TEST_F(Scene8Frames, SphereMirrorsASixColourCubeMap) {
    CgReflection& reflection = SharedReflection();
    ASSERT_TRUE(reflection.programsUsable());
    // A flat normal map makes the sphere a plain mirror.
    const uint8_t flat[3] = {128, 128, 255};
    glBindTexture(GL_TEXTURE_2D, reflection.normalMapTexture());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, flat);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    reflection.renderCubeMap(drawColourCube);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, static_cast<double>(kWidth) / kHeight, 0.1, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -1.2f); // close: the sphere is 0.5 / 1.2 x 240 = 100 px across its radius
    reflectionPhase = 0.0f;
    reflection.draw(false);
    TopDownImage f;
    f.width = kWidth;
    f.height = kHeight;
    std::vector<uint8_t> rows;
    RgbImage read = readPixelsRgb(0, 0, kWidth, kHeight);
    f.rgb.resize(read.pixels.size());
    for (int y = 0; y < kHeight; ++y) {
        std::copy_n(&read.pixels[static_cast<std::size_t>(kHeight - 1 - y) * kWidth * 3],
                    kWidth * 3, &f.rgb[static_cast<std::size_t>(y) * kWidth * 3]);
    }
    save(f, "scene8_cube_colours.png");

    // The view ray bounces straight back at the centre (+Z); towards the rim the normal
    // tilts past 45 degrees and the reflection turns to the side the rim faces.
    const double radius = 0.5 / std::sqrt(1.2 * 1.2 - 0.25) * 240.0;
    struct Probe {
        double dx, dy; // in units of the sphere's screen radius, y up
        int face;
    };
    const Probe probes[] = {{0, 0, 4}, {0.9, 0, 0}, {-0.9, 0, 1}, {0, 0.9, 2}, {0, -0.9, 3}};
    for (const Probe& p : probes) {
        int x = static_cast<int>(320 + p.dx * radius);
        int y = static_cast<int>(240 - p.dy * radius);
        const uint8_t* got = f.at(x, y);
        const float* want = kFaceColours[p.face];
        SCOPED_TRACE("probe at " + std::to_string(x) + ", " + std::to_string(y));
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(got[c],
                        want[c] * 255.0f *
                            (c == 0   ? 0.92f
                             : c == 1 ? 0.96f
                                      : 1.0f),
                        20)
                << "channel " << c;
        }
    }
}

} // namespace
