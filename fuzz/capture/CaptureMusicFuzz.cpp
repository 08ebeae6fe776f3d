// Any bytes given to the capture sound interface as a music file: decoding and the spectrum at
// a few times must never fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tools/capture/CaptureSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/capture-fuzz-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        return 0;
    }
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        CaptureSound sound;
        if (sound.LoadMusic(path.c_str())) {
            for (double t : {0.0, 0.01, sound.duration() * 0.5, sound.duration(), 1.0e6}) {
                sound.setTime(t);
                sound.UpdateSpectrum();
                volatile float value = sound.GetSpectrumValue(3);
                (void)value;
            }
        }
    }
    unlink(path.c_str());
    return 0;
}
