// The sound module on real SDL output: SDL's dummy driver consumes audio in real time
// without a sound card, so positions and the end of the music follow the wall clock.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/bass/Bass.h"
#include "platform/win32/Win32Testing.h"
#include "sound_bass/BassSound.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/sound/SoundTestWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The window is a member, so it outlives each test's BassSound, which posts its close request
// there.
class SoundDeviceTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the variable is set before these tests open a
    // device. The last argument replaces a value already in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override { ASSERT_NE(window_.handle(), nullptr); }

    // Waits up to timeout seconds for WM_CLOSE in the window's queue.
    bool waitForClose(double timeout) {
        const Clock::time_point start = Clock::now();
        MSG message{};
        while (SecondsSince(start) < timeout) {
            // Messages other than WM_CLOSE are taken and dropped here, so a test cannot look for
            // them afterwards.
            if (window_.take(&message) && message.message == WM_CLOSE) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    SoundTestWindow window_;
};

TEST_F(SoundDeviceTest, ListsTheDriverDevicesAndOpensThem) {
    BassSound sound;
    ASSERT_TRUE(sound.EnumerateDevices());
    ASSERT_GE(sound.GetDeviceCount(), 1u);
    for (uint32_t i = 0; i < sound.GetDeviceCount(); ++i) {
        EXPECT_STRNE(sound.GetDeviceName(i), "") << i;
        EXPECT_TRUE(sound.IsDeviceAvailable(i)) << i;
    }
    sound.SetDevice(0);
    EXPECT_TRUE(sound.IsFrequencySupported(44100));
    EXPECT_TRUE(sound.GetDeviceCaps(kSoundCapsSecondaryStereo));
    EXPECT_FALSE(sound.GetDeviceCaps(kSoundCapsCertified)) << "the dummy driver is emulated";
    EXPECT_FALSE(BASS_GetInfo(nullptr)) << "the probes closed their devices";
}

TEST_F(SoundDeviceTest, OggPlaysInRealTimeAndClosesTheWindowAtItsEnd) {
    // 88200 frames at 44100 Hz last 2 seconds. The sampling loop below stops at 1.8, so it never
    // reaches the end of the music.
    const std::string path =
        WriteToneFile("clock.ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 88200, 440.0, 0.5});
    ASSERT_FALSE(path.empty());
    BassSound sound;
    ASSERT_TRUE(sound.EnumerateDevices());
    sound.SetDevice(0);
    sound.SetFrequency(44100);
    ASSERT_TRUE(sound.Init(window_.pointer(), false));
    ASSERT_TRUE(sound.LoadMusic(path.c_str()));
    EXPECT_EQ(sound.GetPosition(), 0.0f);
    ASSERT_TRUE(sound.Play());

    const Clock::time_point start = Clock::now();
    float last = 0.0f;
    double firstWall = -1.0;
    float firstPosition = 0.0f;
    double lastWall = 0.0;
    while (SecondsSince(start) < 1.8) {
        const float position = sound.GetPosition();
        const double wall = SecondsSince(start);
        // The position may stand still between two reads but must never step back.
        ASSERT_GE(position, last) << "at " << wall << " s";
        // The rate is measured from the first position past 0.05, so the delay before the output
        // starts does not count. If that is 0.06 at wall time 0.10 and the last sample is 1.76 at
        // 1.80, the rate is 1.70 / 1.70 = 1.
        if (firstWall < 0.0 && position > 0.05f) {
            firstWall = wall;
            firstPosition = position;
        }
        last = position;
        lastWall = wall;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ASSERT_GT(firstWall, 0.0) << "the music never started";
    EXPECT_LT(firstWall, 0.3);
    const double rate = (last - firstPosition) / (lastWall - firstWall);
    EXPECT_NEAR(rate, 1.0, 0.05) << "music seconds per wall-clock second";

    // About 0.2 seconds of music plus the start delay remain, so 1.5 seconds leaves ample room on
    // a slow machine.
    EXPECT_TRUE(waitForClose(1.5));
    EXPECT_NEAR(sound.GetPosition(), 2.0f, 0.001f) << "the clock stops at the exact end";
    // Output goes on after the close request, so a second look shows that the position really
    // stays at the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NEAR(sound.GetPosition(), 2.0f, 0.001f);
    EXPECT_TRUE(sound.Shutdown());
}

TEST_F(SoundDeviceTest, NarrowFormatsAndTheNoSoundDeviceKeepTime) {
    // One second of music outlasts the 400 ms sleep, so the position is read while it still plays.
    const std::string path = WriteToneFile(
        "narrow.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 44100, 440.0, 0.5});
    struct Case {
        bool noSoundDevice;
        uint32_t rate;
        std::vector<uint32_t> options;
    };
    // The first case plays a 44100 Hz stereo file on a 22050 Hz mono 8-bit device; position in
    // seconds must not depend on that conversion. The second passes true to Init and must still
    // keep time.
    for (const Case& c :
         {Case{false, 22050, {kSoundOptionMono, kSoundOption8Bit}}, Case{true, 44100, {}}}) {
        SCOPED_TRACE(c.noSoundDevice ? "no-sound device" : "22050 Hz mono 8-bit");
        BassSound sound;
        ASSERT_TRUE(sound.EnumerateDevices());
        sound.SetDevice(0);
        sound.SetFrequency(c.rate);
        for (uint32_t option : c.options) {
            sound.SetOption(option);
        }
        ASSERT_TRUE(sound.Init(window_.pointer(), c.noSoundDevice));
        ASSERT_TRUE(sound.LoadMusic(path.c_str()));
        ASSERT_TRUE(sound.Play());
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const float position = sound.GetPosition();
        const double wall = SecondsSince(start);
        // Buffering may hold the position back but must hardly let it run ahead. At a wall time of
        // 0.40 the accepted range is 0.28 to 0.42.
        EXPECT_GT(position, wall - 0.12) << "started within a device buffer or two";
        EXPECT_LT(position, wall + 0.02);
        // The device must be closed before the next case initialises another.
        EXPECT_TRUE(sound.Shutdown());
    }
}

} // namespace
