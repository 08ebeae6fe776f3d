/*
 * Checks FftAnalyser::compute against signals whose spectrum can be worked out by hand. Sine
 * builds one block of samples, compute fills a magnitude buffer sized by the caller, and PeakBin
 * finds the loudest bin. The expected values are those of a Hann window scaled so that a
 * full-scale sine centred on a bin reads 1.
 */
#include "platform/bass/FftAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> Sine(double frequency, double rate, double amplitude) {
    std::vector<float> samples(kSpectrumFftSize);
    for (int n = 0; n < kSpectrumFftSize; ++n) {
        samples[n] = static_cast<float>(amplitude * std::sin(2.0 * kPi * frequency * n / rate));
    }
    return samples;
}

// The comparison is strict, so the lowest bin wins a tie.
int PeakBin(const std::vector<float>& magnitudes) {
    int best = 0;
    for (int k = 1; k < kSpectrumBins; ++k) {
        if (magnitudes[k] > magnitudes[best]) {
            best = k;
        }
    }
    return best;
}

} // namespace

TEST(FftAnalyser, FullScaleSineCentredOnBinReadsOne) {
    FftAnalyser spectrum;
    std::vector<float> magnitudes(kSpectrumBins);
    for (int bin : {2, 5, 93, 300, 510}) {
        // With the rate equal to the block size, the frequency is the number of whole cycles per
        // block, which is the bin number.
        spectrum.compute(Sine(bin, kSpectrumFftSize, 1.0).data(), magnitudes.data());
        EXPECT_NEAR(magnitudes[bin], 1.0f, 1e-3f) << "bin " << bin;
        // A Hann window spreads a centred sine into both neighbours at half height and no further.
        EXPECT_NEAR(magnitudes[bin - 1], 0.5f, 1e-3f) << "bin " << bin;
        EXPECT_NEAR(magnitudes[bin + 1], 0.5f, 1e-3f) << "bin " << bin;
        if (bin + 3 < kSpectrumBins) {
            EXPECT_LT(magnitudes[bin + 3], 1e-3f) << "bin " << bin;
        }
    }
}

TEST(FftAnalyser, MagnitudeScalesWithAmplitude) {
    FftAnalyser spectrum;
    std::vector<float> magnitudes(kSpectrumBins);
    spectrum.compute(Sine(40, kSpectrumFftSize, 0.25).data(), magnitudes.data());
    EXPECT_NEAR(magnitudes[40], 0.25f, 1e-3f);
    // Bin 1, the one the show watches for loud beats.
    spectrum.compute(Sine(1, kSpectrumFftSize, 0.3).data(), magnitudes.data());
    EXPECT_NEAR(magnitudes[1], 0.3f, 1e-3f);
}

TEST(FftAnalyser, OneKilohertzAt44100PeaksInItsBin) {
    FftAnalyser spectrum;
    std::vector<float> magnitudes(kSpectrumBins);
    spectrum.compute(Sine(1000.0, 44100.0, 1.0).data(), magnitudes.data());
    // 1000 * 1024 / 44100 is 23.2, which rounds to bin 23.
    EXPECT_EQ(PeakBin(magnitudes), static_cast<int>(std::lround(1000.0 * 1024.0 / 44100.0)));
    // Off-centre the peak loses at most the Hann window's scalloping (about 1.4 dB).
    EXPECT_GT(magnitudes[PeakBin(magnitudes)], 0.8f);
}

TEST(FftAnalyser, SilenceAndConstantOffset) {
    FftAnalyser spectrum;
    // Starting at -1 proves that compute writes each bin, even for silence.
    std::vector<float> magnitudes(kSpectrumBins, -1.0f);
    std::vector<float> samples(kSpectrumFftSize, 0.0f);
    spectrum.compute(samples.data(), magnitudes.data());
    for (float m : magnitudes) {
        ASSERT_EQ(m, 0.0f);
    }
    samples.assign(kSpectrumFftSize, 0.5f);
    spectrum.compute(samples.data(), magnitudes.data());
    // A constant has no mirrored half as a sine has, so 0.5 reads as twice its level.
    EXPECT_NEAR(magnitudes[0], 1.0f, 1e-4f);
    EXPECT_NEAR(magnitudes[1], 0.5f, 1e-4f);
    EXPECT_LT(magnitudes[2], 1e-4f);
}
