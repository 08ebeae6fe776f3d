#include "tools/capture/CaptureSound.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>

void CaptureSound::SetDevice(int) {}

bool CaptureSound::IsFrequencySupported(uint32_t) {
    return true;
}

bool CaptureSound::GetDeviceCaps(uint32_t) {
    return false;
}

uint32_t CaptureSound::GetDeviceCount() {
    return 1;
}

bool CaptureSound::IsDeviceAvailable(uint32_t index) {
    return index == 0;
}

const char* CaptureSound::GetDeviceName(uint32_t index) {
    return index == 0 ? "Capture clock" : "";
}

bool CaptureSound::EnumerateDevices() {
    return true;
}

void CaptureSound::SetFrequency(uint32_t) {}

void CaptureSound::ShowError() {
    std::fprintf(stderr, "velorin-capture: %s\n", error_.empty() ? "sound error" : error_.c_str());
}

bool CaptureSound::Init(HWND*, bool) {
    return true;
}

bool CaptureSound::Shutdown() {
    return true;
}

void CaptureSound::SetOption(uint32_t) {}

bool CaptureSound::LoadMusic(const char* path) {
    mono_.clear();
    rate_ = 0;
    if (path == nullptr) {
        error_ = "no music file";
        return false;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr) {
        error_ = std::string("cannot decode the music: ") + sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        error_ = "the music has no usable format";
        return false;
    }
    const int channels = info.channels;
    std::vector<float> block(static_cast<std::size_t>(4096) * static_cast<std::size_t>(channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(file, block.data(), 4096);
        if (frames <= 0) {
            break;
        }
        for (sf_count_t f = 0; f < frames; ++f) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) {
                sum += block[static_cast<std::size_t>(f * channels + c)];
            }
            mono_.push_back(sum / static_cast<float>(channels));
        }
    }
    sf_close(file);
    rate_ = info.samplerate;
    path_ = path;
    return true;
}

bool CaptureSound::Play() {
    return true;
}

const char* CaptureSound::GetName() {
    return "Capture";
}

float CaptureSound::GetPosition() {
    return static_cast<float>(time_);
}

double CaptureSound::duration() const {
    return rate_ > 0 ? static_cast<double>(mono_.size()) / rate_ : 0.0;
}

void CaptureSound::UpdateSpectrum() {
    // The 1024 samples that end at the position; silence before the start and after the end.
    const double endFrame = std::floor(time_ * rate_);
    for (int n = 0; n < kSpectrumFftSize; ++n) {
        const double frame = endFrame - (kSpectrumFftSize - n);
        float sample = 0.0f;
        if (rate_ > 0 && frame >= 0.0 && frame < static_cast<double>(mono_.size())) {
            sample = mono_[static_cast<std::size_t>(frame)];
        }
        window_[n] = sample;
    }
    spectrum_.compute(window_, magnitudes_);
}

float CaptureSound::GetSpectrumValue(int index) {
    if (index < 0 || index >= kSpectrumBins) {
        return 0.0f;
    }
    return magnitudes_[index];
}

uint32_t CaptureSound::GetChannel() {
    return 1;
}
