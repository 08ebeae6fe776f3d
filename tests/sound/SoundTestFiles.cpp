/*
 * Creates the temporary tone and text files that the sound tests load. Both writers take their
 * path from TempPath, which removes a leftover file and records the path for deletion at exit.
 * WriteToneFile reports failure with an empty path, while WriteTextFile returns its path without
 * checking the write.
 */
#include "tests/sound/SoundTestFiles.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Paths carry the process id, so parallel runs of the suite never share a file; they are
// removed when the process ends.
std::vector<std::string>& CreatedPaths() {
    static std::vector<std::string> paths;
    return paths;
}

void RemoveCreatedPaths() {
    for (const std::string& path : CreatedPaths()) {
        std::remove(path.c_str());
    }
}

std::string TempPath(const std::string& name) {
    // This call builds the static list before atexit registers the handler. Exit work runs in
    // reverse order, so the handler still finds the list alive.
    if (CreatedPaths().empty()) {
        std::atexit(RemoveCreatedPaths);
    }
    const std::string path =
        ::testing::TempDir() + "sound_" + std::to_string(getpid()) + "_" + name;
    // MissingFilePath depends on this removal to return a path without a file.
    std::remove(path.c_str());
    CreatedPaths().push_back(path);
    return path;
}

} // namespace

std::string WriteToneFile(const std::string& name, const ToneFile& tone) {
    const std::string path = TempPath(name);
    SF_INFO info{};
    info.samplerate = tone.rate;
    info.channels = tone.channels;
    info.format = tone.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return "";
    }
    std::vector<float> samples(static_cast<size_t>(tone.frames) * tone.channels);
    for (int f = 0; f < tone.frames; ++f) {
        const double value =
            tone.frequency == 0.0
                ? tone.amplitude
                : tone.amplitude * std::sin(2.0 * kPi * tone.frequency * f / tone.rate);
        for (int c = 0; c < tone.channels; ++c) {
            samples[static_cast<size_t>(f) * tone.channels + c] = static_cast<float>(value);
        }
    }
    const sf_count_t written = sf_writef_float(file, samples.data(), tone.frames);
    sf_close(file);
    return written == tone.frames ? path : "";
}

std::string WriteTextFile(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    std::ofstream(path) << text;
    return path;
}

std::string MissingFilePath(const std::string& name) {
    return TempPath(name);
}
