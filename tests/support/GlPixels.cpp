#include "tests/support/GlPixels.h"

#include <GL/gl.h>
#include <png.h>

#include <cstdio>
#include <memory>

std::array<uint8_t, 3> RgbImage::at(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2)};
}

RgbImage readPixelsRgb() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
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
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int row = 0; row < height; ++row) {
        const int source = bottomUp ? height - 1 - row : row;
        png_write_row(png, rgb + static_cast<size_t>(source) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

bool writePng(const std::string& path, const RgbImage& image) {
    if (image.pixels.size() !=
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        return false;
    }
    return writePng(path, image.width, image.height, image.pixels.data());
}
