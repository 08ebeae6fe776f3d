// Music files written with libsndfile for the sound tests.
#pragma once

#include <string>

struct ToneFile {
    int format;       // libsndfile major and minor format, e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16
    int rate;         // frames per second
    int channels;     // every channel carries the same signal
    int frames;       // length
    double frequency; // Hz; 0 gives a constant level of amplitude
    double amplitude; // full scale = 1
};

// Writes the tone to a fresh file in the test's temporary directory and returns its path
// (empty when libsndfile refused to write it).
std::string WriteToneFile(const std::string& name, const ToneFile& tone);
// Writes text to a fresh file in the test's temporary directory and returns its path.
std::string WriteTextFile(const std::string& name, const std::string& text);
// A path in the temporary directory where no file exists.
std::string MissingFilePath(const std::string& name);
