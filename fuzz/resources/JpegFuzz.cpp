// Fuzz target for the JPEG decoder: the bytes are a JPEG stream. A decoded picture must have
// a positive size within the limit and a buffer of exactly width * height * 3 bytes (ASan checks
// the last byte is inside it).
#include "resources/JpegDecoder.h"

#include <cstdlib>

namespace {

// Smaller than the program's limit so that a single input decodes in milliseconds.
constexpr size_t kFuzzMaxPixels = size_t{1} << 22;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JpegPicture picture;
    if (decodeJpegMemory(data, size, picture, kFuzzMaxPixels)) {
        if (picture.width <= 0 || picture.height <= 0 || !picture.pixels ||
            size_t(picture.width) * size_t(picture.height) > kFuzzMaxPixels) {
            std::abort();
        }
        const size_t last = size_t(picture.width) * size_t(picture.height) * 3 - 1;
        volatile uint8_t touch = picture.pixels[last];
        (void)touch;
    } else if (picture.pixels || picture.width != 0) {
        std::abort();
    }
    return 0;
}
