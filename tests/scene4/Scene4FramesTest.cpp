// Frames of scene 4 at 640 x 480, checked by their properties: rendered by the capture tool
// (scene replay, 31 frames a second), black rows outside the letter-box band and the
// background picture over much of the band at 75 s; drawn in this process the program's own
// way (renderer module, graphics set-up, all load steps) from the scene's start, the blob
// opaque where its triangles land on the screen and the texture environment handed back.
#include "demo/scenes/Scene4.h"
#include "tests/support/CapturedFrames.h"
#include "tests/support/OffscreenShow.h"
#include "tests/support/PackPicture.h"
#include "effects/Metaballs.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Compares rendered frames with pictures computed on the CPU. One test takes its frame from the
// capture tool; the fixture plays the scene once in this process, keeps the frame at 75 s and
// leaves the GL context and the blob as that frame left them. Its tests only read this shared
// state: drawing another frame would separate the blob from the stored picture. Background pixels
// are predicted by stretching a picture over the band, blob pixels by projecting its triangles.
constexpr int kWidth = kFrameWidth;
constexpr int kHeight = kFrameHeight;
constexpr int kBandHeight = kBandEnd - kBandTop;
constexpr double kFrameStep = 1.0 / 31.0;

// The picture at texture coordinates (s, t) as GL_LINEAR with GL_REPEAT samples it.
std::array<double, 3> Sample(const TopDownImage& image, double s, double t) {
    // Texel centres lie at half coordinates. With a width of 256, s = 0 gives x = -0.5: half of
    // texel 255, wrapped round, and half of texel 0. floor() matters here, as a plain cast would
    // turn -0.5 into 0.
    const double x = s * image.width - 0.5;
    const double y = t * image.height - 0.5;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    std::array<double, 3> sum = {0.0, 0.0, 0.0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            // The remainder of a negative number is negative in C++, so the width is added before
            // the second remainder: -1 becomes 255 for a width of 256.
            const int px = ((x0 + dx) % image.width + image.width) % image.width;
            const int py = ((y0 + dy) % image.height + image.height) % image.height;
            const double w = (dx ? fx : 1.0 - fx) * (dy ? fy : 1.0 - fy);
            for (int c = 0; c < 3; ++c) {
                sum[c] += w * image.at(px, py)[c];
            }
        }
    }
    return sum;
}

int LargestDifference(const std::array<int, 3>& pixel, const std::array<double, 3>& expected) {
    int d = 0;
    for (int c = 0; c < 3; ++c) {
        // The worst channel decides, so a pixel right in two channels and wrong in the third does
        // not match. Rounding lets a difference of 24.4 pass a limit of 24.
        d = std::max(d, static_cast<int>(std::lround(std::fabs(pixel[c] - expected[c]))));
    }
    return d;
}

class Scene4Frames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The fixture owns the released session until TearDownTestSuite() deletes it. On failure
        // error_ holds the reason and SetUp() reports it, which also keeps the test bodies from
        // using the null at75_.
        session_ = StartOffscreenShow(kWidth, kHeight, error_).release();
        blobPicture_ = new TopDownImage();
        backgroundPicture_ = new TopDownImage();
        if (session_ == nullptr) {
            return;
        }
        loadPackPicture("data.zpk", 26, *blobPicture_);
        loadPackPicture("data.zpk", 28, *backgroundPicture_);
        // The scene played from its start to 75 s.
        for (double t = 71.0; t < 75.0 - kFrameStep / 2; t += kFrameStep) {
            // 124 frames, the last at 74.968 s. Stopping half a step early keeps rounding in the
            // repeated additions from drawing a frame at about 75 s here, just before the exact
            // one below.
            session_->drawFrame(t);
            session_->present();
        }
        at75_ = new Frame();
        session_->drawFrame(75.0);
        at75_->width = kWidth;
        at75_->height = kHeight;
        // Read before present(), because OpenGL does not define the back buffer's content after a
        // swap.
        session_->readFrame(at75_->rgb);
        session_->present();
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
        delete blobPicture_;
        delete backgroundPicture_;
        delete at75_;
        blobPicture_ = backgroundPicture_ = nullptr;
        at75_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(session_, nullptr) << error_;
        // Catches a picture that failed to load: Sample() takes remainders by its width and
        // height.
        ASSERT_GT(blobPicture_->width, 0);
        ASSERT_GT(backgroundPicture_->width, 0);
    }

    static CaptureSession* session_;
    static TopDownImage* blobPicture_;
    static TopDownImage* backgroundPicture_;
    static Frame* at75_; // the frame at 75 s
    static std::string error_;
};

CaptureSession* Scene4Frames::session_ = nullptr;
TopDownImage* Scene4Frames::blobPicture_ = nullptr;
TopDownImage* Scene4Frames::backgroundPicture_ = nullptr;
Frame* Scene4Frames::at75_ = nullptr;
std::string Scene4Frames::error_;

// Share of the band's pixels that show the background picture (stretched over the band, its
// first row at the band's top) within 24 per channel.
double BackgroundShare(const Frame& frame, const TopDownImage& picture) {
    int matching = 0;
    for (int row = kBandTop; row < kBandEnd; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            // Samples are taken at pixel centres, so the first column of 640 has s = 0.5 / 640.
            // Row kBandTop maps to the picture's first row, and kBandEnd is already outside the
            // band.
            const double s = (x + 0.5) / kWidth;
            const double t = (row - kBandTop + 0.5) / kBandHeight;
            matching += LargestDifference(frame.at(x, row), Sample(picture, s, t)) <= 24 ? 1 : 0;
        }
    }
    return static_cast<double>(matching) / (kWidth * kBandHeight);
}

TEST(Scene4Capture, BlackOutsideTheBandAndTheBackgroundOverMuchOfItAt75) {
    TopDownImage background;
    ASSERT_TRUE(loadPackPicture(std::string(VELORIN_BIN_DIR) + "/data.zpk", 28, background));
    auto frames = CaptureFrames({75.0}, {"--replay", "scene"});
    ASSERT_EQ(frames.size(), 1u);
    // Frames are keyed by time in milliseconds, so 75.0 s is 75000. The width is checked before
    // any pixel is read.
    const Frame& frame = frames[75000];
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_EQ(LitOutsideTheBand(frame), 0);
    EXPECT_GE(BackgroundShare(frame, background), 0.5);
}

// Where the blob's triangles land: per pixel the texture coordinates of the nearest one.
struct BlobCover {
    // 1e9 marks a pixel that no triangle reached. Real depths are around 0.7, so covered() can use
    // any limit far between the two.
    std::vector<float> depth = std::vector<float>(kWidth * kHeight, 1e9f);
    std::vector<float> s = std::vector<float>(kWidth * kHeight, 0.0f);
    std::vector<float> t = std::vector<float>(kWidth * kHeight, 0.0f);
    bool covered(int x, int row) const { return depth[row * kWidth + x] < 1e8f; }
};

BlobCover ProjectBlob(const Metaballs& blob, float stretch) {
    BlobCover cover;
    // The cotangent of half the 45-degree field of view, 2.414.
    const double f = 1.0 / std::tan(22.5 * 3.14159265358979 / 180.0);
    for (int v = 0; v + 2 < blob.vertexCount(); v += 3) {
        double sx[3], sy[3], depth[3], ts[3], tt[3];
        for (int k = 0; k < 3; ++k) {
            const Vector3 p = blob.vertexPosition(v + k);
            const Vector3 n = blob.vertexNormal(v + k);
            const double ex = -0.15 + 0.1 * p.x;
            // The stretch acts on height alone: 0 gives 0.1, the same scale as x and z, and 0.5
            // gives 0.4, four times as tall.
            const double ey = 0.1 * (6.0 * stretch + 1.0) * p.y;
            const double ez = -0.7 + 0.1 * p.z;
            // The blob's origin has ex = -0.15 and ez = -0.7, which lands at x = 195.5 in a frame
            // 640 wide, left of the middle.
            sx[k] = (f / 1.33 * ex / -ez + 1.0) / 2.0 * kWidth;
            // GL counts rows from the bottom and the frame from the top, hence the subtraction.
            // Using kBandTop as the margin below the band relies on the margins above and below
            // being equal.
            sy[k] = kHeight - (kBandTop + (f * ey / -ez + 1.0) / 2.0 * kBandHeight);
            depth[k] = -ez;
            // The normal picks the texel: components from -1 to 1 map to 0 to 1, so a normal
            // facing the viewer hits the picture's centre. The stretch does not alter the normal.
            ts[k] = n.x * 0.5 + 0.5;
            tt[k] = n.y * 0.5 + 0.5;
        }
        // Twice the signed area. Its sign cancels in the weights below, so triangles of either
        // winding are filled; one seen edge-on is skipped, as it would divide by almost zero.
        const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-9) {
            continue;
        }
        // The box is clamped to the frame. A triangle wholly off the screen ends up with an empty
        // range and writes nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(sx, sx + 3))));
        const int x1 =
            std::min(kWidth - 1, static_cast<int>(std::ceil(*std::max_element(sx, sx + 3))));
        const int y0 = std::max(0, static_cast<int>(std::floor(*std::min_element(sy, sy + 3))));
        const int y1 =
            std::min(kHeight - 1, static_cast<int>(std::ceil(*std::max_element(sy, sy + 3))));
        for (int row = y0; row <= y1; ++row) {
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5, py = row + 0.5;
                const double w1 =
                    ((px - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (py - sy[0])) / area;
                const double w2 =
                    ((sx[1] - sx[0]) * (py - sy[0]) - (px - sx[0]) * (sy[1] - sy[0])) / area;
                const double w0 = 1.0 - w1 - w2;
                if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0) {
                    continue;
                }
                // Weights are linear on the screen, whereas GL corrects texture coordinates for
                // perspective. The two agree closely when a triangle's corners have nearly the
                // same depth.
                const double d = w0 * depth[0] + w1 * depth[1] + w2 * depth[2];
                const int i = row * kWidth + x;
                // Keeps the nearest surface whatever the order of the triangles, as a depth test
                // would.
                if (d < cover.depth[i]) {
                    cover.depth[i] = static_cast<float>(d);
                    cover.s[i] = static_cast<float>(w0 * ts[0] + w1 * ts[1] + w2 * ts[2]);
                    cover.t[i] = static_cast<float>(w0 * tt[0] + w1 * tt[1] + w2 * tt[2]);
                }
            }
        }
    }
    return cover;
}

TEST_F(Scene4Frames, InProcessFrameIsBlackOutsideTheBandAndShowsTheBackground) {
    EXPECT_EQ(LitOutsideTheBand(*at75_), 0);
    EXPECT_GE(BackgroundShare(*at75_, *backgroundPicture_), 0.5);
}

TEST_F(Scene4Frames, HandsTheModulatingTextureEnvironmentBack) {
    // Starts at 0, which is not GL_MODULATE, so a query that writes nothing fails the test.
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
}

TEST_F(Scene4Frames, BlobIsOpaqueWhereItsTrianglesLandAt75) {
    // The blob and the stretch are read after the fixture's last drawn frame, so they belong to
    // the picture in at75_.
    const BlobCover cover = ProjectBlob(Scene4Blob(), Scene4LastJoltStretch());
    int inside = 0;
    int showsTheBlobPicture = 0;
    for (int row = kBandTop + 1; row < kBandTop + kBandHeight - 1; ++row) {
        for (int x = 1; x < kWidth - 1; ++x) {
            bool interior = true;
            for (int dy = -1; dy <= 1 && interior; ++dy) {
                for (int dx = -1; dx <= 1 && interior; ++dx) {
                    // Only pixels whose eight neighbours are covered too are judged, because GL
                    // may decide differently along the outline. Starting one pixel inside the band
                    // and the frame keeps these lookups in range.
                    interior = cover.covered(x + dx, row + dy);
                }
            }
            if (!interior) {
                continue;
            }
            ++inside;
            const int i = row * kWidth + x;
            // A see-through blob would mix in the background and miss its own picture's colour, so
            // a match here also shows that it is opaque.
            showsTheBlobPicture +=
                LargestDifference(at75_->at(x, row),
                                  Sample(*blobPicture_, cover.s[i], cover.t[i])) <= 24
                    ? 1
                    : 0;
        }
    }
    // Must hold before the division below, and keeps a handful of pixels from deciding the share.
    ASSERT_GE(inside, 2000) << "the blob covers a good part of the band";
    EXPECT_GE(static_cast<double>(showsTheBlobPicture) / inside, 0.9)
        << showsTheBlobPicture << " of " << inside << " pixels show the blob's picture";
}

} // namespace
