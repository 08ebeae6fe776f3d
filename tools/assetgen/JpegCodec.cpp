/*
 * Converts between Image and JPEG bytes held in memory. The public functions own the C++ objects
 * and pass plain pointers to state structs into runEncoder and runDecoder, which drive libjpeg. A
 * fatal libjpeg error jumps back into the runner, which destroys the codec object and returns
 * false; callers then see an empty vector or no image.
 */
#include "tools/assetgen/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// The library's struct must stay the first member, since onError casts a pointer to it back to the
// whole ErrorManager.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that this handler never returns; its default one ends the process.
void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Drops messages that libjpeg would otherwise print to stderr.
void onMessage(j_common_ptr) {}

// State that must survive a jump out of libjpeg lives with the caller; the functions that
// call setjmp hold no C++ objects of their own.
struct EncodeState {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;
    int quality = 0;
    // Starting as null with size 0 makes libjpeg allocate the output itself, and the caller has to
    // free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

struct DecodeState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

bool runEncoder(EncodeState* state) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;
    // The jump target is set before the codec object is created, because creation can fail too.
    // Destroying is still valid then, as the zeroed info has no memory manager yet.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &state->buffer, &state->size);
    info.image_width = static_cast<JDIMENSION>(state->width);
    info.image_height = static_cast<JDIMENSION>(state->height);
    info.input_components = state->components;
    info.in_color_space = state->components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space and overwrite quality, sampling and coding
    // options, so those are set afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, state->quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    // Full-resolution colour: normal maps and thin coloured lines suffer from subsampling.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    info.write_JFIF_header = TRUE;
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(state->width) * state->components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(state->pixels + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool runDecoder(DecodeState* state) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, state->data, static_cast<unsigned long>(state->size));
    jpeg_read_header(&info, TRUE);
    // Reading the header picks a default output space, so the choice must come between it and the
    // start of decompression. Grey files thus also yield three bytes per pixel, as the stride
    // assumes.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    state->width = static_cast<int>(info.output_width);
    state->height = static_cast<int>(info.output_height);
    const size_t stride = static_cast<size_t>(info.output_width) * 3;
    state->pixels.assign(stride * info.output_height, 0);
    // libjpeg advances output_scanline itself as rows are read, so the loop has no counter of its
    // own.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = state->pixels.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::vector<uint8_t> encodeJpeg(const Image& image, bool greyscale, int quality) {
    const std::vector<uint8_t> pixels = image.toBytes(greyscale);
    EncodeState state;
    state.pixels = pixels.data();
    state.width = image.width();
    state.height = image.height();
    state.components = greyscale ? 1 : 3;
    state.quality = quality;
    const bool ok = runEncoder(&state);
    std::vector<uint8_t> out;
    if (ok) {
        out.assign(state.buffer, state.buffer + state.size);
    }
    // libjpeg allocated this with malloc, so free releases it, after the bytes have been copied
    // out.
    std::free(state.buffer);
    return out;
}

std::optional<Image> decodeJpeg(const std::vector<uint8_t>& bytes) {
    DecodeState state;
    state.data = bytes.data();
    state.size = bytes.size();
    // Empty input is turned away before libjpeg is called.
    if (bytes.empty() || !runDecoder(&state)) {
        return std::nullopt;
    }
    Image image(state.width, state.height);
    for (int y = 0; y < state.height; ++y) {
        for (int x = 0; x < state.width; ++x) {
            const uint8_t* p = &state.pixels[(static_cast<size_t>(y) * state.width + x) * 3];
            image.at(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
        }
    }
    return image;
}
