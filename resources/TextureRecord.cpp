/*
 * The sized constructor derives the GL format, the GL type and the buffer size from the bit depth,
 * and the destructor gives back both the buffer and the texture name. A null pixels pointer is the
 * only sign that no buffer was made.
 */
#include "resources/TextureRecord.h"

#include <cstddef>
#include <new>

namespace {

// The largest pixel copy a record allocates: a 16384 x 16384 picture of 4-byte pixels.
constexpr size_t kMaxPixelBytes = size_t{1} << 30;

// Bytes per pixel of the sized constructor's buffer; 0 for a depth it does not know.
size_t bytesPerPixel(uint16_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
    case 32:
        return 4;
    default:
        return 0;
    }
}

} // namespace

TextureRecord::TextureRecord()
    : name(0), width(0), height(0), bitsPerPixel(0), pixels(nullptr), format(0), type(0) {}

TextureRecord::TextureRecord(int32_t widthIn, int32_t heightIn, uint16_t bitsPerPixelIn,
                             bool allocate)
    : name(0), width(widthIn), height(heightIn), bitsPerPixel(bitsPerPixelIn), pixels(nullptr),
      format(0), type(0) {
    switch (bitsPerPixel) {
    case 8:
        format = GL_COLOR_INDEX;
        type = GL_UNSIGNED_BYTE;
        break;
    case 16:
        format = GL_LUMINANCE;
        type = GL_UNSIGNED_SHORT;
        break;
    case 24:
    case 32:
        format = GL_RGB8;
        type = GL_UNSIGNED_INT;
        break;
    default:
        break;
    }
    const size_t unit = bytesPerPixel(bitsPerPixel);
    if (!allocate || unit == 0 || width < 0 || height < 0) {
        return;
    }
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    // Dividing the limit avoids overflow in the product: at height 16384 and 4 bytes per pixel the
    // widest picture allowed is 2^30 / 16384 / 4 = 16384. The test for zero height prevents a
    // division by zero.
    if (h != 0 && w > kMaxPixelBytes / h / unit) {
        return;
    }
    pixels = new (std::nothrow) uint8_t[w * h * unit]();
}

TextureRecord::~TextureRecord() {
    delete[] pixels;
    pixels = nullptr;
    // Without a texture name no GL call is made; with one, the GL context must still be current
    // here.
    if (name != 0) {
        glDeleteTextures(1, &name);
    }
}
