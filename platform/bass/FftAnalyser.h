// The magnitude spectrum that the sound layer hands out for BASS_DATA_FFT1024, and that the
// asset generator uses to check the show's music: 512 magnitudes of a 1024-point FFT.
//
// Scale: the 1024 mono samples (full scale = +-1.0) are multiplied by a periodic Hann window
// w[n] = 0.5 - 0.5 cos(2 pi n / 1024), transformed, and each magnitude |X[k]| is multiplied
// by 4 / 1024. The window's sum is 512, so a sine of amplitude A whose frequency sits on the
// centre of bin k reads A in bin k (about 0.5 A in each neighbour, near 0 further out). Bin k
// covers frequency k * rate / 1024. A constant offset c reads 2c in bin 0. The Nyquist bin
// (512) is not returned.
#pragma once

#include <kiss_fftr.h>

constexpr int kSpectrumFftSize = 1024;
constexpr int kSpectrumBins = 512;

class FftAnalyser {
public:
    FftAnalyser();
    ~FftAnalyser();
    FftAnalyser(const FftAnalyser&) = delete;
    FftAnalyser& operator=(const FftAnalyser&) = delete;

    // samples: kSpectrumFftSize mono samples, oldest first. magnitudes: kSpectrumBins values
    // written as described above. Non-finite input gives non-finite output, never a fault.
    void compute(const float* samples, float* magnitudes);

private:
    kiss_fftr_cfg config_;
    float window_[kSpectrumFftSize];
    kiss_fft_scalar input_[kSpectrumFftSize];
    kiss_fft_cpx output_[kSpectrumFftSize / 2 + 1];
};
