/*
 * Turns a JPEG stream from memory or a file into RGB through libjpeg, with the library's fatal
 * errors converted into a false result. Both entry points check their arguments and call run,
 * which owns the libjpeg object and the Job; decode does the reading and fills the Job. Errors
 * leave by longjmp, so run destroys the libjpeg object on success and failure alike, and the
 * picture receives its size and pixels only after decode has succeeded.
 */
#include "resources/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include <jpeglib.h>

namespace {

// Progressive streams may hold any number of scans; real pictures have about ten. A stream
// with more is refused rather than decoded for minutes.
constexpr int kMaxScans = 256;

// base must stay the first member: libjpeg keeps a pointer to it alone, and onError casts that
// pointer back to reach jump.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires this handler not to return, and its default one ends the process. The jump
// lands at whichever setjmp filled the buffer last.
[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// libjpeg calls this repeatedly, also while jpeg_start_decompress absorbs the scans of a
// progressive stream, so the limit works before any row is delivered. Scan 257 is the first to be
// refused.
void onProgress(j_common_ptr info) {
    if (info->is_decompressor) {
        const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (decompress->input_scan_number > kMaxScans) {
            onError(info);
        }
    }
}

// Everything the decoding function changes lives here, outside its frame, so the values stay
// defined after a jump back from the error handler.
struct Job {
    size_t maxPixels = 0;
    std::unique_ptr<uint8_t[]> pixels;
    std::unique_ptr<uint8_t[]> row;
    int width = 0;
    int height = 0;
};

// Decodes from the source already attached to info. Holds no objects with destructors, so the
// error handler's jump may leave it at any point.
bool decode(jpeg_decompress_struct& info, ErrorManager& errors, Job& job) {
    // Takes over the jump buffer from run: from here on a library error returns false from this
    // function, and run goes on to its cleanup.
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(std::numeric_limits<int>::max()) ||
        info.image_height > static_cast<JDIMENSION>(std::numeric_limits<int>::max())) {
        return false;
    }
    const size_t width = info.image_width;
    const size_t height = info.image_height;
    // Dividing avoids an overflowing product. With a limit of 100 and height 30 the quotient is 3,
    // so width 3 passes (90 pixels) and width 4 (120) does not.
    if (width > job.maxPixels / height) {
        return false;
    }
    const size_t pixelCount = width * height;
    if (pixelCount > std::numeric_limits<size_t>::max() / 3) {
        return false;
    }
    // The output space has to be set after the header is read and before jpeg_start_decompress,
    // which fixes the conversion. Asking for RGB makes libjpeg repeat a grey value three times.
    switch (info.num_components) {
    case 1:
    case 3:
        info.out_color_space = JCS_RGB;
        break;
    default:
        // Other component counts pass through unconverted; the first three are kept.
        info.out_color_space = info.jpeg_color_space;
        break;
    }
    job.pixels.reset(new (std::nothrow) uint8_t[pixelCount * 3]);
    if (!job.pixels) {
        return false;
    }
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if (info.output_width != width || info.output_height != height || components < 1) {
        return false;
    }
    const size_t rowBytes = width * 3;
    // Three-component rows are decoded straight into the picture. Others need a staging row,
    // because libjpeg writes width * components bytes: 400 for a four-component row of 100 pixels,
    // where the target row holds 300.
    if (components != 3) {
        if (width > std::numeric_limits<size_t>::max() / static_cast<size_t>(components)) {
            return false;
        }
        job.row.reset(new (std::nothrow) uint8_t[width * static_cast<size_t>(components)]);
        if (!job.row) {
            return false;
        }
    }
    while (info.output_scanline < info.output_height) {
        uint8_t* target = job.pixels.get() + static_cast<size_t>(info.output_scanline) * rowBytes;
        JSAMPROW line = components == 3 ? target : job.row.get();
        if (jpeg_read_scanlines(&info, &line, 1) != 1) {
            return false;
        }
        if (components != 3) {
            for (size_t x = 0; x < width; ++x) {
                const uint8_t* source = job.row.get() + x * static_cast<size_t>(components);
                for (int c = 0; c < 3; ++c) {
                    // Four-component pixel 2 is read from bytes 8, 9 and 10 and stored at 6, 7 and
                    // 8. With fewer than three components, component 0 fills the gaps.
                    target[x * 3 + static_cast<size_t>(c)] = source[c < components ? c : 0];
                }
            }
        }
    }
    jpeg_finish_decompress(&info);
    job.width = static_cast<int>(width);
    job.height = static_cast<int>(height);
    return true;
}

bool run(const uint8_t* data, size_t size, FILE* file, JpegPicture& picture, size_t maxPixels) {
    picture = JpegPicture{};
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    Job job;
    job.maxPixels = maxPixels;
    bool ok = false;
    // Catches errors raised before decode sets its own jump point, such as a failed
    // jpeg_create_decompress.
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        // Must follow creation, which clears the struct apart from err and client_data.
        info.progress = &progress;
        if (file != nullptr) {
            jpeg_stdio_src(&info, file);
        } else {
            jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
        }
        ok = decode(info, errors, job);
    }
    jpeg_destroy_decompress(&info);
    if (ok) {
        picture.width = job.width;
        picture.height = job.height;
        picture.pixels = std::move(job.pixels);
    }
    return ok;
}

} // namespace

bool decodeJpegMemory(const uint8_t* data, size_t size, JpegPicture& picture, size_t maxPixels) {
    // The upper bound is there because jpeg_mem_src takes an unsigned long, which has 32 bits on
    // Windows even in 64-bit programs.
    if (data == nullptr || size == 0 || size > std::numeric_limits<unsigned long>::max()) {
        picture = JpegPicture{};
        return false;
    }
    return run(data, size, nullptr, picture, maxPixels);
}

bool decodeJpegFile(const char* fileName, JpegPicture& picture, size_t maxPixels) {
    picture = JpegPicture{};
    if (fileName == nullptr) {
        return false;
    }
    FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr) {
        return false;
    }
    const bool ok = run(nullptr, 0, file, picture, maxPixels);
    std::fclose(file);
    return ok;
}
