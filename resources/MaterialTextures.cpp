/*
 * Turns the scene's texture-map names into filled GL textures. LoadMaterialTextures generates the
 * whole batch of texture names first, then takes each map name through TextureIdForName to a pack
 * id, and from there to the entry's bytes, the decoded picture and the upload. Both functions use
 * kPackNoEntry as the sign for a name without an entry.
 */
#include "resources/MaterialTextures.h"

#include "resources/NamesEqual.h"
#include "resources/DataPack.h"
#include "resources/JpegDecoder.h"
#include "resources/PackFormat.h"
#include "resources/TextureUpload.h"

#include <GL/gl.h>

#include <cctype>

std::vector<uint32_t> MaterialTextures;

namespace {

struct NamedEntry {
    const char* fileName;
    uint16_t id;
};

constexpr NamedEntry kTextureNames[] = {
    {"metal.jpg", 34},  {"podloga.jpg", 35}, {"paski.jpg", 36}, {"zpk.jpg", 37},
    {"sciana.jpg", 38}, {"tasma.jpg", 39},   {"szyba.jpg", 40}, {"szafka.jpg", 41},
    {"zpk2.jpg", 42},   {"rury.jpg", 43},    {"kulka.jpg", 44},
};

} // namespace

uint16_t TextureIdForName(char* name) {
    if (name == nullptr) {
        return kPackNoEntry;
    }
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and a plain char above 0x7F may be negative.
    for (char* c = name; *c != '\0'; ++c) {
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    for (const NamedEntry& entry : kTextureNames) {
        if (NamesEqual(name, entry.fileName)) {
            return entry.id;
        }
    }
    return kPackNoEntry;
}

void LoadMaterialTextures(uint16_t count, char* const* names, uint32_t* output) {
    if (count == 0 || names == nullptr || output == nullptr) {
        return;
    }
    glGenTextures(count, output);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = TextureIdForName(names[i]);
        uint32_t size = 0;
        const uint8_t* data = id == kPackNoEntry ? nullptr : PackEntryData(id, size);
        JpegPicture picture;
        // With five names and a failure at i = 2, output[0] and output[1] hold pictures, while
        // output[2] to output[4] are names without an image.
        if (data == nullptr || !decodeJpegMemory(data, size, picture)) {
            return;
        }
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, output[i]);
        uploadRgbTexture(GL_TEXTURE_2D, picture.width, picture.height, picture.pixels.get());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
}
