// The one JPEG decoder behind every texture loader (libjpeg-turbo). A picture comes out as
// tightly packed 8-bit RGB, rows top to bottom, no row padding: a grey picture as three equal
// components per pixel, a four-component (CMYK) one as its first three components. Decoding
// never reads outside the given bytes and never aborts the process: a malformed or truncated
// stream, an unsupported kind, a picture larger than the pixel limit or a failed allocation is
// a decode failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Pictures are refused beyond this many pixels (about 200 MB of RGB).
constexpr size_t kMaxJpegPixels = size_t{1} << 26;

struct JpegPicture {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> pixels; // width * height * 3 bytes
};

// Decodes size bytes at data. On failure returns false and leaves picture empty.
bool decodeJpegMemory(const uint8_t* data, size_t size, JpegPicture& picture,
                      size_t maxPixels = kMaxJpegPixels);
// Decodes the file; a null name or a file that cannot be opened is a failure.
bool decodeJpegFile(const char* fileName, JpegPicture& picture, size_t maxPixels = kMaxJpegPixels);
