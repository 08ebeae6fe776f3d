/*
 * Divides the frame count by the sample rate libsndfile reports on opening, so 441000 frames at
 * 44100 Hz give 10.0 seconds.
 */
#include "resources/MusicLength.h"

#include <sndfile.h>

double MusicLengthSeconds(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return -1.0;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr) {
        return -1.0;
    }
    sf_close(file);
    if (info.samplerate <= 0 || info.frames < 0) {
        return -1.0;
    }
    return static_cast<double>(info.frames) / static_cast<double>(info.samplerate);
}
