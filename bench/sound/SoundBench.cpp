// The two sound calls that run many times per frame: the music position (the show's clock)
// and the spectrum refresh, measured on the null device with music playing.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bass/BassTesting.h"
#include "sound_bass/BassSound.h"

namespace {

constexpr int kRate = 44100;

// A second of a stereo chord in a fresh temporary WAV file; empty on failure.
std::string WriteMusic() {
    char directory[] = "/tmp/sound_benchXXXXXX";
    if (mkdtemp(directory) == nullptr) {
        return "";
    }
    const std::string path = std::string(directory) + "/chord.wav";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return "";
    }
    std::vector<float> samples(2 * kRate);
    for (int f = 0; f < kRate; ++f) {
        const double t = static_cast<double>(f) / kRate;
        const auto value = static_cast<float>(0.3 * std::sin(2 * M_PI * 220 * t) +
                                              0.3 * std::sin(2 * M_PI * 330 * t));
        samples[2 * f] = value;
        samples[2 * f + 1] = value;
    }
    sf_writef_float(file, samples.data(), kRate);
    sf_close(file);
    return path;
}

// A BassSound playing the chord on the null device, a quarter second in.
class PlayingSound {
public:
    PlayingSound() : path_(WriteMusic()) {
        BassSelectBackend(BassBackend::Null, {{"Bench output", true}});
        ok_ = !path_.empty() && sound_.EnumerateDevices();
        sound_.SetDevice(0);
        sound_.SetFrequency(kRate);
        ok_ = ok_ && sound_.Init(nullptr, false) && sound_.LoadMusic(path_.c_str()) &&
              sound_.Play() && BassNullConsume(kRate / 4) != 0;
    }
    ~PlayingSound() {
        sound_.Shutdown();
        if (!path_.empty()) {
            std::remove(path_.c_str());
            rmdir(path_.substr(0, path_.rfind('/')).c_str());
        }
    }
    bool ok() const { return ok_; }
    BassSound& sound() { return sound_; }

private:
    std::string path_;
    BassSound sound_;
    bool ok_ = false;
};

void BM_GetPosition(benchmark::State& state) {
    PlayingSound playing;
    if (!playing.ok()) {
        state.SkipWithError("could not start the music");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(playing.sound().GetPosition());
    }
}
BENCHMARK(BM_GetPosition);

void BM_UpdateSpectrum(benchmark::State& state) {
    PlayingSound playing;
    if (!playing.ok()) {
        state.SkipWithError("could not start the music");
        return;
    }
    for (auto _ : state) {
        playing.sound().UpdateSpectrum();
        benchmark::DoNotOptimize(playing.sound().GetSpectrumValue(1));
    }
}
BENCHMARK(BM_UpdateSpectrum);

} // namespace
