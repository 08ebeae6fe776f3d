/*
 * Pins down the sound system that plays nothing: its fixed answers, and a music position derived
 * from elapsed time instead of from a device. The tests drive the virtual clock in milliseconds
 * and read the position in seconds, with Play() marking the moment it counts from. Where the
 * music's end matters, Init() is given a test window, LoadMusic() takes the length from a real
 * file, and the window's queue is searched for the close request.
 */
#include "shell/NoSoundInterface.h"

#include <sndfile.h>

#include <cstdio>

#include "NullBackendTest.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/sound/SoundTestWindow.h"

namespace {

class NoSoundInterfaceTest : public NullBackendTest {
protected:
    // A failing ASSERT leaves the test body at once, so the virtual clock is switched off here,
    // where it also happens after such an exit.
    void TearDown() override {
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
    // The clock starts at 5000 and runs on before Play(), so a position counted from the clock's
    // zero, or from construction, would show up as a value other than 0.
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
    // The start is 2^32 - 1000, so 3000 ms later a 32-bit tick count reads 2000. The unsigned
    // difference 2000 - 0xFFFFFC18 is still 3000, hence 3.0 s; a signed or widened subtraction
    // would give a negative time.
    Win32SetVirtualClock(true, 0xFFFFFC18u); // 1000 ms before the wrap
    NoSoundInterface sound;
    ASSERT_TRUE(sound.Play());
    Win32AdvanceVirtualClock(3000);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 3.0f);
}

// Like the sound module at the end of the music: the position stops at the file's length and
// one close request goes to the window, whatever the file's format; a file without a length
// keeps the clock running and asks nothing.
TEST_F(NoSoundInterfaceTest, EndsAtTheMusicsLengthWithOneCloseRequest) {
    struct Case {
        const char* name;
        int format;
    };
    for (const Case& c : {Case{"nosound.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                          Case{"nosound.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}}) {
        SCOPED_TRACE(c.name);
        // 88200 frames at 44100 per second make exactly 2 s, the length expected below.
        const std::string path = WriteToneFile(c.name, {c.format, 44100, 2, 88200, 440.0, 0.5});
        ASSERT_FALSE(path.empty());
        SoundTestWindow window;
        ASSERT_NE(window.handle(), nullptr);
        Win32SetVirtualClock(true, 1000);
        NoSoundInterface sound;
        ASSERT_TRUE(sound.Init(window.pointer(), true));
        ASSERT_TRUE(sound.LoadMusic(path.c_str()));
        // The file goes away straight after loading, so the length and the end of the music are
        // checked without it.
        std::remove(path.c_str());
        EXPECT_NEAR(sound.length(), 2.0, 1e-9);
        ASSERT_TRUE(sound.Play());
        // One millisecond short of the end: the position still follows the clock and the window
        // must have no message yet.
        Win32AdvanceVirtualClock(1999);
        EXPECT_FLOAT_EQ(sound.GetPosition(), 1.999f);
        MSG message{};
        EXPECT_FALSE(window.take(&message)) << "nothing before the end";
        Win32AdvanceVirtualClock(1);
        EXPECT_FLOAT_EQ(sound.GetPosition(), 2.0f);
        ASSERT_TRUE(window.take(&message));
        EXPECT_EQ(message.message, static_cast<UINT>(WM_CLOSE));
        EXPECT_EQ(message.hwnd, window.handle());
        // A minute past the end, a position that still followed the clock would read 62 s, and a
        // request sent at each reading would leave a second message in the queue.
        Win32AdvanceVirtualClock(60000);
        EXPECT_FLOAT_EQ(sound.GetPosition(), 2.0f) << "the position stays at the end";
        EXPECT_FALSE(window.take(&message)) << "one close request only";
        Win32SetVirtualClock(false);
    }

    // A text file has no music length: loading still succeeds, length() turns negative to mean "no
    // end", and after 300000 ms the position is a plain 300 s.
    SoundTestWindow window;
    Win32SetVirtualClock(true, 0);
    NoSoundInterface sound;
    ASSERT_TRUE(sound.Init(window.pointer(), true));
    const std::string text = WriteTextFile("nosound.txt", "no music here\n");
    ASSERT_TRUE(sound.LoadMusic(text.c_str()));
    std::remove(text.c_str());
    EXPECT_LT(sound.length(), 0.0);
    ASSERT_TRUE(sound.Play());
    Win32AdvanceVirtualClock(300000);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 300.0f);
    MSG message{};
    EXPECT_FALSE(window.take(&message));
}

} // namespace
