/*
 * Copies pixels out of OpenGL into plain RGB images and writes such images as PNG files. Both the
 * frame buffer and the texture readers go through one helper, which sizes the buffer and handles
 * the pack alignment. The writers check sizes before they hand raw memory to the PNG code, and the
 * picture keeper adds the environment switch on top of them.
 */
#include "tests/support/GlPixels.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tools/capture/PngFile.h"

std::array<uint8_t, 3> RgbImage::at(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    // The checked access throws std::out_of_range past the end of the data, but an x beyond the
    // width can still land in the next row.
    return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2)};
}

RgbImage readPixelsRgb() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport array holds x, y, width and height in that order.
    return readPixelsRgb(viewport[0], viewport[1], viewport[2], viewport[3]);
}

namespace {

// An image of the given size filled by read(pixels) with tightly packed rows (pack alignment 1,
// restored afterwards); empty for a size that is not positive.
template <typename Read> RgbImage readRgb(int width, int height, Read read) {
    RgbImage image;
    if (width <= 0 || height <= 0) {
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // With the usual alignment of 4, a row 3 pixels wide (9 bytes) would be padded to 12, and the
    // last rows would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    read(image.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return image;
}

} // namespace

RgbImage readPixelsRgb(int x, int y, int width, int height) {
    return readRgb(width, height, [&](uint8_t* pixels) {
        glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    });
}

RgbImage readBoundTextureRgb() {
    // Stays 0 when the bound texture has no level 0, which makes readRgb return an empty image
    // without reading.
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return readRgb(width, height, [](uint8_t* pixels) {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    });
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgb, bool bottomUp) {
    if (width <= 0 || height <= 0 || rgb == nullptr) {
        return false;
    }
    return writePngFile(path, width, height, rgb, bottomUp);
}

bool writePng(const std::string& path, const RgbImage& image) {
    // Guards the raw pointer call below, which has no way to know how long the data is.
    if (image.pixels.size() !=
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        return false;
    }
    return writePng(path, image.width, image.height, image.pixels.data());
}

void keepTestPicture(const std::string& name, int width, int height, const uint8_t* rgb,
                     bool bottomUp) {
    const char* folder = std::getenv("VELORIN_TEST_PICTURES");
    if (folder == nullptr || folder[0] == '\0') {
        return;
    }
    // A folder that cannot be made is not reported here; the write below then fails and prints the
    // path.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (!writePng(path, width, height, rgb, bottomUp)) {
        std::fprintf(stderr, "cannot write the test picture %s\n", path.c_str());
    }
}

void keepTestPicture(const std::string& name, const RgbImage& image) {
    if (image.pixels.size() !=
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        std::fprintf(stderr, "the test picture %s has the wrong size\n", name.c_str());
        return;
    }
    // Leaves bottomUp at its default of true, the row order of RgbImage.
    keepTestPicture(name, image.width, image.height, image.pixels.data());
}
