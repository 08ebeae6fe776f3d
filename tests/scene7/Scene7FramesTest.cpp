// Frames of scene 7 at 640 x 480 drawn the program's own way (renderer module, graphics
// set-up, all load steps): by the capture tool, replaying the scene from its start, and in
// this process through the capture session, replaying with steps that leap over camera frames.
#include "demo/scenes/Scene7.h"
#include "demo/scenes/SharedObjects.h"
#include "tests/support/GlPixels.h"
#include "tests/support/CapturedFrames.h"
#include "tests/support/OffscreenShow.h"
#include "effects/CameraPath.h"
#include "effects/GrowingTube.h"
#include "tools/capture/CaptureSession.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

double blackShareOfTheBand(const Frame& frame) {
    int black = 0;
    for (int row = kBandTop; row < kBandEnd; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            const std::array<int, 3> p = frame.at(x, row);
            black += p[0] + p[1] + p[2] <= 6 ? 1 : 0;
        }
    }
    return static_cast<double>(black) / (kWidth * (kBandEnd - kBandTop));
}

TEST(Scene7Frames, TheHallFillsTheBandAndTheRowsOutsideItStayBlack) {
    std::map<int, Frame> frames = CaptureFrames({120.0, 140.0});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(LitOutsideTheBand(frames[120000]), 0);
    EXPECT_EQ(LitOutsideTheBand(frames[140000]), 0);
    // Inside the hall every direction meets a wall.
    EXPECT_LT(blackShareOfTheBand(frames[120000]), 0.01);
    EXPECT_LT(blackShareOfTheBand(frames[140000]), 0.01);
}

// The session in this process: scene 7 replayed from its start in steps of 0.15 s (4.65
// camera frames), so that the frames around camera frame 347 are never drawn.
class Scene7Replay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        session_ = StartOffscreenShow(kWidth, kHeight, error_).release();
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(session_, nullptr) << error_; }

    // Draws the frames of the replay up to seconds; the last one stays in the back buffer.
    static void playTo(double seconds) {
        for (; next_ <= seconds + 1e-9; next_ += kStep) {
            session_->drawFrame(next_);
            framesSeen_.insert(SharedCameraPath().frame());
            if (next_ + kStep <= seconds + 1e-9) {
                session_->present();
            }
        }
    }

    // How many sampled tentacle vertices the frame shows: those in view whose projection lands
    // on the depth the frame drew there (so the tentacle's surface is what shows). Vertices of
    // rings still inside the wall are hidden by it.
    static int tentacleSamplesShown() {
        const CameraPath& camera = SharedCameraPath();
        GLdouble modelview[16];
        Mat4 view = camera.view();
        Mat4 back;
        back.setTranslation(-camera.eye());
        view.multiply(back);
        for (int i = 0; i < 16; ++i) {
            modelview[i] = view.m[i];
        }
        GLdouble projection[16];
        GLint viewport[4];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        std::vector<float> depth(static_cast<std::size_t>(kWidth) * kHeight);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        const double n = 0.1;
        const double f = 100.0;
        auto distance = [&](double z) { return 2.0 * n * f / (f + n - (2.0 * z - 1.0) * (f - n)); };
        int inView = 0;
        int onSurface = 0;
        for (int k = 0; k < 8; ++k) {
            const GrowingTube& tentacle = Scene7Tentacle(k);
            for (uint32_t ring = 0; ring + 1 < tentacle.ringCount(); ring += 4) {
                for (uint32_t j = 0; j + 1 < tentacle.ringSize(); j += 2) {
                    const Vec3& p = tentacle.vertex(ring, j).position;
                    GLdouble wx = 0, wy = 0, wz = 0;
                    gluProject(p.x, p.y, p.z, modelview, projection, viewport, &wx, &wy, &wz);
                    const int x = static_cast<int>(wx);
                    const int y = static_cast<int>(wy);
                    if (x < viewport[0] || y < viewport[1] || x >= viewport[0] + viewport[2] ||
                        y >= viewport[1] + viewport[3] || wz <= 0.0 || wz >= 1.0) {
                        continue;
                    }
                    ++inView;
                    const double drawn = distance(depth[static_cast<std::size_t>(y) * kWidth + x]);
                    onSurface += std::fabs(drawn - distance(wz)) < 0.15 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(inView, 100) << "the tentacles' wall is in view";
        return onSurface;
    }

    // The share of the band's pixels in the orange of the later wall picture's glowing cracks.
    static double orangeShareOfTheBand() {
        std::vector<uint8_t> rgb;
        session_->readFrame(rgb);
        int orange = 0;
        for (int row = kBandTop; row < kBandEnd; ++row) {
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &rgb[(static_cast<std::size_t>(row) * kWidth + x) * 3];
                orange += p[0] > 170 && p[1] > 80 && p[1] < 200 && p[2] < 90 ? 1 : 0;
            }
        }
        return static_cast<double>(orange) / (kWidth * (kBandEnd - kBandTop));
    }

    static void save(const std::string& name) {
        std::vector<uint8_t> rgb;
        session_->readFrame(rgb);
        keepTestPicture(name, kWidth, kHeight, rgb.data(), false);
    }

    static constexpr double kStep = 0.15;
    static CaptureSession* session_;
    static std::string error_;
    static double next_;
    static std::set<uint32_t> framesSeen_;
};

CaptureSession* Scene7Replay::session_ = nullptr;
std::string Scene7Replay::error_;
double Scene7Replay::next_ = 113.7;
std::set<uint32_t> Scene7Replay::framesSeen_;

TEST_F(Scene7Replay, BeforeFrame347NoTentacleHasLeftTheWall) {
    playTo(124.5);
    save("scene7_124_5.png");
    EXPECT_FALSE(Scene7Growing());
    EXPECT_EQ(tentacleSamplesShown(), 0);
    session_->present();
}

TEST_F(Scene7Replay, WallsChangeTheirPictureFromFrame540) {
    playTo(130.8); // camera frame 533
    const double before = orangeShareOfTheBand();
    session_->present();
    playTo(131.7); // camera frame 558
    save("scene7_131_7.png");
    const double after = orangeShareOfTheBand();
    session_->present();
    EXPECT_LT(before, 0.002);
    EXPECT_GT(after, 0.006);
}

TEST_F(Scene7Replay, TentaclesGrowAlthoughFrame347WasNeverDrawn) {
    playTo(136.0);
    save("scene7_136.png");
    EXPECT_EQ(framesSeen_.count(347), 0u);
    EXPECT_TRUE(Scene7Growing());
    EXPECT_GT(Scene7Tentacle(0).ringParam(199), 0.3f);
    EXPECT_GT(tentacleSamplesShown(), 50);
    session_->present();
}

} // namespace
