// The music entry, decoded once with the sound layer's decoder: its format and length, and
// the spectrum behaviour the third scene relies on (bin 1 above 0.2 on every beat from 57 to
// 71 s, below it between beats and before the loud stretch).
#include "tests/assetgen/ShowPacks.h"

#include "platform/bass/MusicDecoder.h"
#include "platform/bass/FftAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 1.76 / 4.0;
constexpr double kGrid = 42.4; // the third scene's bar grid
constexpr double kLoudStart = 57.0;
constexpr double kLoudEnd = 71.0;
constexpr float kThreshold = 0.2f;

// The drop at 57 s, then every beat of the grid from 42.4 s up to 71 s.
std::vector<double> loudHits() {
    std::vector<double> hits{kLoudStart};
    for (int k = 0; kGrid + k * kBeat < kLoudEnd; ++k) {
        const double t = kGrid + k * kBeat;
        if (t >= kLoudStart + 0.1) {
            hits.push_back(t);
        }
    }
    return hits;
}

class ShowMusic : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto& entries = showPack("data2.zpk").entries;
        const auto found = entries.find(1);
        if (found == entries.end()) {
            return;
        }
        std::unique_ptr<MusicDecoder> decoder = MusicDecoder::open(
            std::vector<unsigned char>(found->second.begin(), found->second.end()), kRate);
        if (!decoder) {
            return;
        }
        rate_ = decoder->sourceRate();
        channels_ = decoder->channels();
        std::vector<float> block(4096 * static_cast<size_t>(channels_));
        for (;;) {
            const size_t n = decoder->read(block.data(), 4096);
            for (size_t i = 0; i < n; ++i) {
                float sum = 0.0f;
                for (int c = 0; c < channels_; ++c) {
                    sum += block[i * channels_ + c];
                }
                mono_.push_back(sum / channels_);
                if (channels_ == 2) {
                    side_ += std::fabs(block[i * 2] - block[i * 2 + 1]);
                }
            }
            if (n < 4096) {
                break;
            }
        }
    }

    // Bin 1 of the spectrum of the 1024 samples before time t, as the sound layer computes it.
    static float binOne(double t) {
        static FftAnalyser spectrum;
        float window[kSpectrumFftSize];
        float magnitudes[kSpectrumBins];
        const long end = std::lround(t * kRate);
        for (int n = 0; n < kSpectrumFftSize; ++n) {
            const long i = end - kSpectrumFftSize + n;
            window[n] = i >= 0 && i < static_cast<long>(mono_.size()) ? mono_[i] : 0.0f;
        }
        spectrum.compute(window, magnitudes);
        return magnitudes[1];
    }

    static double rms(double from, double to) {
        double sum = 0.0;
        const size_t a = static_cast<size_t>(from * kRate);
        const size_t b = std::min(mono_.size(), static_cast<size_t>(to * kRate));
        for (size_t i = a; i < b; ++i) {
            sum += mono_[i] * mono_[i];
        }
        return b > a ? std::sqrt(sum / (b - a)) : 0.0;
    }

    static inline int rate_ = 0;
    static inline int channels_ = 0;
    static inline double side_ = 0.0;
    static inline std::vector<float> mono_;
};

TEST_F(ShowMusic, IsStereo44100HzAndOutlastsTheLastScene) {
    ASSERT_FALSE(mono_.empty()) << "the music entry does not decode";
    EXPECT_EQ(rate_, 44100);
    EXPECT_EQ(channels_, 2);
    const double seconds = static_cast<double>(mono_.size()) / kRate;
    EXPECT_GE(seconds, 240.0);
    EXPECT_LE(seconds, 245.0);
    EXPECT_GT(side_, 1000.0) << "left and right differ";
}

TEST_F(ShowMusic, StartsAtOnceAndPlaysThroughout) {
    ASSERT_FALSE(mono_.empty());
    EXPECT_GT(rms(0.0, 0.3), 0.02) << "no leading silence";
    for (int second = 0; second < 239; ++second) {
        EXPECT_GT(rms(second, second + 1.0), 0.01) << "second " << second;
    }
    // Peaks stay inside full scale (the decoder may overshoot a little).
    float peak = 0.0f;
    for (float s : mono_) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.05f);
}

TEST_F(ShowMusic, EveryBeatOfTheLoudStretchFlashesOnceAndBriefly) {
    ASSERT_FALSE(mono_.empty());
    int flashes = 0;
    int longestRun = 0;
    int run = 0;
    for (double t = kLoudStart; t < kLoudEnd; t += 0.01) {
        const bool above = binOne(t) > kThreshold;
        if (above && run == 0) {
            ++flashes;
        }
        run = above ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    const std::vector<double> hits = loudHits();
    EXPECT_EQ(flashes, static_cast<int>(hits.size()));
    EXPECT_LE(longestRun, 15) << "above the threshold for at most 150 ms at a time";
    for (size_t k = 0; k < hits.size(); ++k) {
        float peak = 0.0f;
        for (double t = hits[k]; t < hits[k] + 0.06; t += 0.005) {
            peak = std::max(peak, binOne(t));
        }
        EXPECT_GT(peak, kThreshold) << "hit " << k << " at " << hits[k] << " s";
        // Half-way to the next hit (or to the end) the level is back under the threshold.
        const double next = k + 1 < hits.size() ? hits[k + 1] : kLoudEnd;
        EXPECT_LT(binOne((hits[k] + next) / 2.0 + 0.03), kThreshold) << "after hit " << k;
    }
}

// The setup dialog also offers 22050 Hz output; the sound layer then resamples and takes its
// spectrum from the slower samples, where bin 1 is 21.5 Hz. The loud beats still flash.
TEST(ShowMusicAtHalfRate, EveryBeatOfTheLoudStretchStillFlashes) {
    const auto& bytes = showPack("data2.zpk").entries.at(1);
    std::unique_ptr<MusicDecoder> decoder =
        MusicDecoder::open(std::vector<unsigned char>(bytes.begin(), bytes.end()), kRate / 2);
    ASSERT_TRUE(decoder);
    const int channels = decoder->channels();
    std::vector<float> mono;
    std::vector<float> block(4096 * static_cast<size_t>(channels));
    const size_t wanted = static_cast<size_t>((kLoudEnd + 1.0) * kRate / 2);
    while (mono.size() < wanted) {
        const size_t n = decoder->read(block.data(), 4096);
        for (size_t i = 0; i < n; ++i) {
            mono.push_back(0.5f * (block[i * channels] + block[i * channels + channels - 1]));
        }
        if (n < 4096) {
            break;
        }
    }
    FftAnalyser spectrum;
    float window[kSpectrumFftSize];
    float magnitudes[kSpectrumBins];
    int flashes = 0;
    bool above = false;
    for (double t = kLoudStart; t < kLoudEnd; t += 0.01) {
        const long end = std::lround(t * kRate / 2);
        for (int n = 0; n < kSpectrumFftSize; ++n) {
            const long i = end - kSpectrumFftSize + n;
            window[n] = i >= 0 && i < static_cast<long>(mono.size()) ? mono[i] : 0.0f;
        }
        spectrum.compute(window, magnitudes);
        const bool now = magnitudes[1] > kThreshold;
        flashes += now && !above ? 1 : 0;
        above = now;
    }
    EXPECT_EQ(flashes, static_cast<int>(loudHits().size()));
}

TEST_F(ShowMusic, StaysBelowTheFlashLevelBeforeTheLoudStretch) {
    ASSERT_FALSE(mono_.empty());
    float peak = 0.0f;
    for (double t = 42.4; t < kLoudStart - 0.05; t += 0.01) {
        peak = std::max(peak, binOne(t));
    }
    EXPECT_LT(peak, kThreshold);
}

} // namespace
