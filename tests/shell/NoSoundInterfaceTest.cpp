/*
 * Exercises the sound system that plays nothing. Device, option and loading calls are accepted or
 * answered with fixed values and show no box, while the playing position is derived from the tick
 * count since Play. The virtual clock makes those positions exact.
 */
#include "shell/NoSoundInterface.h"

#include "NullBackendTest.h"

namespace {

class NoSoundInterfaceTest : public NullBackendTest {
protected:
    void TearDown() override {
        // The virtual clock is shared by the process, so it is switched off even when a test
        // stopped early at an ASSERT.
        Win32SetVirtualClock(false);
        NullBackendTest::TearDown();
    }
};

TEST_F(NoSoundInterfaceTest, AnswersOfTheStandBySystem) {
    NoSoundInterface sound;
    HWND handle = nullptr;
    sound.SetDevice(3);
    sound.SetFrequency(44100);
    sound.SetOption(kSoundOptionMono);
    sound.UpdateSpectrum();
    sound.ShowError();
    EXPECT_TRUE(sound.IsFrequencySupported(12345));
    for (uint32_t capability = 256; capability <= 260; ++capability) {
        EXPECT_FALSE(sound.GetDeviceCaps(capability)) << capability;
    }
    EXPECT_EQ(sound.GetDeviceCount(), 0u);
    EXPECT_TRUE(sound.IsDeviceAvailable(7));
    EXPECT_STREQ(sound.GetDeviceName(0), "Sound Device Unavailable");
    EXPECT_FALSE(sound.EnumerateDevices());
    EXPECT_TRUE(sound.Init(&handle, true));
    EXPECT_TRUE(sound.LoadMusic("/nonexistent/music.ogg"));
    EXPECT_STREQ(sound.GetName(), "No");
    EXPECT_EQ(sound.GetSpectrumValue(0), 0.0f);
    EXPECT_EQ(sound.GetSpectrumValue(511), 0.0f);
    EXPECT_EQ(sound.GetChannel(), 0u);
    EXPECT_TRUE(sound.Shutdown());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(NoSoundInterfaceTest, PositionIsZeroUntilPlayThenFollowsTheClock) {
    // Play happens at tick 6000, so tick 8500 gives 2.5 s and tick 148500 gives 142.5 s; the time
    // before Play does not count.
    Win32SetVirtualClock(true, 5000);
    NoSoundInterface sound;
    EXPECT_EQ(sound.GetPosition(), 0.0f);
    Win32AdvanceVirtualClock(1000);
    EXPECT_EQ(sound.GetPosition(), 0.0f);
    ASSERT_TRUE(sound.Play());
    EXPECT_EQ(sound.GetPosition(), 0.0f);
    Win32AdvanceVirtualClock(2500);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 2.5f);
    Win32AdvanceVirtualClock(140000);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 142.5f);
}

TEST_F(NoSoundInterfaceTest, PositionSurvivesTheTickCountWrap) {
    Win32SetVirtualClock(true, 0xFFFFFC18u); // 1000 ms before the wrap
    NoSoundInterface sound;
    ASSERT_TRUE(sound.Play());
    // The counter goes past zero to 2000, and the unsigned difference 2000 - 0xFFFFFC18 is still
    // 3000 ms.
    Win32AdvanceVirtualClock(3000);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 3.0f);
}

} // namespace
