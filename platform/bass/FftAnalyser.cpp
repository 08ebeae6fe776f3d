/*
 * Windows a block of samples, runs kiss_fftr on it and scales the bins to sine amplitudes. compute
 * works in the object's own buffers, so one instance must not run it on two threads at once.
 */
#include "platform/bass/FftAnalyser.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

constexpr double kPi = 3.14159265358979323846;
// 2 / (sum of the Hann window / 2): a centred sine of amplitude A gives |X[k]| = A * 256.
constexpr float kScale = 4.0f / static_cast<float>(kSpectrumFftSize);

} // namespace

FftAnalyser::FftAnalyser() : config_(kiss_fftr_alloc(kSpectrumFftSize, 0, nullptr, nullptr)) {
    if (config_ == nullptr) {
        throw std::bad_alloc();
    }
    for (int n = 0; n < kSpectrumFftSize; ++n) {
        // Dividing by kSpectrumFftSize, not one less, makes the window periodic: 0 at n = 0, 1 at
        // n = 512.
        window_[n] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * n / kSpectrumFftSize));
    }
}

FftAnalyser::~FftAnalyser() {
    kiss_fftr_free(config_);
}

void FftAnalyser::compute(const float* samples, float* magnitudes) {
    for (int n = 0; n < kSpectrumFftSize; ++n) {
        input_[n] = samples[n] * window_[n];
    }
    kiss_fftr(config_, input_, output_);
    for (int k = 0; k < kSpectrumBins; ++k) {
        const float re = output_[k].r;
        const float im = output_[k].i;
        magnitudes[k] = std::sqrt(re * re + im * im) * kScale;
    }
}
