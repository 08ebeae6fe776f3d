/*
 * Checks that TextureIdForName maps eleven file names to ids 34 to 44 whatever their case, and
 * answers 0xFFFF for near misses and null.
 */
#include "resources/MaterialTextures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(TextureIdForName, MapsTheElevenNamesInAnyCase) {
    const std::pair<const char*, uint16_t> table[] = {
        {"metal.jpg", 34},  {"podloga.jpg", 35}, {"paski.jpg", 36}, {"zpk.jpg", 37},
        {"sciana.jpg", 38}, {"tasma.jpg", 39},   {"szyba.jpg", 40}, {"szafka.jpg", 41},
        {"zpk2.jpg", 42},   {"rury.jpg", 43},    {"kulka.jpg", 44},
    };
    for (const auto& [fileName, id] : table) {
        // The lookup writes to its argument, so the literal is copied first.
        std::string name = fileName;
        EXPECT_EQ(TextureIdForName(name.data()), id) << fileName;
    }
    char capitals[] = "METAL.JPG";
    EXPECT_EQ(TextureIdForName(capitals), 34);
    EXPECT_STREQ(capitals, "metal.jpg") << "the name is lower-cased in place";
    char unknown[] = "metal.png";
    EXPECT_EQ(TextureIdForName(unknown), 0xFFFF);
    // Comparing only the first nine characters would take this for id 34.
    char longer[] = "metal.jpg2";
    EXPECT_EQ(TextureIdForName(longer), 0xFFFF);
    EXPECT_EQ(TextureIdForName(nullptr), 0xFFFF);
}

} // namespace
