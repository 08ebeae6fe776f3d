/*
 * Runs BassSound on a null BASS backend whose device list the fixture chooses, so enumeration,
 * initialisation, error texts, playback and spectrum are checked without a sound card. Playback
 * tests enumerate, select a device, set the frequency, then call Init, LoadMusic and Play in that
 * order. Time moves only when BassNullConsume takes frames from the output. Message boxes go to a
 * recorder and window messages to a test window, so what the sound object reports can be read
 * back. The last test goes through the exports of AudioPort.dll instead.
 */
#include "sound_bass/BassSound.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "platform/bass/BassTesting.h"
#include "platform/win32/Win32Testing.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/sound/SoundTestWindow.h"

namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

const char* const kFileMissingText =
    "Music File could not be opened. The file is corrupted or do not exist.\n You can still run "
    "demo with NoSound option (not recommended).";

class BassSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window_.handle(), nullptr);
        // Device 0 opens and device 1 does not, so tests use index 1 wherever they need a listed
        // but unavailable device.
        useDevices({{"Test output", true}, {"Broken output", false}});
        // The callback captures this, so TearDown has to replace it before the fixture is
        // destroyed.
        Win32SetMessageBoxRecorder([this](const std::string& text, const std::string& caption) {
            boxes_.push_back(caption + ": " + text);
        });
    }
    void TearDown() override {
        Win32SetMessageBoxRecorder({});
        // The forced version and the open device belong to the process, not the fixture. Both are
        // put back here so the next test does not inherit them.
        BassOverrideVersion(0);
        BASS_Free();
    }
    // Frees any open device before the list is replaced. Tests that need other devices call this
    // again after SetUp.
    void useDevices(const std::vector<BassNullDevice>& devices) {
        BASS_Free();
        BassSelectBackend(BassBackend::Null, devices);
    }
    // Enumerated, device 0 selected at 44100 Hz and initialised.
    void initDevice(BassSound& sound) {
        // A failing ASSERT returns from this helper only. The failure is recorded, but the calling
        // test carries on.
        ASSERT_TRUE(sound.EnumerateDevices());
        sound.SetDevice(0);
        sound.SetFrequency(44100);
        ASSERT_TRUE(sound.Init(window_.pointer(), false));
    }

    SoundTestWindow window_;
    std::vector<std::string> boxes_;
};

TEST_F(BassSoundTest, EnumerationListsAndProbesEveryDevice) {
    BassSound sound;
    EXPECT_EQ(sound.GetDeviceCount(), 0u);
    ASSERT_TRUE(sound.EnumerateDevices());
    ASSERT_EQ(sound.GetDeviceCount(), 2u);
    EXPECT_STREQ(sound.GetDeviceName(0), "Test output");
    EXPECT_STREQ(sound.GetDeviceName(1), "Broken output");
    EXPECT_TRUE(sound.IsDeviceAvailable(0));
    EXPECT_FALSE(sound.IsDeviceAvailable(1));
    // With two devices the valid indices are 0 and 1. Index 2 is the first past the end, and
    // 0xFFFFFFFF is what -1 becomes as an unsigned index; both give an empty name or false.
    EXPECT_STREQ(sound.GetDeviceName(2), "");
    EXPECT_FALSE(sound.IsDeviceAvailable(2));
    EXPECT_FALSE(sound.IsDeviceAvailable(0xFFFFFFFFu));
    EXPECT_FALSE(BASS_GetInfo(nullptr)) << "every probe was closed again";
    // The error code shows that the call above failed because no device is open, not because of
    // the null pointer.
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

TEST_F(BassSoundTest, DeviceListGrowsPastItsFirstCapacity) {
    std::vector<BassNullDevice> devices;
    for (int i = 0; i < 9; ++i) {
        // Devices 2, 5 and 8 are usable, so a record lost or moved while the list grows shows up
        // as a wrong name or a wrong flag.
        devices.push_back({"Output " + std::to_string(i), i % 3 == 2});
    }
    useDevices(devices);
    BassSound sound;
    ASSERT_TRUE(sound.EnumerateDevices());
    ASSERT_EQ(sound.GetDeviceCount(), 9u);
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(sound.GetDeviceName(i), "Output " + std::to_string(i));
        EXPECT_EQ(sound.IsDeviceAvailable(i), i % 3 == 2);
    }
}

TEST_F(BassSoundTest, EnumerationWithoutUsableDeviceFails) {
    // An empty list and a list where no device opens must end in the same error.
    for (const auto& devices : {std::vector<BassNullDevice>{},
                                std::vector<BassNullDevice>{{"Broken", false}, {"Dead", false}}}) {
        useDevices(devices);
        BassSound sound;
        EXPECT_FALSE(sound.EnumerateDevices());
        EXPECT_EQ(sound.getCode(), BassSound::kNoUsableDevice);
        EXPECT_STREQ(sound.GetMessage(), "Could not find available sound device. No Sound option "
                                         "will be chosed instead.");
        // Failure does not clear the list: the count is 0 for the empty case and still 2 for the
        // two broken devices.
        EXPECT_EQ(sound.GetDeviceCount(), devices.size());
    }
}

TEST_F(BassSoundTest, CapabilitiesAndRatesComeFromTheSelectedDevice) {
    BassSound sound;
    ASSERT_TRUE(sound.EnumerateDevices());
    // Before SetDevice is called, each capability from 256 to 260 reads false, and so does a rate
    // that device 0 supports.
    for (uint32_t caps = 256; caps <= 260; ++caps) {
        EXPECT_FALSE(sound.GetDeviceCaps(caps)) << "nothing selected: " << caps;
    }
    EXPECT_FALSE(sound.IsFrequencySupported(44100));
    sound.SetDevice(0);
    EXPECT_TRUE(sound.GetDeviceCaps(kSoundCapsSecondaryMono));
    EXPECT_TRUE(sound.GetDeviceCaps(kSoundCapsSecondaryStereo));
    EXPECT_TRUE(sound.GetDeviceCaps(kSoundCapsSecondary16Bit));
    EXPECT_TRUE(sound.GetDeviceCaps(kSoundCapsSecondary8Bit));
    EXPECT_FALSE(sound.GetDeviceCaps(kSoundCapsCertified)) << "the null device is emulated";
    // 255 and 261 lie just outside the capability range walked above and must read false even with
    // a good device selected.
    EXPECT_FALSE(sound.GetDeviceCaps(255));
    EXPECT_FALSE(sound.GetDeviceCaps(261));
    EXPECT_TRUE(sound.IsFrequencySupported(22050));
    EXPECT_TRUE(sound.IsFrequencySupported(44100));
    EXPECT_TRUE(sound.IsFrequencySupported(kBassMinRate));
    EXPECT_TRUE(sound.IsFrequencySupported(kBassMaxRate));
    // Both limits are inclusive, so one step beyond either end is refused.
    EXPECT_FALSE(sound.IsFrequencySupported(kBassMinRate - 1));
    EXPECT_FALSE(sound.IsFrequencySupported(kBassMaxRate + 1));
    sound.SetDevice(1); // could not be opened: its record is all zero
    EXPECT_FALSE(sound.IsFrequencySupported(44100));
    EXPECT_FALSE(sound.GetDeviceCaps(kSoundCapsSecondaryStereo));
    // Certified is the answer when the record is not marked as emulated, so an all-zero record
    // reads true here although its stereo capability reads false.
    EXPECT_TRUE(sound.GetDeviceCaps(kSoundCapsCertified));
    // Index 2 has no record at all, unlike device 1, so even the certified capability is false.
    sound.SetDevice(2);
    EXPECT_FALSE(sound.IsFrequencySupported(44100));
    EXPECT_FALSE(sound.GetDeviceCaps(kSoundCapsCertified));
}

TEST_F(BassSoundTest, InitRefusals) {
    {
        BassSound sound;
        ASSERT_TRUE(sound.EnumerateDevices());
        sound.SetDevice(0);
        sound.SetFrequency(44100);
        // Device 0 and 44100 Hz would otherwise be accepted, so the forced version is the only
        // reason for the refusal.
        BassOverrideVersion(0x00070000);
        EXPECT_FALSE(sound.Init(window_.pointer(), false));
        EXPECT_EQ(sound.getCode(), BassSound::kWrongVersion);
        EXPECT_STREQ(sound.GetMessage(),
                     "Incorrect version of BASS.dll Library loaded - 1.8 is required.");
        BassOverrideVersion(0);
    }
    // Device 1 is listed but could not be opened, -1 and 2 sit just outside the list, and 1000 is
    // far outside. All four must give the same code.
    for (const int selection : {1, -1, 2, 1000}) {
        SCOPED_TRACE(selection);
        BassSound sound;
        ASSERT_TRUE(sound.EnumerateDevices());
        sound.SetDevice(selection);
        sound.SetFrequency(44100);
        EXPECT_FALSE(sound.Init(window_.pointer(), false));
        EXPECT_EQ(sound.getCode(), BassSound::kDeviceUnavailable);
        EXPECT_STREQ(sound.GetMessage(),
                     "Selected sound device driver is unavailable. \nPlease choose No Sound option "
                     "(not recommended) or different driver.");
        // The same object is used again after its refusal: a failed Init does not block a later
        // one, and passing true ignores the bad selection.
        EXPECT_TRUE(sound.Init(window_.pointer(), true)) << "the no-sound device is always there";
        EXPECT_TRUE(sound.Shutdown());
    }
}

TEST_F(BassSoundTest, FailingLibraryInitShowsTheLibraryError) {
    BassSound sound;
    ASSERT_TRUE(sound.EnumerateDevices());
    sound.SetDevice(0);
    sound.SetFrequency(0);
    EXPECT_FALSE(sound.Init(window_.pointer(), false));
    // Init passes its own checks here and the library refuses the zero frequency. With no code
    // stored in the object, GetMessage takes its text from the library's last error.
    EXPECT_EQ(sound.getCode(), EngineError::NoErrorCode) << "nothing stored";
    EXPECT_STREQ(sound.GetMessage(), "Frequency is out of range.");
    sound.ShowError();
    ASSERT_EQ(boxes_.size(), 1u);
    // The recorder joins caption and text with a colon, so the caption is "ERROR" and the rest is
    // the text from GetMessage.
    EXPECT_EQ(boxes_[0], "ERROR: Frequency is out of range.");
}

TEST_F(BassSoundTest, OptionsSetTheInitFlags) {
    struct Case {
        std::vector<uint32_t> options;
        DWORD chans;
        DWORD bits;
    };
    // Options apply in order and the later one wins. 262 selects one channel and 264 selects 8
    // bits; 261 and 263 take them back, so {262, 264, 261, 263} ends at 2 channels and 16 bits. In
    // the last case 265 and 0 change nothing and the mono choice from 262 stays.
    for (const Case& c :
         {Case{{}, 2, 16}, Case{{262}, 1, 16}, Case{{264}, 2, 8}, Case{{262, 264}, 1, 8},
          Case{{262, 264, 261, 263}, 2, 16}, Case{{262, 265, 0}, 1, 16}}) {
        BassSound sound;
        for (uint32_t option : c.options) {
            sound.SetOption(option);
        }
        initDevice(sound);
        BASS_INFO info{};
        // The caller fills in the structure's size before BASS_GetInfo is called.
        info.size = sizeof(info);
        ASSERT_TRUE(BASS_GetInfo(&info));
        EXPECT_EQ(info.chans, c.chans);
        EXPECT_EQ(info.bits, c.bits);
        EXPECT_EQ(info.freq, 44100u);
        // Closes the device before the next case, because BASS_Init refuses a device that is
        // already initialised.
        sound.Shutdown();
    }
}

TEST_F(BassSoundTest, LoadMusicFailuresAndTheirTexts) {
    struct Case {
        std::string path;
        uint32_t code;
        const char* message;
    };
    const std::string text = WriteTextFile("readme.ogg", "Just some words, not music at all.\n");
    // A path without a file gives code 2, and an existing file that holds no music gives code 6.
    // In both cases the channel stays 0.
    for (const Case& c : {Case{MissingFilePath("nothing.ogg"), 2, kFileMissingText},
                          Case{text, 6, "The file's format is not recognised/supported."}}) {
        BassSound sound;
        initDevice(sound);
        EXPECT_FALSE(sound.LoadMusic(c.path.c_str()));
        EXPECT_EQ(sound.getCode(), c.code);
        EXPECT_STREQ(sound.GetMessage(), c.message);
        EXPECT_EQ(sound.GetChannel(), 0u);
        sound.Shutdown();
    }
    // The text file exists, but without Init the missing initialisation is reported (code 8)
    // before anything about the file.
    BassSound notInitialised;
    EXPECT_FALSE(notInitialised.LoadMusic(text.c_str()));
    EXPECT_EQ(notInitialised.getCode(), 8u);
    EXPECT_STREQ(notInitialised.GetMessage(), "BASS have not been successfully initialized.");
}

TEST_F(BassSoundTest, LibraryErrorTexts) {
    // Each library error is produced by a real failing call, then read through GetMessage.
    BassSound sound;
    ASSERT_TRUE(sound.EnumerateDevices());
    // The argument is evaluated before the body runs, so the failing call is the latest library
    // error when GetMessage reads it.
    const auto messageAfter = [&sound](bool failed) {
        EXPECT_TRUE(failed);
        return std::string(sound.GetMessage());
    };
    // Device 7 is beyond the two listed devices, while device 1 in the next check exists but
    // cannot be opened; each has its own text.
    EXPECT_EQ(messageAfter(!BASS_Init(7, 44100, 0, nullptr)),
              "The specified sound device number is invalid.");
    EXPECT_EQ(messageAfter(!BASS_Init(1, 44100, 0, nullptr)),
              "There is no available sound device driver... the device may already be in use.");
    EXPECT_EQ(messageAfter(!BASS_Start()), "BASS have not been successfully initialized.");
    // This Init must succeed and must come after the BASS_Start check: that one needs no open
    // device, and the checks below need one.
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr));
    EXPECT_EQ(messageAfter(!BASS_Init(0, 44100, 0, nullptr)),
              "BASS has already been initialized. You must call BASS_Free before calling "
              "BASS_Init function again.");
    // No stream has handle 99, and the resulting error has no text of its own, so the general one
    // is returned.
    EXPECT_EQ(messageAfter(!BASS_StreamPlay(99, FALSE, 0)),
              "Unknown BASS sound system error has occured.");
    const std::string text = WriteTextFile("words.wav", "words");
    // LoadMusic words a refused text file differently, as LoadMusicFailuresAndTheirTexts shows:
    // there the message is about the file, here about the sound device.
    EXPECT_EQ(messageAfter(BASS_StreamCreateFile(FALSE, text.c_str(), 0, 0, 0) == 0),
              "The specified format is not supported by the sound device. Try changing the "
              "Frequency, Bitrate or other options.");
}

TEST_F(BassSoundTest, PlaysToTheEndAndPostsCloseToTheMainWindow) {
    // 4410 frames at 44100 Hz make 0.1 seconds of music, so each of the two 2205-frame steps below
    // moves the position by 0.05.
    const std::string path = WriteToneFile("end.wav", {kWav16, 44100, 2, 4410, 440.0, 0.5});
    BassSound sound;
    initDevice(sound);
    ASSERT_TRUE(sound.LoadMusic(path.c_str()));
    EXPECT_NE(sound.GetChannel(), 0u);
    EXPECT_EQ(sound.GetPosition(), 0.0f);
    // Init has already started the output, but frames taken before Play must not count towards the
    // position.
    BassNullConsume(1000);
    EXPECT_EQ(sound.GetPosition(), 0.0f) << "output started, music not yet";
    ASSERT_TRUE(sound.Play());
    BassNullConsume(2205);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 0.05f);
    MSG message{};
    EXPECT_FALSE(window_.take(&message));
    BassNullConsume(2205);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 0.1f);
    // The decoder notices the end when it next comes up short.
    BassNullConsume(1000);
    ASSERT_TRUE(window_.take(&message));
    EXPECT_EQ(message.hwnd, window_.handle());
    EXPECT_EQ(message.message, WM_CLOSE);
    EXPECT_FALSE(window_.take(&message)) << "posted once";
    // Output keeps running past the end, yet the position must not grow and no second close
    // request may follow.
    BassNullConsume(4000);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 0.1f) << "the clock stays at the end";
    EXPECT_FALSE(window_.take(&message));
}

TEST_F(BassSoundTest, SpectrumValuesOfThePlayingMusic) {
    // 1000 Hz falls at 1000 * 1024 / 44100 = 23.2, so bin 23 is the peak. The 8000 frames outlast
    // the 2048 consumed below, so the tone is still playing when the spectrum is read.
    const std::string path = WriteToneFile("spectrum.wav", {kWav16, 44100, 1, 8000, 1000.0, 1.0});
    BassSound sound;
    initDevice(sound);
    ASSERT_TRUE(sound.LoadMusic(path.c_str()));
    ASSERT_TRUE(sound.Play());
    BassNullConsume(2048);
    // Playing alone does not refresh the values. They stay 0 until UpdateSpectrum takes a new
    // spectrum.
    EXPECT_EQ(sound.GetSpectrumValue(23), 0.0f) << "nothing read yet";
    sound.UpdateSpectrum();
    EXPECT_GT(sound.GetSpectrumValue(23), 0.8f);
    EXPECT_GT(sound.GetSpectrumValue(23), sound.GetSpectrumValue(22));
    EXPECT_GT(sound.GetSpectrumValue(23), sound.GetSpectrumValue(24));
    EXPECT_LT(sound.GetSpectrumValue(1), 0.01f);
    // Indices below 0 or from 512 upwards give 0 instead of reading outside the table.
    EXPECT_EQ(sound.GetSpectrumValue(-1), 0.0f);
    EXPECT_EQ(sound.GetSpectrumValue(512), 0.0f);
    EXPECT_EQ(sound.GetSpectrumValue(1 << 30), 0.0f);
}

TEST(AudioPortModule, ExportsTheFactoryAndItsNumbers) {
    // Loaded the way the program's sound host loads it: by file name from the program folder.
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    HMODULE module = LoadLibraryA("AudioPort.dll");
    ASSERT_NE(module, nullptr);
    auto create = reinterpret_cast<CreateSoundInterfaceFunction>(
        GetProcAddress(module, "CreateSoundInterface"));
    auto version = reinterpret_cast<float (*)()>(GetProcAddress(module, "LibraryVersion"));
    auto number = reinterpret_cast<int (*)()>(GetProcAddress(module, "SoundInterfaceNumber"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(version, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_FLOAT_EQ(version(), 0.4f);
    EXPECT_EQ(number(), 1);
    // The factory creates an object for number 0 and returns null for number 1.
    EXPECT_EQ(create(1), nullptr);
    SoundInterface* sound = create(0);
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->GetName(), "BASS");
    EXPECT_EQ(sound->GetDeviceCount(), 0u);
    EXPECT_STREQ(sound->GetDeviceName(0), "");
    // The object goes before the module is unloaded, because its virtual functions, the destructor
    // included, live in that module.
    delete sound;
    EXPECT_EQ(GetProcAddress(module, "BASS_Init"), nullptr) << "only the three exports are visible";
    EXPECT_TRUE(FreeLibrary(module));
}

} // namespace
