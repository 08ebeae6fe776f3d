// Any bytes given to the capture sound interface as a music file: decoding and the spectrum at
// a few times must never fault.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzScratchFile.h"
#include "tools/capture/CaptureSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteFuzzScratch(data, size)) {
        return 0;
    }
    CaptureSound sound;
    if (sound.LoadMusic(FuzzScratchPath().c_str())) {
        for (double t : {0.0, 0.01, sound.duration() * 0.5, sound.duration(), 1.0e6}) {
            sound.setTime(t);
            sound.UpdateSpectrum();
            volatile float value = sound.GetSpectrumValue(3);
            (void)value;
        }
    }
    return 0;
}
