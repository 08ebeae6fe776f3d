/*
 * Moves RGB pictures between memory and PNG files through libpng. libpng reports an error by
 * jumping back to the setjmp point, so both functions set that point before they touch the file
 * through it, and turn a jump into false after destroying the libpng structs. The FILE belongs to
 * a smart pointer, which closes it on the ordinary returns that follow.
 */
#include "tools/capture/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgb,
                  bool bottomUp) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // One test covers both failed allocations, because info stays null when png is null.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        // With height 4 and bottomUp set, y = 0 writes memory row 3 and y = 3 writes memory row 0.
        const int source = bottomUp ? height - 1 - y : y;
        png_write_row(png, rgb + static_cast<std::size_t>(source) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes go out here, where a full disk can still turn into false; the closer ignores
    // the result of fclose.
    return std::fflush(file.get()) == 0;
}

bool readPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Declared ahead of setjmp, so a jump back does not skip its destructor.
    std::vector<uint8_t> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    // The size limits also bound the allocation below, to at most 16384 * 16384 * 3 = 805306368
    // bytes.
    if (png_get_bit_depth(png, info) != 8 ||
        (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA) || w == 0 || h == 0 ||
        w > 16384 || h > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const std::size_t channels = type == PNG_COLOR_TYPE_RGB ? 3 : 4;
    row.resize(w * channels);
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (png_uint_32 x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c] = row[x * channels + c];
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // The sizes are set only after the whole picture was read; a failed read leaves them alone,
    // though rgb may already be resized or partly filled.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
