/*
 * Writes and reads 8-bit RGB pictures through libpng, which reports errors by jumping instead of
 * returning. For a write, WholeFileWriter runs a callback on the stream it opened; the callback
 * wraps that stream in a PngOutput and WritePicture drives libpng, whose bytes come back through
 * WriteBytes and FlushBytes. A failure's text is stored in the PngOutput before the jump, so it
 * outlives the libpng structures and becomes the callback's reason. Reading shares none of this:
 * it uses libpng's own stdio input and default error handling, and answers only true or false.
 */
#include "tools/capture/PngFile.h"

#include <png.h>

#include "resources/WholeFileWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Where libpng's writes go, and the first failure met: the system's reason of a failed write,
// or libpng's own message.
struct PngOutput {
    std::FILE* file = nullptr;
    std::string failure;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, output->file) != length) {
        // errno may still be 0 after a short write; EIO then stands in, so the text names an error
        // either way.
        output->failure = std::strerror(errno != 0 ? errno : EIO);
        // Does not return: it ends in OnPngError, which finds failure already filled and keeps the
        // system's reason.
        png_error(png, output->failure.c_str());
    }
}

void FlushBytes(png_structp png) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (std::fflush(output->file) != 0) {
        output->failure = std::strerror(errno != 0 ? errno : EIO);
        png_error(png, output->failure.c_str());
    }
}

void OnPngError(png_structp png, png_const_charp message) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (output != nullptr && output->failure.empty()) {
        output->failure = message != nullptr ? message : "libpng failed";
    }
    // libpng requires that an error handler does not return; this lands at the setjmp in
    // WritePicture.
    png_longjmp(png, 1);
}

// Given to libpng so that warnings are dropped; with a null handler it would print them to
// standard error.
void OnPngWarning(png_structp, png_const_charp) {}

// Writes the picture to the open file; false with the reason in failure.
bool WritePicture(PngOutput& output, int width, int height, const uint8_t* rgb, bool bottomUp) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, as info stays null when png could not be made.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        output.failure = "libpng has no memory";
        return false;
    }
    // Control comes back here, with a non-zero value, when a libpng call below fails. The jump
    // runs no destructors, so the locals after this point are plain values only.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, WriteBytes, FlushBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        // With height 4 and bottomUp set, file row 0 takes memory row 3 and file row 3 takes
        // memory row 0.
        const int source = bottomUp ? height - 1 - y : y;
        png_write_row(png, rgb + static_cast<std::size_t>(source) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgb, bool bottomUp,
                  std::string* error) {
    std::string failure;
    const bool written = WholeFileWriter::write(
        path, WholeFileWriter::OtherFiles::Refused, false,
        [&](std::FILE* file, std::string& reason) {
            PngOutput output;
            output.file = file;
            if (!WritePicture(output, width, height, rgb, bottomUp)) {
                reason = output.failure;
                return false;
            }
            return true;
        },
        failure);
    if (!written && error != nullptr) {
        *error = failure;
    }
    return written;
}

// width and height change only on success, but rgb is resized before the rows are decoded, so
// after a failure it can hold part of a picture.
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
    // No conversions are asked of libpng, so the copy below relies on exactly 3 or 4 bytes per
    // pixel. The size limit keeps rgb to at most 16384 * 16384 * 3 = 805,306,368 bytes and lets
    // both sides fit an int.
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
                // In an RGBA picture 5 wide, pixel x = 2, y = 1 goes from row[8..10] to
                // rgb[21..23]; row[11], its alpha, is skipped.
                rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c] = row[x * channels + c];
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
