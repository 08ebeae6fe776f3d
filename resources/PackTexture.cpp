/*
 * Makes GL textures from JPEG data, and blank ones to copy the frame into. The JPEG loaders all
 * end in makeTexture: fromPack finds an entry and hands its bytes to fromMemory, fromFile decodes
 * from disk, and the decode result travels on together with the Upload choice.
 */
#include "resources/PackTexture.h"

#include "resources/DataPack.h"
#include "resources/JpegDecoder.h"
#include "resources/TextureUpload.h"

#include <GL/gl.h>

#include <limits>
#include <memory>
#include <new>

namespace {

enum class Upload { Level0, Mipmapped };

// Generates a name, decodes, binds and uploads. The decode result decides what is returned.
uint32_t makeTexture(bool decoded, const JpegPicture& picture, Upload upload) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!decoded) {
        return kFailedTextureName;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    if (upload == Upload::Level0) {
        uploadRgbTexture(GL_TEXTURE_2D, picture.width, picture.height, picture.pixels.get());
        // The default minification filter reads mipmaps, so without this line a texture with only
        // level 0 would be incomplete and would not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // Passing GL_LINEAR tells the upload that smaller levels are not read: a 256 x 128 picture
        // goes up as level 0 alone, while 300 x 200 goes through GLU.
        uploadRgbPicture(GL_TEXTURE_2D, picture.width, picture.height, picture.pixels.get(),
                         GL_LINEAR);
    }
    return name;
}

uint32_t fromMemory(const uint8_t* data, uint32_t size, Upload upload) {
    JpegPicture picture;
    const bool decoded = decodeJpegMemory(data, size, picture);
    return makeTexture(decoded, picture, upload);
}

uint32_t fromFile(const char* fileName, Upload upload) {
    JpegPicture picture;
    const bool decoded = decodeJpegFile(fileName, picture);
    return makeTexture(decoded, picture, upload);
}

uint32_t fromPack(uint16_t id, Upload upload) {
    uint32_t size = 0;
    const uint8_t* data = PackEntryData(id, size);
    if (data == nullptr) {
        return 0;
    }
    return fromMemory(data, size, upload);
}

} // namespace

uint32_t PackTexture(uint16_t id) {
    return fromPack(id, Upload::Level0);
}

uint32_t MipmappedPackTexture(uint16_t id) {
    return fromPack(id, Upload::Mipmapped);
}

uint32_t JpegTextureFromMemory(const uint8_t* data, uint32_t size) {
    return fromMemory(data, size, Upload::Level0);
}

uint32_t MipmappedJpegTextureFromMemory(const uint8_t* data, uint32_t size) {
    return fromMemory(data, size, Upload::Mipmapped);
}

uint32_t JpegTextureFromFile(const char* fileName) {
    return fromFile(fileName, Upload::Level0);
}

uint32_t MipmappedJpegTextureFromFile(const char* fileName) {
    return fromFile(fileName, Upload::Mipmapped);
}

uint32_t BlankTexture(int n) {
    // Dividing keeps the test itself from overflowing. With a 32-bit size_t, n = 32768 gives
    // 1073741823 / 32768 = 32767 and is refused, because n * n * 4 would be 2^32. The n <= 0 test
    // must come first, as it keeps zero out of the division.
    if (n <= 0 ||
        static_cast<size_t>(n) > std::numeric_limits<size_t>::max() / 4 / static_cast<size_t>(n)) {
        return 0;
    }
    const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(n) * 4;
    // The empty parentheses zero the buffer, and nothrow turns a failed allocation into the null
    // tested next.
    std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[bytes]());
    if (!zeros) {
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Texels of four bytes make every row a multiple of 4, so the default unpack alignment fits
    // here.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

void CreateCaptureTexture(uint32_t& slot, int n) {
    slot = BlankTexture(n);
}
