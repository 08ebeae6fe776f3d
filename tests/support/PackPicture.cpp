/*
 * Opens a pack, decodes one JPEG entry from it and copies the pixels into the caller's image.
 */
#include "tests/support/PackPicture.h"

#include <memory>

#include "resources/DataPack.h"
#include "resources/JpegTexture.h"
#include "resources/TempFile.h"

bool loadPackPicture(const std::string& packFile, uint16_t entry, TopDownImage& image) {
    image = TopDownImage();
    if (!LoadPack(packFile.c_str())) {
        return false;
    }
    TempFile holder;
    int channels = 0;
    std::unique_ptr<uint8_t[]> pixels;
    const bool decoded =
        loadJpeg(holder.Extract(entry), image.width, image.height, channels, pixels);
    // Freed on both outcomes, and only after decoding; the copy below reads the separate pixels
    // buffer, not the pack.
    FreePack();
    if (decoded) {
        image.rgb.assign(pixels.get(),
                         pixels.get() + static_cast<std::size_t>(image.width) * image.height * 3);
    }
    return decoded;
}
