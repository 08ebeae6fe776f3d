/*
 * Turns a JPEG file into a bound, uploaded OpenGL texture, and builds the message for when that
 * fails. loadJpegTexture decodes through loadJpeg, flips the rows in place and hands them to
 * uploadRgbPicture; the pixel buffer is freed on return. jpegLoadFailureText is a separate step
 * for the caller after a false result.
 */
#include "resources/JpegTexture.h"

#include "resources/JpegDecoder.h"
#include "resources/LoadFailureText.h"
#include "resources/TextureUpload.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr char kFailurePrefix[] = "Can't Load \"";
constexpr char kFailureSuffix[] = "\".\nFile Is Corrupted Or Don't Exist.";

} // namespace

// Swaps whole rows through a one-row buffer, so the extra memory is width * 3 bytes whatever the
// height. With height 5 the loop runs for i = 0 and 1, swapping rows 0 and 4, then 1 and 3.
void flipJpegRows(uint8_t* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 1) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> temporary(rowBytes);
    for (int i = 0; i < height / 2; ++i) {
        uint8_t* top = pixels + static_cast<size_t>(i) * rowBytes;
        uint8_t* bottom = pixels + static_cast<size_t>(height - 1 - i) * rowBytes;
        std::memcpy(temporary.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, temporary.data(), rowBytes);
    }
}

bool loadJpeg(const char* fileName, int& width, int& height, int& channels,
              std::unique_ptr<uint8_t[]>& pixels) {
    JpegPicture picture;
    const bool ok = decodeJpegFile(fileName, picture);
    // The outputs are overwritten on failure too, so no value from an earlier picture survives.
    width = ok ? picture.width : 0;
    height = ok ? picture.height : 0;
    channels = ok ? 3 : 0;
    pixels = ok ? std::move(picture.pixels) : nullptr;
    return ok;
}

bool loadJpegTexture(const char* fileName, uint32_t& name, GLint minFilter, GLint magFilter,
                     GLenum bindTarget, GLenum uploadTarget) {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<uint8_t[]> pixels;
    // Decoding comes before the first GL call, so a failure leaves name and the current binding
    // unchanged.
    if (!loadJpeg(fileName, width, height, channels, pixels)) {
        return false;
    }
    // The faces of a cube map share one texture, so the caller generates its name once and passes
    // it in for each face.
    if (bindTarget != GL_TEXTURE_CUBE_MAP) {
        glGenTextures(1, &name);
    }
    flipJpegRows(pixels.get(), width, height);
    glBindTexture(bindTarget, name);
    glTexParameteri(bindTarget, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(bindTarget, GL_TEXTURE_MAG_FILTER, magFilter);
    uploadRgbPicture(uploadTarget, width, height, pixels.get(), minFilter);
    return true;
}

char* jpegLoadFailureText(const char* fileName) {
    if (KnowsEntryBehind(fileName)) {
        const char* text = EntryFailureText(fileName, "JPEG picture",
                                            "it is not a JPEG picture the decoder can read");
        // EntryFailureText keeps ownership of its text, while this function's caller receives a
        // new[] buffer, hence the copy.
        char* copy = new char[std::strlen(text) + 1];
        std::memcpy(copy, text, std::strlen(text) + 1);
        return copy;
    }
    const char* shown = fileName != nullptr ? fileName : "";
    const size_t length =
        std::strlen(kFailurePrefix) + std::strlen(shown) + std::strlen(kFailureSuffix) + 1;
    char* text = new char[length];
    std::snprintf(text, length, "%s%s%s", kFailurePrefix, shown, kFailureSuffix);
    return text;
}
