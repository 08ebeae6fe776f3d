/*
 * Drives the platform layer's BASS calls on its null backend, where a test moves time itself by
 * consuming or stalling a given number of device frames, so positions, ends and output can be
 * checked to the exact frame. The usual path is to write a small sound file, open and start a
 * device, create a stream on it, play, consume, then read the position, the output or the
 * spectrum. Failing calls are checked twice, by their return value and by the number
 * BASS_ErrorGetCode gives straight after. The open device and the end sync counters outlive a
 * single call, so the fixture, and loops that open a device in each pass, must free and reset
 * them.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bass/Bass.h"
#include "platform/bass/BassTesting.h"
#include "platform/bass/FftAnalyser.h"
#include "tests/sound/SoundTestFiles.h"

namespace {

// libsndfile packs the container and the sample encoding into one integer, so the two are joined
// with OR.
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Atomic, so the counters stay valid whichever thread the end callback runs on.
std::atomic<int> endSyncs{0};
std::atomic<DWORD> endSyncChannel{0};

// Reaches the layer as an integer through BASS_ChannelSetSync, so its signature must match what
// the layer calls; the compiler cannot check it after the cast. It adds the sync's user value, so
// a sync set with 1 counts its firings.
void CountEndSync(HSYNC, DWORD channel, DWORD, DWORD user) {
    endSyncs += static_cast<int>(user);
    endSyncChannel = channel;
}

// Gives each test the same two outputs and no open device. Device 0 can be opened; device 1 is
// listed but fails to open.
class BassLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        BassSelectBackend(BassBackend::Null, {{"Test output", true}, {"Broken output", false}});
        endSyncs = 0;
    }
    // The result is ignored on purpose: BASS_Free returns false when no device is open, which is
    // normal for tests that have already freed theirs.
    void TearDown() override { BASS_Free(); }

    // A started device and a stream of the tone, not yet playing.
    HSTREAM openTone(const std::string& name, const ToneFile& tone, DWORD deviceRate = 44100,
                     DWORD deviceFlags = 0, DWORD streamFlags = 0) {
        // These checks are EXPECT, not ASSERT, because gtest's ASSERT macros return without a
        // value and cannot be used in a function that returns one. After a failure the caller may
        // therefore receive stream 0.
        const std::string path = WriteToneFile(name, tone);
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(BASS_Init(0, deviceRate, deviceFlags, nullptr));
        EXPECT_TRUE(BASS_Start());
        const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, streamFlags);
        EXPECT_NE(stream, 0u) << BASS_ErrorGetCode();
        return stream;
    }
};

TEST_F(BassLayerTest, DescriptionsInOrderThenNull) {
    const char* first = BASS_GetDeviceDescription(0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "Test output");
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
    EXPECT_STREQ(BASS_GetDeviceDescription(1), "Broken output");
    EXPECT_EQ(BASS_GetDeviceDescription(2), nullptr);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    EXPECT_EQ(BASS_GetDeviceDescription(-1), nullptr);
    // EXPECT_EQ on two char pointers compares addresses, not text, so this fails if a later call
    // moves or rebuilds the string.
    EXPECT_EQ(BASS_GetDeviceDescription(0), first) << "the text stays where it is";
}

TEST_F(BassLayerTest, InitFailuresSetTheirErrorNumbers) {
    struct Case {
        int device;
        DWORD freq;
        DWORD error;
    };
    // With two devices listed, 2 is just past the end and -3 is no device either; 1 exists but
    // cannot be opened, hence a driver error instead. The rates 0, 1000 and 500000 are refused on
    // a device that works.
    for (const Case& c : {Case{2, 44100, BASS_ERROR_DEVICE}, Case{-3, 44100, BASS_ERROR_DEVICE},
                          Case{1, 44100, BASS_ERROR_DRIVER}, Case{0, 0, BASS_ERROR_FREQ},
                          Case{0, 1000, BASS_ERROR_FREQ}, Case{0, 500000, BASS_ERROR_FREQ}}) {
        EXPECT_FALSE(BASS_Init(c.device, c.freq, 0, nullptr)) << c.device << " " << c.freq;
        EXPECT_EQ(BASS_ErrorGetCode(), c.error) << c.device << " " << c.freq;
    }
    // None of the refused calls may leave a device half open, so there is nothing to free here.
    EXPECT_FALSE(BASS_Free());
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    // A success must also clear the error number left by the failed BASS_Free above.
    ASSERT_TRUE(BASS_Init(0, 44200, 0, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
    // A second open is refused and leaves the first one in place, which is why the BASS_Free that
    // follows still succeeds.
    EXPECT_FALSE(BASS_Init(0, 44100, 0, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    EXPECT_TRUE(BASS_Free());
    EXPECT_TRUE(BASS_Init(kBassNoSoundDevice, 22050, 0, nullptr));
}

TEST_F(BassLayerTest, InfoDescribesTheOpenDevice) {
    BASS_INFO info{};
    // The caller states the structure's size before the call; the end of this test shows that a
    // wrong size, 40 instead of 56, is refused.
    info.size = sizeof(BASS_INFO);
    EXPECT_FALSE(BASS_GetInfo(&info));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    ASSERT_TRUE(BASS_Init(0, 22050, BASS_DEVICE_MONO | BASS_DEVICE_8BITS, nullptr));
    ASSERT_TRUE(BASS_GetInfo(&info));
    EXPECT_EQ(info.size, 56u);
    EXPECT_EQ(info.freq, 22050u);
    EXPECT_EQ(info.chans, 1u);
    EXPECT_EQ(info.bits, 8u);
    EXPECT_EQ(info.initflags, BASS_DEVICE_MONO | BASS_DEVICE_8BITS);
    // The capability flags tell what the device can do, not how it was opened: stereo and 16 bit
    // are expected although this one runs in mono with 8 bits.
    const DWORD formats = DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT |
                          DSCAPS_SECONDARY16BIT;
    EXPECT_EQ(info.flags & formats, formats);
    EXPECT_NE(info.flags & DSCAPS_EMULDRIVER, 0u) << "the null device is emulated";
    EXPECT_LE(info.minrate, 22050u);
    EXPECT_GE(info.maxrate, 44200u);
    info.size = 40;
    EXPECT_FALSE(BASS_GetInfo(&info));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
}

TEST_F(BassLayerTest, StreamCreateFailuresSetTheirErrorNumbers) {
    const std::string text = WriteTextFile("notes.txt", "These are not the droids.\n");
    const std::string empty = WriteTextFile("empty.ogg", "");
    // The file exists, so the error shows that the missing device is noticed before the file's
    // content matters.
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, text.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr));
    struct Case {
        std::string path;
        DWORD error;
    };
    // A missing file and a folder fail at opening, while files that open but hold no sound, even
    // an empty one named .ogg, fail on their format.
    for (const Case& c : {Case{MissingFilePath("missing.ogg"), BASS_ERROR_FILEOPEN},
                          Case{::testing::TempDir(), BASS_ERROR_FILEOPEN},
                          Case{text, BASS_ERROR_FORMAT}, Case{empty, BASS_ERROR_FORMAT}}) {
        EXPECT_EQ(BASS_StreamCreateFile(FALSE, c.path.c_str(), 0, 0, 0), 0u) << c.path;
        EXPECT_EQ(BASS_ErrorGetCode(), c.error) << c.path;
    }
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, nullptr, 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
}

TEST_F(BassLayerTest, PositionCountsConsumedBytesOfTheStreamFormat) {
    // The tone's values are format, sample rate, channels, length in frames, frequency in hertz
    // and amplitude.
    const HSTREAM stream = openTone("stereo.wav", {kWav16, 44100, 2, 44100, 440.0, 0.5});
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u);
    BassNullConsume(1000);
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u) << "not playing yet";
    ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u) << "nothing consumed yet";
    BassNullConsume(4410);
    const QWORD bytes = BASS_ChannelGetPosition(stream);
    // One frame is 2 channels of 2 bytes, so 4410 frames make 17640 bytes; at 176400 bytes per
    // second that is 0.1 s.
    EXPECT_EQ(bytes, 4410u * 4u);
    EXPECT_FLOAT_EQ(BASS_ChannelBytes2Seconds(stream, bytes), 0.1f);
    EXPECT_EQ(BASS_ChannelGetPosition(stream + 100), static_cast<QWORD>(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelBytes2Seconds(stream + 100, bytes), -1.0f);
}

TEST_F(BassLayerTest, ResampledStreamCountsItsOwnRate) {
    // The device runs at half the file's rate. Consuming 2205 device frames takes 0.1 s, which is
    // 4410 frames of the file, or 8820 bytes in mono; counting device frames would give half of
    // that.
    const HSTREAM stream = openTone("resampled.wav", {kWav16, 44100, 1, 44100, 440.0, 0.5}, 22050);
    ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
    BassNullConsume(2205);
    const QWORD bytes = BASS_ChannelGetPosition(stream);
    EXPECT_EQ(bytes, 4410u * 2u);
    EXPECT_FLOAT_EQ(BASS_ChannelBytes2Seconds(stream, bytes), 0.1f);
}

TEST_F(BassLayerTest, EndFiresOnceAndKeepsTheExactLength) {
    // At 32000 each block of 1000 device frames covers 1378.125 file frames, so rounding errors
    // would show in the final length. The twelve blocks pass the end at both rates: the file lasts
    // 11025 device frames at 44100 and 8000 at 32000.
    for (const DWORD deviceRate : {44100u, 32000u}) {
        SCOPED_TRACE(deviceRate);
        const HSTREAM stream = openTone("short.wav", {kWav16, 44100, 2, 11025, 440.0, 0.5},
                                        deviceRate, 0, BASS_STREAM_AUTOFREE);
        ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0,
                                      reinterpret_cast<uintptr_t>(&CountEndSync), 1),
                  0u);
        ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
        QWORD last = 0;
        for (int i = 0; i < 12; ++i) {
            BassNullConsume(1000);
            const QWORD now = BASS_ChannelGetPosition(stream);
            EXPECT_GE(now, last);
            last = now;
        }
        EXPECT_EQ(last, 11025u * 4u);
        EXPECT_EQ(endSyncs, 1);
        EXPECT_EQ(endSyncChannel, stream);
        // After the automatic free the handle still answers for its position, though it can no
        // longer be played, and the sync must not fire again.
        BassNullConsume(5000);
        EXPECT_EQ(BASS_ChannelGetPosition(stream), 11025u * 4u) << "kept after the end";
        EXPECT_FLOAT_EQ(BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream)), 0.25f);
        EXPECT_EQ(endSyncs, 1);
        EXPECT_FALSE(BASS_StreamPlay(stream, FALSE, 0)) << "auto-freed at its end";
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        // SetUp runs once per test, not per pass: without this free the next BASS_Init would be
        // refused as already open, and the old count would carry over.
        ASSERT_TRUE(BASS_Free());
        endSyncs = 0;
    }
}

TEST_F(BassLayerTest, StreamWithoutAutoFreeRestartsAfterItsEnd) {
    const HSTREAM stream = openTone("again.wav", {kWav16, 44100, 1, 2000, 440.0, 0.5});
    ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
    // The file holds 2000 mono frames, so 3000 run past its end and the position stops at 4000
    // bytes.
    BassNullConsume(3000);
    BassNullConsume(10);
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 4000u);
    // Without the flush argument a stream that has ended starts from zero again; further down,
    // flush does the same for one that is still in the middle.
    ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u);
    BassNullConsume(500);
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 1000u);
    ASSERT_TRUE(BASS_StreamPlay(stream, TRUE, 0));
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 0u) << "flush starts again";
}

TEST_F(BassLayerTest, SyncRejectsOtherTypesAndUnknownStreams) {
    const HSTREAM stream = openTone("sync.wav", {kWav16, 44100, 1, 100, 0.0, 0.1});
    EXPECT_EQ(BASS_ChannelSetSync(stream + 1, BASS_SYNC_END | BASS_SYNC_MESSAGE, 0, WM_CLOSE, 0),
              0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    // A type without the end flag is refused even on a valid stream.
    EXPECT_EQ(BASS_ChannelSetSync(stream, 1, 0, WM_CLOSE, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_EQ(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, 0, 0), 0u) << "no procedure";
    // With the message flag the fourth argument carries a window message number instead of a
    // procedure's address.
    EXPECT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_END | BASS_SYNC_MESSAGE, 0, WM_CLOSE, 0), 0u);
}

TEST_F(BassLayerTest, OutputFollowsTheDeviceFormat) {
    struct Case {
        DWORD flags;
        size_t frameBytes;
    };
    // Frame size is channels times bytes per sample: 2 x 2, 1 x 2, 2 x 1 and 1 x 1.
    for (const Case& c : {Case{0, 4}, Case{BASS_DEVICE_MONO, 2}, Case{BASS_DEVICE_8BITS, 2},
                          Case{BASS_DEVICE_MONO | BASS_DEVICE_8BITS, 1}}) {
        SCOPED_TRACE(c.flags);
        // A tone of 0 Hz is a constant level, so the expected sample is known: half scale is 0.5 x
        // 32768 = 16384 in 16 bits, and 128 + 0.5 x 128 = 192 in unsigned 8 bits, where silence is
        // 128.
        const HSTREAM stream =
            openTone("level.wav", {kWav16, 44100, 2, 1000, 0.0, 0.5}, 44100, c.flags);
        BassNullConsume(10);
        const std::vector<unsigned char> silence = BassNullLastOutput();
        ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
        BassNullConsume(10);
        const std::vector<unsigned char> level = BassNullLastOutput();
        // Twenty frames have been consumed by now, but the last output holds just the latest ten.
        ASSERT_EQ(level.size(), 10 * c.frameBytes);
        ASSERT_EQ(silence.size(), 10 * c.frameBytes);
        if ((c.flags & BASS_DEVICE_8BITS) != 0) {
            EXPECT_EQ(silence[0], 128);
            EXPECT_EQ(level.back(), 192);
        } else {
            // Both start with values that would fail the checks below, so a pass proves that the
            // samples were copied.
            int16_t quiet = 1;
            int16_t loud = 0;
            std::memcpy(&quiet, silence.data(), 2);
            std::memcpy(&loud, level.data() + level.size() - 2, 2);
            EXPECT_EQ(quiet, 0);
            EXPECT_NEAR(loud, 16384, 2);
        }
        ASSERT_TRUE(BASS_Free());
    }
}

TEST_F(BassLayerTest, SpectrumOfOneKilohertzPeaksInItsBin) {
    const HSTREAM stream = openTone("sine1k.wav", {kWav16, 44100, 2, 44100, 1000.0, 0.9});
    // Filled with -1 so that the zeros checked below must have been written by the call. The
    // returned 2048 is a byte count: 512 floats of 4 bytes.
    std::vector<float> values(kSpectrumBins, -1.0f);
    ASSERT_EQ(BASS_ChannelGetData(stream, values.data(), BASS_DATA_FFT1024), 2048u);
    for (float v : values) {
        ASSERT_EQ(v, 0.0f) << "silence before play";
    }
    ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
    // More than the 1024 samples of one transform, so the window holds nothing but tone.
    BassNullConsume(3000);
    ASSERT_EQ(BASS_ChannelGetData(stream, values.data(), BASS_DATA_FFT1024), 2048u);
    int peak = 0;
    for (int k = 1; k < kSpectrumBins; ++k) {
        if (values[k] > values[peak]) {
            peak = k;
        }
    }
    EXPECT_EQ(peak, 23); // round(1000 * 1024 / 44100)
    EXPECT_GT(values[peak], 0.7f);
    // Bins are about 43 Hz apart, so bin 100 lies near 4300 Hz, far from the tone.
    EXPECT_LT(values[100], 0.01f);
    EXPECT_EQ(BASS_ChannelGetData(stream, values.data(), 512), static_cast<DWORD>(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_EQ(BASS_ChannelGetData(stream + 7, values.data(), BASS_DATA_FFT1024),
              static_cast<DWORD>(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(BassLayerTest, DecodesEveryContainerTheModuleIsGiven) {
    struct Case {
        const char* name;
        int format;
    };
    for (const Case& c :
         {Case{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
          Case{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}, Case{"tone.wav", kWav16}}) {
        SCOPED_TRACE(c.name);
        const HSTREAM stream = openTone(c.name, {c.format, 44100, 2, 8820, 1000.0, 0.5});
        ASSERT_NE(stream, 0u);
        ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
        // 16384 frames run well past the 8820 in the file, so the position shows the decoded
        // length: exactly 0.2 s, even for lossy Vorbis.
        for (int i = 0; i < 4; ++i) {
            BassNullConsume(4096);
        }
        EXPECT_FLOAT_EQ(BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream)), 0.2f);
        ASSERT_TRUE(BASS_Free());
    }
}

TEST_F(BassLayerTest, StreamsFromMemoryAndFromPartOfAFile) {
    const std::string wav = WriteToneFile("part.wav", {kWav16, 44100, 1, 4410, 440.0, 0.5});
    std::ifstream in(wav, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    const std::string junk(100, 'x');
    // The sound sits between 100 bytes of junk on either side, so it opens only if both the offset
    // and the length are respected.
    const std::string wrapped =
        WriteTextFile("wrapped.bin", junk + std::string(bytes.begin(), bytes.end()) + junk);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr));
    ASSERT_TRUE(BASS_Start());
    std::vector<unsigned char> copy = bytes;
    const HSTREAM fromMemory =
        BASS_StreamCreateFile(TRUE, copy.data(), 0, static_cast<DWORD>(copy.size()), 0);
    copy.assign(copy.size(), 0); // the stream keeps its own copy
    const HSTREAM fromPart =
        BASS_StreamCreateFile(FALSE, wrapped.c_str(), 100, static_cast<DWORD>(bytes.size()), 0);
    ASSERT_NE(fromMemory, 0u);
    ASSERT_NE(fromPart, 0u);
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, wrapped.c_str(), 0, 0, 0), 0u) << "junk first";
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FORMAT);
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, wrapped.c_str(), 1u << 30, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    // A length of 0 is accepted for files, as openTone relies on, but memory has no end of its own
    // to find and needs a length.
    EXPECT_EQ(BASS_StreamCreateFile(TRUE, bytes.data(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    ASSERT_TRUE(BASS_StreamPlay(fromMemory, FALSE, 0));
    ASSERT_TRUE(BASS_StreamPlay(fromPart, FALSE, 0));
    // Both streams play at once, and one consume call moves each of them past its 4410 frames.
    BassNullConsume(6000);
    BassNullConsume(10);
    EXPECT_EQ(BASS_ChannelGetPosition(fromMemory), 4410u * 2u);
    EXPECT_EQ(BASS_ChannelGetPosition(fromPart), 4410u * 2u);
}

// A sink that stops taking frames (its server gone): the clock goes on where it was, the
// device is reported lost once, the stream ends on time and its end sync fires; a device that
// has not got going yet is not lost for taking nothing.
TEST_F(BassLayerTest, SinkThatStopsTakingFramesIsLostWhileTheClockGoesOn) {
    const HSTREAM stream = openTone("stall.wav", {kWav16, 44100, 2, 3 * 44100, 440.0, 0.5}, 44100,
                                    0, BASS_STREAM_AUTOFREE);
    ASSERT_NE(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0,
                                  reinterpret_cast<uintptr_t>(&CountEndSync), 1),
              0u);
    ASSERT_TRUE(BASS_StreamPlay(stream, FALSE, 0));
    BassNullStall(30000);
    EXPECT_FALSE(BassOutputLost()) << "a device that has not started yet";
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 30000u * 4u) << "the clock went on";
    // Ten blocks of 4410 frames get the device going and take the position from 30000 to 74100.
    for (int i = 0; i < 10; ++i) {
        BassNullConsume(4410);
    }
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 74100u * 4u);
    ::testing::internal::CaptureStderr();
    // The 30000 frames stalled before the device got going do not count towards the loss: with
    // them the total would already be over the limit of one second, 44100 frames.
    BassNullStall(44100);
    EXPECT_FALSE(BassOutputLost()) << "one second without frames is not yet a loss";
    BassNullStall(1);
    EXPECT_TRUE(BassOutputLost());
    BassNullStall(10000);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Comparing the whole captured text also proves that the 10000 frames stalled after the loss
    // did not repeat the message.
    EXPECT_EQ(said, "AudioPort.dll: the sound output was lost; the music plays on without sound\n");
    // 74100 + 44100 + 1 + 10000 = 128201 frames, which leaves 4099 of the stream's 132300.
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 128201u * 4u) << "real time from where it was";
    EXPECT_EQ(endSyncs, 0);
    // Stops one frame short of the end, so the sync must not have fired yet; the next two frames
    // cross it.
    BassNullStall(4098);
    EXPECT_EQ(endSyncs, 0);
    BassNullStall(2);
    EXPECT_EQ(endSyncs, 1) << "the end fires on time without a device";
    EXPECT_EQ(BASS_ChannelGetPosition(stream), 3u * 44100u * 4u);
    BassNullConsume(1000);
    EXPECT_EQ(BassNullLastOutput(), std::vector<unsigned char>(4000, 0))
        << "a device coming back plays what is due: silence after the end";
}

} // namespace
