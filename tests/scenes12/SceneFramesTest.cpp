// Frames of scenes 1 and 2 at 640 x 480, played forward from the start of the show with a
// virtual wall clock, checked by their properties.
#include "common/SoundInterface.h"
#include "demo/Timeline.h"
#include "demo/scenes/Scene1.h"
#include "demo/scenes/Scene2.h"
#include "demo/scenes/SharedObjects.h"
#include "platform/win32/Win32Testing.h"
#include "resources/DataPack.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"
#include "toolkit/ShowContext.h"
#include "toolkit/effects/ScreenEffects.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBandBottom = 72; // rows 72 .. 407 are the letter-box band
// The first row above the band, so the band has 408 - 72 = 336 rows, with 72 black rows on either
// side of it.
constexpr int kBandTop = 408;
constexpr DWORD kClockStart = 5000;
// The virtual clock moves by this much for each frame drawn, whatever step the show time takes.
// Timers follow the clock and scenes follow the sound position, so a 0.1 s step of the show still
// brings only 16 ms of timer time.
constexpr DWORD kFrameMilliseconds = 16;

// A sound system whose position is the time the test sets.
class FixedTimeSound : public SoundInterface {
public:
    void SetDevice(int) override {}
    bool IsFrequencySupported(uint32_t) override { return true; }
    bool GetDeviceCaps(uint32_t) override { return false; }
    uint32_t GetDeviceCount() override { return 0; }
    bool IsDeviceAvailable(uint32_t) override { return false; }
    const char* GetDeviceName(uint32_t) override { return ""; }
    bool EnumerateDevices() override { return true; }
    void SetFrequency(uint32_t) override {}
    void ShowError() override {}
    bool Init(HWND*, bool) override { return true; }
    bool Shutdown() override { return true; }
    void SetOption(uint32_t) override {}
    bool LoadMusic(const char*) override { return true; }
    bool Play() override { return true; }
    const char* GetName() override { return "fixed time"; }
    // This is how the show learns the time: each frame sets the field first, and the timeline then
    // draws for that position.
    float GetPosition() override { return time; }
    void UpdateSpectrum() override {}
    // A silent spectrum, so nothing in the picture can depend on music.
    float GetSpectrumValue(int) override { return 0.0f; }
    uint32_t GetChannel() override { return 0; }

    float time = 0.0f;
};

// Holds one window and GL context for all tests of the suite, while the show itself is restarted
// before each test. A test asks for frames with at(), in rising order of time because the scenes
// carry state forward, and then measures the returned image inside or outside the letter-box band.
class SceneFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        context_ = new GlTestContext(kWidth, kHeight);
        ScreenWidth = kWidth;
        ScreenHeight = kHeight;
        // The show keeps a pointer to this object, which is static so that it outlives the
        // individual tests; the tear-down takes the pointer back before the context goes.
        SetShowSound(&sound_);
    }
    static void TearDownTestSuite() {
        SetShowSound(nullptr);
        Win32SetVirtualClock(false);
        delete context_;
        context_ = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test draws
        // without a context.
        ASSERT_TRUE(context_->ok()) << context_->error();
        context_->makeCurrent();
        restartShow();
    }

    // The start of a run: the global GL state of the graphics set-up, the load steps of
    // scenes 1 and 2 from "data.zpk", scene 1's lighting, a fresh clock and random sequence.
    void restartShow() {
        // The timer of an earlier run would go on sending messages next to the one that loading
        // scene 1 starts, and the swarm would turn too fast. It is killed before the clock is set
        // back.
        if (KeptParticleTimer() != 0) {
            KillTimer(nullptr, KeptParticleTimer());
            KeepParticleTimer(0);
        }
        // Clock and seed come before the load steps, because loading starts the particle timer and
        // draws random numbers. Set later, they would leave two runs with different particles.
        Win32SetVirtualClock(true, kClockStart);
        CrtSrand(1);
        ResetFirstFrameFlags();
        PeriodicCaptureClock().reset();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 0);
        glShadeModel(GL_SMOOTH);
        glClearDepth(1.0);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        // Only the mode of the generated coordinates is set here; generation itself is not
        // switched on.
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glEnable(GL_COLOR_MATERIAL);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        ASSERT_TRUE(LoadPack("data.zpk")) << "run from build/bin, where the packs are built";
        ASSERT_TRUE(Scene1Load());
        ASSERT_TRUE(Scene2Load());
        // The pack has to stay open until both scenes have loaded from it and is not needed for
        // drawing.
        FreePack();
        Scene1Lights();
        // A negative time means that no frame has been drawn, so the next call of at() starts at
        // 0.
        shown_ = -1.0f;
    }

    // One frame as the main loop draws it: pending timer messages first, then the frame.
    void frame(float t) {
        MSG message;
        // Particle steps arrive as timer messages, and nothing else in the test fetches them.
        // Without this loop the swarm would stand still.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        sound_.time = t;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        RunTimeline();
        glFinish();
        // Advancing after the drawing means that a timer coming due in this step is served at the
        // start of the next frame.
        Win32AdvanceVirtualClock(kFrameMilliseconds);
        shown_ = t;
    }

    // Plays forward to t in 0.1 s steps (the start of scene 2 on the way) and returns the
    // frame at t.
    RgbImage at(float t) {
        // Continues one step after the last frame: after at(6.0), a call of at(6.5) draws about
        // 6.1, 6.2 and so on before the frame at 6.5. Jumping straight to t would skip state that
        // builds up frame by frame.
        float next = shown_ < 0.0f ? 0.0f : shown_ + 0.1f;
        for (; next < t; next += 0.1f) {
            // Sums of 0.1 do not land exactly on 14.3, so the step that crosses it is replaced by
            // a frame just before the change and one exactly on it. Scene 2 then starts at the
            // same time on each run. Once 14.3 has been shown the condition no longer holds.
            if (shown_ < 14.3f && next >= 14.3f && t >= 14.3f) {
                frame(14.29f);
                next = 14.3f;
            }
            frame(next);
        }
        frame(t);
        RgbImage image = readPixelsRgb(0, 0, kWidth, kHeight);
        char name[64];
        // The time is padded to six characters, so 3 s becomes scenes12_t03.000.png and the files
        // sort by time. Asking for the same time again overwrites the picture.
        std::snprintf(name, sizeof name, "scenes12_t%06.3f.png", t);
        writePng(name, image);
        return image;
    }

    // Allows a total of 6 over the three channels, enough for slight rounding in the colours.
    static bool Black(const std::array<uint8_t, 3>& p) { return p[0] + p[1] + p[2] <= 6; }

    static int BandPixels() { return kWidth * (kBandTop - kBandBottom); }

    static void ExpectBandsBlack(const RgbImage& image) {
        int lit = 0;
        for (int y = 0; y < kHeight; ++y) {
            // The two black bars are equally high, so the result is the same whether row 0 is the
            // top or the bottom of the image.
            if (y >= kBandBottom && y < kBandTop) {
                continue;
            }
            for (int x = 0; x < kWidth; ++x) {
                lit += Black(image.at(x, y)) ? 0 : 1;
            }
        }
        EXPECT_EQ(lit, 0) << "pixels lit outside the letter-box band";
    }

    // Returns the share of band pixels that meet the predicate, from 0 to 1, out of 640 * 336 =
    // 215040.
    template <typename Predicate>
    static double BandShare(const RgbImage& image, Predicate predicate) {
        int count = 0;
        for (int y = kBandBottom; y < kBandTop; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                count += predicate(image.at(x, y)) ? 1 : 0;
            }
        }
        return static_cast<double>(count) / BandPixels();
    }

    static double BandDifference(const RgbImage& a, const RgbImage& b) {
        int count = 0;
        for (int y = kBandBottom; y < kBandTop; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const auto p = a.at(x, y);
                const auto q = b.at(x, y);
                int d = 0;
                for (int c = 0; c < 3; ++c) {
                    // The channel that changed most decides, so a change of hue at equal
                    // brightness counts too. Differences up to 8 are taken as noise.
                    d = std::max(d, std::abs(p[c] - q[c]));
                }
                count += d > 8 ? 1 : 0;
            }
        }
        return static_cast<double>(count) / BandPixels();
    }

    static GlTestContext* context_;
    static FixedTimeSound sound_;
    float shown_ = -1.0f;
};

GlTestContext* SceneFrames::context_ = nullptr;
FixedTimeSound SceneFrames::sound_;

TEST_F(SceneFrames, Scene1KeepsTheBandsBlack) {
    for (float t : {0.3f, 6.0f, 12.5f}) {
        SCOPED_TRACE(t);
        ExpectBandsBlack(at(t));
    }
    EXPECT_EQ(CurrentSceneNumber(), 1);
}

TEST_F(SceneFrames, Scene1FillsTheBandFromInsideTheEllipsoid) {
    const RgbImage image = at(3.0f);
    // The viewer is inside the closed ellipsoid, so its surface should lie behind nearly every
    // pixel; the remaining 5 percent leaves room for dark spots in the picture.
    EXPECT_GE(BandShare(image, [](const auto& p) { return !Black(p); }), 0.95);
}

TEST_F(SceneFrames, Scene1MovesAndIsReproducible) {
    const RgbImage first = at(6.0f);
    const RgbImage later = at(6.5f);
    EXPECT_GE(BandDifference(first, later), 0.20);
    // The frame at 6.5 s has moved the particles and the clock on, so the show must start over.
    // The second run then takes the same steps to 6 s and has to match byte for byte.
    restartShow();
    const RgbImage again = at(6.0f);
    EXPECT_EQ(first.pixels, again.pixels);
}

TEST_F(SceneFrames, Scene2OpensWithAWhiteFlash) {
    // Shortly after the change at 14.3 s the flash still covers almost everything, hence the high
    // limit on all three channels.
    const RgbImage image = at(14.4f);
    EXPECT_EQ(CurrentSceneNumber(), 2);
    ExpectBandsBlack(image);
    EXPECT_GE(
        BandShare(image, [](const auto& p) { return p[0] >= 235 && p[1] >= 235 && p[2] >= 235; }),
        0.99);
    // The first frame of scene 2 stopped scene 1's particle timer.
    EXPECT_EQ(KeptParticleTimer(), 0u);
}

TEST_F(SceneFrames, Scene2EchoFlashBrightensTheWholeBand) {
    const RgbImage image = at(20.95f);
    ExpectBandsBlack(image);
    // The share is exactly 1.0 only when every pixel passes, since the count is then divided by
    // itself. The smallest channel is tested, so a strongly tinted pixel fails.
    EXPECT_EQ(BandShare(image,
                        [](const auto& p) {
                            return std::min({p[0], p[1], p[2]}) >= 200;
                        }),
              1.0);
}

TEST_F(SceneFrames, Scene2ArmsAndTunnelMove) {
    const RgbImage first = at(25.0f);
    const RgbImage later = at(25.5f);
    ExpectBandsBlack(later);
    EXPECT_GE(BandDifference(first, later), 0.30);
    // The divisor is state left by earlier frames: it settles at 5 in a short window after 16 s,
    // which the 0.1 s steps on the way to 25 s pass through.
    EXPECT_EQ(Scene2ArmLengthDivisor(), 5.0f);
}

} // namespace
