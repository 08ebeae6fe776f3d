/*
 * Exercises the JPEG decoder through decodeJpegMemory, which takes bytes, and loadJpeg, which
 * takes a file name. Most inputs are encoded on the spot and then used whole, cut short or
 * patched, so the expected sizes and colours are known. JPEG loses precision, so colours are
 * compared with some tolerance while sizes are compared exactly. A failed decode must also reset
 * its outputs, which the tests show by filling them with stale values first. One test needs
 * pictures from outside the source tree and skips itself when their folder is absent.
 */
#include "resources/JpegDecoder.h"
#include "resources/JpegTexture.h"

#include "tests/resources/JpegSamples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

TEST(JpegDecoder, GreyPixelBecomesThreeEqualComponents) {
    // One component makes a greyscale file, so the decoder has to expand each sample into three
    // bytes.
    const auto jpeg = encodeJpeg(1, 1, 1, {137});
    JpegPicture picture;
    ASSERT_TRUE(decodeJpegMemory(jpeg.data(), jpeg.size(), picture));
    ASSERT_EQ(picture.width, 1);
    ASSERT_EQ(picture.height, 1);
    const uint8_t* p = picture.pixels.get();
    EXPECT_NEAR(p[0], 137, 1);
    // The grey level may be off by one after encoding, but the three components come from the same
    // sample and must agree exactly.
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
}

TEST(JpegDecoder, RowsComeTopToBottomAsRgb) {
    // 8 x 16: the top block red, the bottom block blue; blocks are uniform, so exact-ish.
    std::vector<uint8_t> rgb;
    // JPEG works in blocks of 8 x 8 and encodeJpeg keeps chroma at full size, so the colour change
    // at row 8 falls on a block border and neither colour bleeds into the other.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool top = y < 8;
            rgb.insert(rgb.end(), {uint8_t(top ? 250 : 0), 0, uint8_t(top ? 0 : 250)});
        }
    }
    const auto jpeg = encodeJpeg(8, 16, 3, rgb);
    JpegPicture picture;
    ASSERT_TRUE(decodeJpegMemory(jpeg.data(), jpeg.size(), picture));
    ASSERT_EQ(picture.width, 8);
    ASSERT_EQ(picture.height, 16);
    const uint8_t* first = picture.pixels.get();
    // First byte of the bottom right pixel: (15 * 8 + 7) * 3 = 381 in a buffer of 384 bytes, with
    // no padding between rows.
    const uint8_t* last = picture.pixels.get() + (15 * 8 + 7) * 3;
    EXPECT_GT(first[0], 200);
    EXPECT_LT(first[2], 40);
    EXPECT_LT(last[0], 40);
    EXPECT_GT(last[2], 200);
}

TEST(JpegDecoder, RealWorldPicturesDecode) {
    // Only the folder decides about skipping: once it exists, a picture missing from it fails the
    // test.
    if (!std::filesystem::is_directory(VELORIN_SOURCE_DIR "/../shared/realworld/jpeg")) {
        GTEST_SKIP() << "the real-world pictures are not beside the source tree";
    }
    struct Known {
        const char* file;
        int width;
        int height;
    };
    const Known pictures[] = {
        {"CWALL02.jpg", 800, 446},          {"IMAGE1.jpg", 400, 300},
        {"IMAGE2.jpg", 800, 608},           {"earthCylindric.jpg", 2048, 1024},
        {"earthSpherical.jpg", 2048, 1024},
    };
    for (const Known& known : pictures) {
        const std::string path =
            std::string(VELORIN_SOURCE_DIR "/../shared/realworld/jpeg/") + known.file;
        int width = 0;
        int height = 0;
        int channels = 0;
        std::unique_ptr<uint8_t[]> pixels;
        ASSERT_TRUE(loadJpeg(path.c_str(), width, height, channels, pixels)) << known.file;
        EXPECT_EQ(width, known.width) << known.file;
        EXPECT_EQ(height, known.height) << known.file;
        EXPECT_EQ(channels, 3);
        ASSERT_NE(pixels, nullptr);
        // A photograph is not one flat colour.
        const size_t bytes = size_t(width) * size_t(height) * 3;
        // Compares the upper half with the lower: 400 x 300 gives 360000 bytes, so 180000 against
        // 180000. A buffer left blank or filled with one colour would have equal halves.
        EXPECT_NE(std::memcmp(pixels.get(), pixels.get() + bytes / 2, bytes / 2), 0);
    }
}

TEST(JpegDecoder, DamagedStreamsFail) {
    const auto good = solidJpeg(16, 16, 10, 200, 30);
    std::vector<std::vector<uint8_t>> damaged;
    damaged.push_back({});                                                    // nothing
    damaged.push_back({0xFF, 0xD8});                                          // start marker only
    // The first 20 bytes end before the frame header, so no picture size can be known, unlike a
    // file cut later in its pixel data.
    damaged.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 20)); // header cut
    damaged.push_back(std::vector<uint8_t>(64, 0x41));                        // not a JPEG
    for (const auto& bytes : damaged) {
        JpegPicture picture;
        // A stale width shows that failure clears the picture instead of leaving it as it was.
        picture.width = 5;
        EXPECT_FALSE(decodeJpegMemory(bytes.data(), bytes.size(), picture)) << bytes.size();
        EXPECT_EQ(picture.width, 0);
        EXPECT_EQ(picture.pixels, nullptr);
    }
    JpegPicture picture;
    // The non-zero length means that a check for empty input alone would not catch the null
    // pointer.
    EXPECT_FALSE(decodeJpegMemory(nullptr, 10, picture));
}

// The frame header (SOF0) of a tiny picture claims 65000 x 65000 pixels: refused before any
// pixel buffer is allocated.
TEST(JpegDecoder, OversizedPicturesAreRefused) {
    auto jpeg = solidJpeg(8, 8, 1, 2, 3);
    size_t sof = 0;
    // Stops at the first FF C0, since the frame header comes before the coded pixels. Writing the
    // bound as i + 1 avoids both reading past the end and underflow on an empty vector.
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    }
    // Zero can mean "not found" because a JPEG opens with FF D8, so this marker cannot sit at
    // index 0.
    ASSERT_NE(sof, 0u);
    // FF C0, length (2), precision (1), height (2), width (2)
    jpeg[sof + 5] = 0xFD;
    // Together with the byte before it this makes 0xFDE8 = 65000, high byte first as JPEG stores
    // it. The picture then claims 4225000000 pixels, whose byte count at three per pixel no longer
    // fits in 32 bits.
    jpeg[sof + 6] = 0xE8;
    jpeg[sof + 7] = 0xFD;
    jpeg[sof + 8] = 0xE8;
    JpegPicture picture;
    EXPECT_FALSE(decodeJpegMemory(jpeg.data(), jpeg.size(), picture));
    const auto small = solidJpeg(64, 64, 1, 2, 3);
    // The last argument is an inclusive limit on pixels: 4095 refuses a picture of 4096, and 4096
    // lets it through.
    EXPECT_FALSE(decodeJpegMemory(small.data(), small.size(), picture, 64 * 64 - 1));
    EXPECT_TRUE(decodeJpegMemory(small.data(), small.size(), picture, 64 * 64));
}

TEST(JpegDecoder, TruncatedPictureStillDecodesItsSize) {
    // A picture cut inside its entropy-coded data keeps its size; missing rows are filled in.
    std::vector<uint8_t> noise(64 * 64 * 3);
    // Noise compresses badly, which makes the file long enough for the cut below to land in the
    // coded pixels.
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<uint8_t>((i * 7919u) ^ (i >> 3));
    }
    auto jpeg = encodeJpeg(64, 64, 3, noise);
    // Guards the premise of the test: above 4000 bytes, three quarters leave at least 3000, well
    // past the headers and tables.
    ASSERT_GT(jpeg.size(), 4000u);
    jpeg.resize(jpeg.size() * 3 / 4);
    JpegPicture picture;
    ASSERT_TRUE(decodeJpegMemory(jpeg.data(), jpeg.size(), picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 64);
    EXPECT_NE(picture.pixels, nullptr);
}

TEST(LoadJpeg, MissingOrNullFileFailsWithEmptyOutputs) {
    // No name, no such file, and a folder, which on Linux can be opened for reading and fails only
    // at the first read.
    const char* names[] = {nullptr, "/nonexistent/velorin/picture.jpg", VELORIN_SOURCE_DIR};
    for (const char* name : names) {
        int width = 9;
        int height = 9;
        int channels = 9;
        // Starts out owning a buffer, so null afterwards proves that the failure reset the pointer
        // too.
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[1]);
        EXPECT_FALSE(loadJpeg(name, width, height, channels, pixels));
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_EQ(channels, 0);
        EXPECT_EQ(pixels, nullptr);
    }
}

TEST(LoadJpeg, FailureTextIsExact) {
    // The caller owns the returned array and has to release it with delete[], which this pointer
    // type does.
    std::unique_ptr<char[]> text(jpegLoadFailureText("/tmp/VLR1A2B.tmp"));
    EXPECT_STREQ(text.get(), "Can't Load \"/tmp/VLR1A2B.tmp\".\nFile Is Corrupted Or Don't Exist.");
    std::unique_ptr<char[]> empty(jpegLoadFailureText(nullptr));
    EXPECT_STREQ(empty.get(), "Can't Load \"\".\nFile Is Corrupted Or Don't Exist.");
}

} // namespace
