// The capture tool's music reader decodes blocks on demand and keeps up with a clock that
// plays forward: whatever order the times come in (forward, back, far ahead, before the
// start, past the end), the samples, the spectrum and the length are those of a whole decode
// of the file.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/bass/FftAnalyser.h"
#include "tools/capture/CaptureSound.h"

namespace {

constexpr int kRate = 22050;
constexpr int kFrames = 300000; // longer than several blocks

// Each run writes one synthesized stereo file in the format given by the parameter and decodes it
// whole with libsndfile into reference_. The tests then hold CaptureSound to those mono samples,
// so both sides start from the same encoded file.
class CaptureSoundTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The process id and the format keep parallel runs from overwriting each other's file.
        path_ = ::testing::TempDir() + "capture_sound_" + std::to_string(getpid()) + "_" +
                std::to_string(GetParam()) + (GetParam() == SF_FORMAT_OGG ? ".ogg" : ".wav");
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        // SF_FORMAT_OGG names only the container, so the Vorbis subtype is added here; the WAV
        // parameter already carries its PCM subtype.
        info.format = GetParam() == SF_FORMAT_OGG ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : GetParam();
        SNDFILE* file = sf_open(path_.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        std::vector<float> frames(2 * static_cast<std::size_t>(kFrames));
        for (int i = 0; i < kFrames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The left tone climbs steadily from 200 Hz, so samples taken from a wrong position do
            // not match by repetition. The amplitudes average to at most 0.375, well clear of
            // clipping.
            frames[2 * i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * (200.0 + 40.0 * t) * t));
            frames[2 * i + 1] = static_cast<float>(0.25 * std::sin(2.0 * M_PI * 3000.0 * t));
        }
        ASSERT_EQ(sf_writef_float(file, frames.data(), kFrames), kFrames);
        sf_close(file);
        // The reference: the whole file decoded in one go, channels averaged.
        SF_INFO readInfo{};
        // Expected samples come from the file, not from the sines above, because 16-bit rounding
        // and lossy Vorbis both change the values.
        file = sf_open(path_.c_str(), SFM_READ, &readInfo);
        ASSERT_NE(file, nullptr);
        std::vector<float> all(2 * static_cast<std::size_t>(readInfo.frames) + 2);
        const sf_count_t got = sf_readf_float(file, all.data(), readInfo.frames);
        sf_close(file);
        for (sf_count_t i = 0; i < got; ++i) {
            reference_.push_back((all[2 * i] + all[2 * i + 1]) / 2.0f);
        }
    }
    void TearDown() override { std::remove(path_.c_str()); }

    std::string path_;
    std::vector<float> reference_;
};

TEST_P(CaptureSoundTest, BlocksInAnyOrderMatchAWholeDecode) {
    CaptureSound sound;
    ASSERT_TRUE(sound.LoadMusic(path_.c_str()));
    EXPECT_DOUBLE_EQ(sound.duration(), static_cast<double>(reference_.size()) / kRate);
    const int64_t size = static_cast<int64_t>(reference_.size());
    // The starts step forward, jump ahead, go back, and cross both ends. At size - 500 the block
    // holds 500 real samples and then 524 zeros; at -300 it holds 300 zeros and then frames 0 to
    // 723; at size + 10 it is all zeros.
    for (const int64_t first :
         {int64_t{0}, int64_t{5000}, int64_t{90000}, int64_t{70000}, int64_t{250000}, int64_t{1000},
          size - 500, int64_t{-300}, size + 10}) {
        const std::vector<float> samples = sound.monoSamples(first, 1024);
        ASSERT_EQ(samples.size(), 1024u);
        for (int n = 0; n < 1024; ++n) {
            const int64_t frame = first + n;
            const float expected =
                frame >= 0 && frame < size ? reference_[static_cast<std::size_t>(frame)] : 0.0f;
            ASSERT_FLOAT_EQ(samples[static_cast<std::size_t>(n)], expected)
                << "frame " << frame << " of a block from " << first;
        }
    }
}

TEST_P(CaptureSoundTest, SpectrumDependsOnlyOnTheTime) {
    CaptureSound forward;
    CaptureSound fresh;
    ASSERT_TRUE(forward.LoadMusic(path_.c_str()));
    for (double t = 0.0; t < 10.0; t += 0.37) {
        forward.setTime(t);
        forward.UpdateSpectrum();
    }
    forward.setTime(3.3);
    forward.UpdateSpectrum();
    ASSERT_TRUE(fresh.LoadMusic(path_.c_str()));
    fresh.setTime(3.3);
    fresh.UpdateSpectrum();
    for (int bin = 0; bin < 512; ++bin) {
        ASSERT_EQ(forward.GetSpectrumValue(bin), fresh.GetSpectrumValue(bin)) << bin;
    }
    // A clock that plays on for several blocks before the spectrum is first asked for (the
    // decoder keeps up with it), against one set straight to that time.
    CaptureSound played;
    CaptureSound jumped;
    ASSERT_TRUE(played.LoadMusic(path_.c_str()));
    ASSERT_TRUE(jumped.LoadMusic(path_.c_str()));
    for (double t = 0.0; t < 12.0; t += 1.0 / 15.0) {
        played.setTime(t);
    }
    played.setTime(12.0);
    played.UpdateSpectrum();
    jumped.setTime(12.0);
    jumped.UpdateSpectrum();
    for (int bin = 0; bin < 512; ++bin) {
        ASSERT_EQ(played.GetSpectrumValue(bin), jumped.GetSpectrumValue(bin)) << bin;
    }
    float loudest = 0.0f;
    for (int bin = 0; bin < 512; ++bin) {
        loudest = std::max(loudest, fresh.GetSpectrumValue(bin));
    }
    EXPECT_GT(loudest, 0.05f) << "the tones are there";
}

// The show's clock at 60 steps a second, for frame times around every block boundary (65,536
// frames a block): each window that straddles a boundary, and each after it, reads the samples
// a straight decode gives, without going back to the start of the file.
TEST_P(CaptureSoundTest, WindowsAcrossBlockBoundariesNeverReopenTheFile) {
    CaptureSound sound;
    ASSERT_TRUE(sound.LoadMusic(path_.c_str()));
    FftAnalyser fft;
    std::vector<float> window(kSpectrumFftSize);
    float expected[kSpectrumBins];
    int straddling = 0;
    const int64_t size = static_cast<int64_t>(reference_.size());
    for (int step = 0; step < 60 * 13; ++step) {
        const double t = step / 60.0;
        sound.setTime(t);
        sound.UpdateSpectrum();
        const int64_t first = static_cast<int64_t>(std::floor(t * kRate)) - kSpectrumFftSize;
        for (int n = 0; n < kSpectrumFftSize; ++n) {
            const int64_t frame = first + n;
            window[static_cast<std::size_t>(n)] =
                frame >= 0 && frame < size ? reference_[static_cast<std::size_t>(frame)] : 0.0f;
        }
        const int64_t last = first + kSpectrumFftSize - 1;
        if (first > 0 && first / 65536 != last / 65536) {
            ++straddling;
        }
        fft.compute(window.data(), expected);
        for (int bin = 0; bin < kSpectrumBins; ++bin) {
            ASSERT_EQ(sound.GetSpectrumValue(bin), expected[bin]) << "bin " << bin << " at " << t;
        }
    }
    EXPECT_GE(straddling, 3) << "the clock crosses block boundaries inside a window";
    EXPECT_EQ(sound.reopens(), 0);
    // A time before the kept samples still reads right, by decoding from the start again.
    sound.setTime(1.0);
    sound.UpdateSpectrum();
    EXPECT_EQ(sound.reopens(), 1);
    const std::vector<float> again = sound.monoSamples(kRate - kSpectrumFftSize, 4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(again[static_cast<std::size_t>(n)],
                        reference_[static_cast<std::size_t>(kRate - kSpectrumFftSize + n)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CaptureSoundTest,
                         ::testing::Values(SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names.
                             return std::string(param.param == SF_FORMAT_OGG ? "Ogg" : "Wav");
                         });

} // namespace
