// The texture object of the object-style code (the loading screen, scenes 7 to 12 and the
// effect classes): a GL texture name plus, where the owner keeps one, a copy of the pixels.
// Only `name` is filled by loadJpegTexture; an owner that keeps pixels sets width, height and
// pixels itself (pixels must then come from new[]; the record releases them).
#pragma once

#include <GL/gl.h>

#include <cstdint>

class TextureRecord {
public:
    // Everything zero: no texture name, no pixels.
    TextureRecord();
    // Stores the sizes and picks format and type from bitsPerPixel:
    //   8: GL_COLOR_INDEX / GL_UNSIGNED_BYTE, width * height bytes
    //   16: GL_LUMINANCE / GL_UNSIGNED_SHORT, width * height * 2 bytes
    //   24, 32: GL_RGB8 / GL_UNSIGNED_INT, width * height * 4 bytes
    // With allocate, pixels gets a zero-filled buffer of that size (null when the size is
    // negative, above 1 GiB or cannot be allocated); without, pixels is null. Another depth gets
    // format and type 0 and no pixels.
    TextureRecord(int32_t width, int32_t height, uint16_t bitsPerPixel, bool allocate);
    // Releases pixels, then deletes the texture name (glDeleteTextures) when one was made.
    ~TextureRecord();
    TextureRecord(const TextureRecord&) = delete;
    TextureRecord& operator=(const TextureRecord&) = delete;

    uint32_t name;
    int32_t width;
    int32_t height;
    uint16_t bitsPerPixel;
    uint8_t* pixels;
    GLenum format;
    GLenum type;
};
