/*
 * Runs the texture loaders in a GL context and reads their results back from whatever is bound to
 * GL_TEXTURE_2D. The fixture loads one pack holding known pictures, a broken one and a duplicate
 * id. A loader leaves its new texture bound, so tests either read straight after a load or bind a
 * name themselves. A pack lookup has three outcomes: 0 for a missing entry, kFailedTextureName for
 * a picture that cannot be decoded, and a larger name for success.
 */
#include "resources/PackTexture.h"

#include "resources/DataPack.h"
#include "resources/JpegDecoder.h"
#include "resources/MaterialTextures.h"
#include "resources/PackWriter.h"
#include "tests/resources/JpegSamples.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// A 5 x 3 picture with a different colour in every pixel: its rows are 15 bytes, not a multiple
// of four, so a texture only matches the decoded bytes when rows are read tightly packed.
std::vector<uint8_t> gradientJpeg() {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // With x up to 4 and y up to 2 the components stay within 0 to 240, 0 to 240 and 40 to
            // 200, so none wraps in a byte.
            rgb.insert(rgb.end(), {uint8_t(x * 60), uint8_t(y * 120), uint8_t(200 - x * 40)});
        }
    }
    return encodeJpeg(5, 3, 3, rgb);
}

class PackTextureTest : public GlTest {
protected:
    void SetUp() override {
        // Must come first, as the GL calls below need the context.
        GlTest::SetUp();
        // A fresh context hands out name 1 first; hold it so that a loaded texture can be told
        // from the failure answer kFailedTextureName.
        glGenTextures(1, &reserved_);
        ASSERT_EQ(reserved_, kFailedTextureName);
        // Kept so that tests can decode the same bytes themselves and compare them with the
        // texture.
        gradient_ = gradientJpeg();
        PackWriter writer;
        ASSERT_TRUE(writer.add(1, solidJpeg(8, 8, 250, 0, 0)));
        ASSERT_TRUE(writer.add(2, gradient_));
        // Neither side is a power of two, which the rescaling test depends on.
        ASSERT_TRUE(writer.add(3, solidJpeg(300, 200, 0, 0, 250)));
        ASSERT_TRUE(writer.add(4, {0xFF, 0xD8, 0xFF, 0x00, 0x12})); // broken picture
        // Ids 34 and 35 are the ones TextureIdForName gives for these two names.
        ASSERT_TRUE(writer.add(34, solidJpeg(4, 4, 10, 200, 10)));  // "metal.jpg"
        ASSERT_TRUE(writer.add(35, solidJpeg(4, 4, 200, 200, 10))); // "podloga.jpg"
        std::vector<uint8_t> bytes = writer.bytes();
        // A second entry 1 (the writer refuses duplicates, packs from elsewhere may have them).
        const auto green = solidJpeg(8, 8, 0, 250, 0);
        const uint32_t size = static_cast<uint32_t>(green.size());
        // An entry header written by hand: id 1, then the size, both low byte first. A size of 700
        // (0x2BC) would go in as BC 02 00 00.
        bytes.insert(bytes.end(), {1, 0, uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16),
                                   uint8_t(size >> 24)});
        bytes.insert(bytes.end(), green.begin(), green.end());
        ASSERT_TRUE(LoadPack(dir_.write("data.zpk", bytes).c_str()));
    }
    void TearDown() override {
        FreePack();
        GlTest::TearDown();
    }

    static GLuint boundTexture() {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        return static_cast<GLuint>(bound);
    }
    // GL reports width 0 for a level that was never defined, which the tests use to tell that no
    // image or mipmap exists. The starting -1 survives only if the query itself fails.
    static GLint levelWidth(GLint level) {
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        return width;
    }
    static GLint parameter(GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    ScratchDir dir_;
    std::vector<uint8_t> gradient_;
    GLuint reserved_ = 0;
};

TEST_F(PackTextureTest, UploadsTheDecodedRowsUnchanged) {
    const uint32_t name = PackTexture(2);
    ASSERT_GT(name, kFailedTextureName);
    EXPECT_EQ(boundTexture(), name);
    JpegPicture picture;
    ASSERT_TRUE(decodeJpegMemory(gradient_.data(), gradient_.size(), picture));
    const RgbImage texels = readBoundTextureRgb();
    ASSERT_EQ(texels.width, 5);
    ASSERT_EQ(texels.height, 3);
    // 45 bytes in three rows of 15. Read with GL's default row alignment of 4, each row would take
    // 16 bytes and the second would start one byte late.
    EXPECT_EQ(std::memcmp(texels.pixels.data(), picture.pixels.get(), 5 * 3 * 3), 0)
        << "rows are not the decoder's rows in the decoder's order";
    EXPECT_EQ(levelWidth(1), 0); // level 0 only
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the unpack alignment is restored";
}

TEST_F(PackTextureTest, MissingIdGivesZeroAndBrokenPictureGivesOne) {
    // Clears the binding, so finding 0 afterwards shows that a missing id leaves no new texture
    // bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(PackTexture(99), 0u);
    EXPECT_EQ(MipmappedPackTexture(99), 0u);
    EXPECT_EQ(boundTexture(), 0u);
    EXPECT_EQ(PackTexture(4), kFailedTextureName);
    EXPECT_EQ(MipmappedPackTexture(4), kFailedTextureName);
    FreePack();
    // Without a pack, an id that was there before counts as missing, not as broken.
    EXPECT_EQ(PackTexture(1), 0u);
}

TEST_F(PackTextureTest, DuplicateIdLoadsTheFirstEntryAndEveryLoadIsANewTexture) {
    const uint32_t first = PackTexture(1);
    const uint32_t second = PackTexture(1);
    ASSERT_GT(first, kFailedTextureName);
    ASSERT_GT(second, kFailedTextureName);
    EXPECT_NE(first, second);
    for (const uint32_t name : {first, second}) {
        // Only the second load is still bound, so each name is bound again before reading.
        glBindTexture(GL_TEXTURE_2D, name);
        const auto texel = readBoundTextureRgb().at(4, 4);
        EXPECT_GT(texel[0], 240) << "the red entry comes first";
        EXPECT_LT(texel[1], 10);
    }
}

TEST_F(PackTextureTest, NonPowerOfTwoIsKeptPlainAndRescaledMipmapped) {
    const uint32_t plain = PackTexture(3);
    // Has to be read before the next load, which binds its own texture.
    EXPECT_EQ(levelWidth(0), 300);
    const uint32_t mipmapped = MipmappedPackTexture(3);
    ASSERT_GT(mipmapped, kFailedTextureName);
    EXPECT_NE(plain, mipmapped);
    EXPECT_EQ(boundTexture(), mipmapped);
    const GLint width = levelWidth(0);
    // Removing the lowest set bit leaves 0 for a power of two: 256 & 255 is 0, while 300 & 299 is
    // 296.
    EXPECT_EQ(width & (width - 1), 0) << width;
    EXPECT_GT(levelWidth(1), 0) << "mipmap levels are built";
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    const auto texel = readBoundTextureRgb().at(10, 10);
    EXPECT_GT(texel[2], 240);
}

TEST_F(PackTextureTest, MemoryAndFileVariantsMatchThePackOnes) {
    const auto file = dir_.write("gradient.jpg", gradient_);
    const uint32_t fromFile = JpegTextureFromFile(file.c_str());
    // Read back at once, since the next loader changes the binding.
    const RgbImage viaFile = readBoundTextureRgb();
    const uint32_t fromMemory = JpegTextureFromMemory(gradient_.data(), gradient_.size());
    const RgbImage viaMemory = readBoundTextureRgb();
    EXPECT_NE(fromFile, fromMemory);
    EXPECT_EQ(viaFile.pixels, viaMemory.pixels);
    EXPECT_GT(MipmappedJpegTextureFromFile(file.c_str()), kFailedTextureName);
    EXPECT_GT(levelWidth(1), 0);
    EXPECT_GT(MipmappedJpegTextureFromMemory(gradient_.data(), gradient_.size()),
              kFailedTextureName);
    // These variants have no "missing" answer of 0: an absent file and null data both count as
    // failed pictures.
    EXPECT_EQ(JpegTextureFromFile((dir_.path() / "none.jpg").c_str()), kFailedTextureName);
    EXPECT_EQ(JpegTextureFromMemory(nullptr, 0), kFailedTextureName);
}

TEST_F(PackTextureTest, BlankTextureIsTransparentBlack) {
    const uint32_t name = BlankTexture(256);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(boundTexture(), name);
    EXPECT_EQ(levelWidth(0), 256);
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    // Drivers may report the format as requested or as resolved; 4 is the old component count that
    // stands for RGBA.
    EXPECT_TRUE(internal == 4 || internal == GL_RGBA || internal == GL_RGBA8) << internal;
    // Filled with a non-zero value, so a readback that wrote nothing could not pass for
    // transparent black.
    std::vector<uint8_t> texels(256 * 256 * 4, 0xAB);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, std::vector<uint8_t>(256 * 256 * 4, 0));
    uint32_t slot = 0;
    // The new name comes back through the first argument, hence the zero it starts from.
    CreateCaptureTexture(slot, 128);
    EXPECT_NE(slot, 0u);
    EXPECT_NE(slot, name);
    EXPECT_EQ(levelWidth(0), 128);
    // A size of zero gives 0, not kFailedTextureName.
    EXPECT_EQ(BlankTexture(0), 0u);
}

TEST_F(PackTextureTest, MaterialTexturesLoadInOrderAndStopAtAnUnknownName) {
    // Writable arrays, not literals, because the name lookup lower-cases its argument in place.
    char metal[] = "Metal.jpg";
    char metalAgain[] = "metal.jpg";
    char floor[] = "podloga.jpg";
    char unknown[] = "nothing.jpg";
    char after[] = "podloga.jpg";
    char* names[] = {metal, metalAgain, floor, unknown, after};
    // Sized before the call, since the loader gets only a count and a raw pointer to write
    // through.
    MaterialTextures.assign(5, 0);
    LoadMaterialTextures(5, names, MaterialTextures.data());
    EXPECT_EQ(std::set<uint32_t>(MaterialTextures.begin(), MaterialTextures.end()).size(), 5u)
        << "every name gets a texture name of its own";
    // The first two names differ only in case and load the same picture twice, without sharing a
    // texture.
    EXPECT_NE(MaterialTextures[0], MaterialTextures[1]);
    glBindTexture(GL_TEXTURE_2D, MaterialTextures[0]);
    const auto green = readBoundTextureRgb().at(1, 1);
    glBindTexture(GL_TEXTURE_2D, MaterialTextures[1]);
    EXPECT_EQ(readBoundTextureRgb().at(1, 1), green);
    EXPECT_GT(green[1], 190);
    EXPECT_EQ(levelWidth(0), 4);
    EXPECT_EQ(levelWidth(1), 0);
    glBindTexture(GL_TEXTURE_2D, MaterialTextures[2]);
    EXPECT_GT(readBoundTextureRgb().at(1, 1)[0], 190);
    // Index 3 is the unknown name and index 4 a known one behind it. Loading stops at the first,
    // so both have a texture name but no image.
    for (const size_t empty : {size_t{3}, size_t{4}}) {
        glBindTexture(GL_TEXTURE_2D, MaterialTextures[empty]);
        EXPECT_EQ(levelWidth(0), 0) << "texture " << empty << " stays empty";
    }
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    // GL_MODULATE is also GL's initial mode, so this shows that loading leaves no other mode
    // behind.
    EXPECT_EQ(mode, GL_MODULATE);
}

} // namespace
