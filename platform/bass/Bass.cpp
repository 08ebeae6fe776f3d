/*
 * Implements the BASS entry points as thin wrappers over the one BassLayer instance and its mixer.
 * Most calls forward their arguments, then report the outcome through Layer().fail with an error
 * code and a failure value, or through Layer().succeed. BASS_ErrorGetCode reads the layer's last
 * error. Creating a stream does more work here: the sound is loaded whole into memory, opened as a
 * decoder at the mixer's rate and handed to the mixer, which therefore has to be open first.
 */
#include "platform/bass/Bass.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/bass/BassLayer.h"

namespace {

constexpr DWORD kVersion = 0x00080001;

BassLayer& Layer() {
    return BassLayer::instance();
}

// Reads length bytes (0 = to the end) at offset of the regular file at path.
// BASS_ERROR_FILEOPEN when it is missing, not a regular file or unreadable.
DWORD ReadFileBytes(const char* path, DWORD offset, DWORD length,
                    std::vector<unsigned char>* bytes) {
    struct stat info {};
    if (path == nullptr || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return BASS_ERROR_FILEOPEN;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    // An offset equal to the size passes and yields no bytes; only an offset beyond the end is an
    // error.
    if (offset > size) {
        return BASS_ERROR_FILEOPEN;
    }
    const uint64_t available = size - offset;
    // A length past the end is shortened rather than refused: 200 bytes at offset 900 of a
    // 1000-byte file become 100.
    const uint64_t wanted = length == 0 ? available : std::min<uint64_t>(length, available);
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return BASS_ERROR_FILEOPEN;
    }
    DWORD error = BASS_OK;
    try {
        // The resize is inside the try so that a failed allocation still reaches fclose below.
        bytes->resize(static_cast<size_t>(wanted));
        if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 ||
            std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size()) {
            error = BASS_ERROR_FILEOPEN;
        }
    } catch (const std::bad_alloc&) {
        error = BASS_ERROR_MEM;
    }
    std::fclose(file);
    return error;
}

} // namespace

DWORD BASS_GetVersion() {
    return Layer().version(kVersion);
}

const char* BASS_GetDeviceDescription(int device) {
    const char* text = Layer().description(device);
    if (text == nullptr) {
        return Layer().fail<const char*>(BASS_ERROR_DEVICE, nullptr);
    }
    Layer().succeed();
    return text;
}

BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND window) {
    const DWORD error = Layer().init(device, freq, flags, window);
    if (error != BASS_OK) {
        return Layer().fail(error, FALSE);
    }
    Layer().succeed();
    return TRUE;
}

BOOL BASS_GetInfo(BASS_INFO* info) {
    const DWORD error = Layer().mixer().info(info);
    if (error != BASS_OK) {
        return Layer().fail(error, FALSE);
    }
    Layer().succeed();
    return TRUE;
}

BOOL BASS_Free() {
    if (!Layer().free()) {
        return Layer().fail(BASS_ERROR_INIT, FALSE);
    }
    Layer().succeed();
    return TRUE;
}

HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags) {
    BassMixer& mixer = Layer().mixer();
    if (!mixer.isOpen()) {
        return Layer().fail<HSTREAM>(BASS_ERROR_INIT, 0);
    }
    std::vector<unsigned char> bytes;
    if (mem) {
        // Memory has no end that could be found, so unlike for a file a length of 0 is refused
        // here.
        if (file == nullptr || length == 0) {
            return Layer().fail<HSTREAM>(BASS_ERROR_ILLPARAM, 0);
        }
        const auto* begin = static_cast<const unsigned char*>(file) + offset;
        try {
            // The bytes are copied, so the stream does not depend on the caller's buffer after
            // this call.
            bytes.assign(begin, begin + length);
        } catch (const std::bad_alloc&) {
            return Layer().fail<HSTREAM>(BASS_ERROR_MEM, 0);
        }
    } else {
        const DWORD error = ReadFileBytes(static_cast<const char*>(file), offset, length, &bytes);
        if (error != BASS_OK) {
            return Layer().fail<HSTREAM>(error, 0);
        }
    }
    // The decoder takes over the buffer, and addStream below takes over the decoder.
    std::unique_ptr<MusicDecoder> decoder = MusicDecoder::open(std::move(bytes), mixer.rate());
    if (decoder == nullptr) {
        return Layer().fail<HSTREAM>(BASS_ERROR_FORMAT, 0);
    }
    const HSTREAM stream = mixer.addStream(std::move(decoder), flags);
    Layer().succeed();
    return stream;
}

// The unnamed QWORD argument is ignored. sync starts at 0, which is also the failure value.
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, uintptr_t procOrMessage, DWORD user) {
    HSYNC sync = 0;
    const DWORD error = Layer().mixer().setSync(handle, type, procOrMessage, user, &sync);
    if (error != BASS_OK) {
        return Layer().fail<HSYNC>(error, 0);
    }
    Layer().succeed();
    return sync;
}

BOOL BASS_Start() {
    const DWORD error = Layer().mixer().start();
    if (error != BASS_OK) {
        return Layer().fail(error, FALSE);
    }
    Layer().succeed();
    return TRUE;
}

BOOL BASS_StreamPlay(HSTREAM handle, BOOL flush, DWORD) {
    // Any nonzero flush counts as true, and the unnamed last argument is ignored.
    const DWORD error = Layer().mixer().play(handle, flush != FALSE);
    if (error != BASS_OK) {
        return Layer().fail(error, FALSE);
    }
    Layer().succeed();
    return TRUE;
}

QWORD BASS_ChannelGetPosition(DWORD handle) {
    QWORD bytes = 0;
    const DWORD error = Layer().mixer().position(handle, &bytes);
    if (error != BASS_OK) {
        // Failure is the QWORD with all bits set, because 0 is a valid position.
        return Layer().fail(error, static_cast<QWORD>(-1));
    }
    Layer().succeed();
    return bytes;
}

float BASS_ChannelBytes2Seconds(DWORD handle, QWORD bytes) {
    float seconds = 0.0f;
    const DWORD error = Layer().mixer().bytesToSeconds(handle, bytes, &seconds);
    if (error != BASS_OK) {
        // A negative time marks failure, since 0 seconds is a valid result.
        return Layer().fail(error, -1.0f);
    }
    Layer().succeed();
    return seconds;
}

DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
    // length is a request code here, not a buffer size, and only the 1024-point FFT is accepted.
    // The caller's buffer needs room for kSpectrumBins floats, the byte count returned on success.
    if (length != BASS_DATA_FFT1024 || buffer == nullptr) {
        return Layer().fail(BASS_ERROR_ILLPARAM, static_cast<DWORD>(-1));
    }
    const DWORD error = Layer().mixer().spectrum(handle, static_cast<float*>(buffer));
    if (error != BASS_OK) {
        return Layer().fail(error, static_cast<DWORD>(-1));
    }
    Layer().succeed();
    return kSpectrumBins * sizeof(float);
}

DWORD BASS_ErrorGetCode() {
    // Calls neither succeed nor fail, so asking for the code does not itself report a new outcome.
    return Layer().lastError();
}
