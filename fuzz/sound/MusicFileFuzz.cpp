// Feeds arbitrary bytes as a music file through the layer's whole decoding path: the stream
// is created from a file, played to its end on the null device (resampled when the first
// byte says so), with position and spectrum read along the way.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzScratchFile.h"
#include "platform/bass/Bass.h"
#include "platform/bass/BassTesting.h"

namespace {

// At most this many device buffers per input, so decoders that expand a few bytes into a
// long silence cannot stall the run.
constexpr int kMaxBuffers = 64;
constexpr DWORD kBufferFrames = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        BassSelectBackend(BassBackend::Null, {{"Fuzz output", true}});
        return true;
    }();
    if (!ready || !WriteFuzzScratch(data, size)) {
        return 0;
    }
    const DWORD rate = size > 0 && (data[0] & 1) != 0 ? 22050 : 44100;
    if (!BASS_Init(0, rate, size > 1 ? data[1] & 3 : 0, nullptr) || !BASS_Start()) {
        return 0;
    }
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, FuzzScratchPath().c_str(), 0, 0,
                                                 BASS_MP3_SETPOS | BASS_STREAM_AUTOFREE);
    if (stream != 0 && BASS_StreamPlay(stream, FALSE, 0)) {
        float spectrum[512];
        QWORD last = 0;
        for (int i = 0; i < kMaxBuffers; ++i) {
            BassNullConsume(kBufferFrames);
            const QWORD position = BASS_ChannelGetPosition(stream);
            if (position < last) {
                std::abort();
            }
            last = position;
            BASS_ChannelGetData(stream, spectrum, BASS_DATA_FFT1024);
            if (!BASS_StreamPlay(stream, FALSE, 0)) {
                break; // played to its end and freed
            }
        }
        BASS_ChannelBytes2Seconds(stream, last);
    }
    BASS_Free();
    return 0;
}
