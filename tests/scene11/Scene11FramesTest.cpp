// Frames of scene 11 at 640 x 480, drawn the program's own way (renderer module, graphics
// set-up, all load steps) on the offscreen context: the letter-box band, the motion between
// two frames, and the three bodies where the scene puts them on its first frame.
#include "demo/scenes/Scene11.h"
#include "platform/win32/Win32Testing.h"
#include "tests/support/GlPixels.h"
#include "tests/support/PackPicture.h"
#include "tools/capture/CaptureSession.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The letter-box band: rows 72 .. 407 counted from the top.
constexpr int kBandTop = 72;
constexpr int kBandBottom = 408;

int brightness(const uint8_t* p) {
    return p[0] + p[1] + p[2];
}

class Scene11Frames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (chdir(VELORIN_BIN_DIR) != 0) {
            error_ = "cannot enter " VELORIN_BIN_DIR;
            return;
        }
        Win32SetProgramDirectory(VELORIN_BIN_DIR);
        Win32SelectBackend(Win32Backend::Offscreen);
        Win32SetVirtualClock(true, 0);
        CaptureSession::playOnlyScenes({11});
        session_ = new CaptureSession();
        if (!session_->startRenderer(kWidth, kHeight, error_) || !session_->loadShow(error_)) {
            delete session_;
            session_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
        CaptureSession::playOnlyScenes({});
    }
    void SetUp() override { ASSERT_NE(session_, nullptr) << error_; }

    static TopDownImage frame(double seconds, std::vector<float>* depth = nullptr) {
        session_->drawFrame(seconds);
        if (depth != nullptr) {
            *depth = depths();
        }
        TopDownImage image;
        image.width = kWidth;
        image.height = kHeight;
        session_->readFrame(image.rgb);
        session_->present();
        keepTestPicture("scene11_" + std::to_string(seconds) + ".png", kWidth, kHeight,
                        image.rgb.data(), false);
        return image;
    }

    // Where a point of the group's unturned space lands on the screen (top-left origin): the
    // (0, 0, -12) translation and the band's 90-degree perspective.
    static void project(const Vec3& p, double& x, double& y) {
        const double bandHeight = kBandBottom - kBandTop;
        const double aspect = kWidth / bandHeight;
        const double depth = 12.0 - p.z;
        x = (1.0 + p.x / (depth * aspect)) * 0.5 * kWidth;
        y = kBandTop + (1.0 - p.y / depth) * 0.5 * bandHeight;
    }

    // The depth buffer of the frame just drawn, rows top to bottom. The sheet behind is drawn
    // without depth testing, so only the creatures leave depths below 1.
    static std::vector<float> depths() {
        std::vector<float> bottomUp(static_cast<size_t>(kWidth) * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, bottomUp.data());
        std::vector<float> rows(bottomUp.size());
        for (int y = 0; y < kHeight; ++y) {
            std::copy_n(&bottomUp[static_cast<size_t>(kHeight - 1 - y) * kWidth], kWidth,
                        &rows[static_cast<size_t>(y) * kWidth]);
        }
        return rows;
    }

    // The share of pixels within radius of (cx, cy) that something was drawn into.
    static double coveredShare(const std::vector<float>& depth, double cx, double cy,
                               double radius) {
        long count = 0;
        long covered = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) {
                    ++count;
                    covered += depth[static_cast<size_t>(y) * kWidth + x] < 1.0f ? 1 : 0;
                }
            }
        }
        return count > 0 ? static_cast<double>(covered) / count : 0.0;
    }

    static CaptureSession* session_;
    static std::string error_;
};

CaptureSession* Scene11Frames::session_ = nullptr;
std::string Scene11Frames::error_;

// The frames are drawn in music-time order: the cloth evolves from frame to frame.
TEST_F(Scene11Frames, BodiesStandOnTheCircleOnTheFirstFrame) {
    std::vector<float> depth;
    frame(213.5, &depth);
    for (int k = 0; k < 3; ++k) {
        double x = 0;
        double y = 0;
        project(scene11CreaturePosition(k), x, y);
        SCOPED_TRACE("creature " + std::to_string(k) + " at " + std::to_string(x) + ", " +
                     std::to_string(y));
        EXPECT_GT(coveredShare(depth, x, y, 20.0), 0.95);
    }
    // Between the three bodies, at the centre of the circle, there is nothing.
    EXPECT_EQ(coveredShare(depth, kWidth / 2.0, kBandTop + (kBandBottom - kBandTop) / 2.0, 12.0),
              0.0);
    // A body turned 120 degrees further round would sit here; nothing does.
    double x = 0;
    double y = 0;
    project(Vec3(0.0f, -6.3f, 0.0f), x, y);
    EXPECT_LT(coveredShare(depth, x, y, 20.0), 0.02);
}

TEST_F(Scene11Frames, PictureFillsTheBandAndMoves) {
    const TopDownImage a = frame(220.0);
    const TopDownImage b = frame(220.5);
    long outsideLit = 0;
    long insideLit = 0;
    long changed = 0;
    for (int y = 0; y < kHeight; ++y) {
        const bool inBand = y >= kBandTop && y < kBandBottom;
        for (int x = 0; x < kWidth; ++x) {
            const int v = brightness(a.at(x, y));
            if (!inBand) {
                outsideLit += v > 0 ? 1 : 0;
            } else {
                insideLit += v > 60 ? 1 : 0;
                changed += std::abs(v - brightness(b.at(x, y))) > 30 ? 1 : 0;
            }
        }
    }
    const double bandPixels = static_cast<double>(kWidth) * (kBandBottom - kBandTop);
    EXPECT_EQ(outsideLit, 0) << "the rows outside the band are black";
    EXPECT_GT(insideLit / bandPixels, 0.4) << "the band is lit";
    EXPECT_GT(changed / bandPixels, 0.1) << "half a second later the picture has moved";
}

} // namespace
