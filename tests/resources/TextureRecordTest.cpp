/*
 * Builds TextureRecord objects and checks the format, type and pixel buffer they derive from size
 * and depth. GL supplies just the constants here, so no context is needed. A table of depths feeds
 * one parameterized test, and separate tests cover the default record and sizes that must not
 * allocate.
 */
#include "resources/TextureRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

TEST(TextureRecord, PlainRecordIsEmpty) {
    const TextureRecord record;
    EXPECT_EQ(record.name, 0u);
    EXPECT_EQ(record.width, 0);
    EXPECT_EQ(record.height, 0);
    EXPECT_EQ(record.bitsPerPixel, 0);
    EXPECT_EQ(record.pixels, nullptr);
}

// One depth with the values expected for it; bytesPerPixel 0 marks a depth for which no buffer may
// be allocated.
struct SizedCase {
    uint16_t bits;
    GLenum format;
    GLenum type;
    size_t bytesPerPixel;
};

// Printed into the listed test names: the default print would show the padding bytes too.
void PrintTo(const SizedCase& c, std::ostream* out) {
    *out << "Bits" << c.bits;
}

class SizedRecord : public ::testing::TestWithParam<SizedCase> {};

TEST_P(SizedRecord, PicksFormatTypeAndBufferFromTheDepth) {
    const SizedCase c = GetParam();
    // Width and height differ so that a swap would show. At 24 bits the buffer is 5 * 3 * 4 = 60
    // bytes, as those pixels take 4 bytes, not 3.
    const TextureRecord allocated(5, 3, c.bits, true);
    EXPECT_EQ(allocated.width, 5);
    EXPECT_EQ(allocated.height, 3);
    EXPECT_EQ(allocated.bitsPerPixel, c.bits);
    EXPECT_EQ(allocated.format, c.format);
    EXPECT_EQ(allocated.type, c.type);
    EXPECT_EQ(allocated.name, 0u);
    if (c.bytesPerPixel == 0) {
        EXPECT_EQ(allocated.pixels, nullptr);
    } else {
        ASSERT_NE(allocated.pixels, nullptr);
        // The whole buffer is there (ASan checks the last byte) and starts zeroed.
        const size_t bytes = 5 * 3 * c.bytesPerPixel;
        EXPECT_EQ(allocated.pixels[bytes - 1], 0);
        EXPECT_EQ(std::memcmp(allocated.pixels, std::vector<uint8_t>(bytes).data(), bytes), 0);
    }
    // Without allocation the format is still chosen from the depth.
    const TextureRecord bare(5, 3, c.bits, false);
    EXPECT_EQ(bare.pixels, nullptr);
    EXPECT_EQ(bare.format, c.format);
}

INSTANTIATE_TEST_SUITE_P(Depths, SizedRecord,
                         ::testing::Values(SizedCase{8, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, 1},
                                           SizedCase{16, GL_LUMINANCE, GL_UNSIGNED_SHORT, 2},
                                           SizedCase{24, GL_RGB8, GL_UNSIGNED_INT, 4},
                                           SizedCase{32, GL_RGB8, GL_UNSIGNED_INT, 4},
                                           SizedCase{12, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<SizedCase>& param) {
                             // The suffix must be unique within the suite, so a depth can be
                             // listed just once.
                             return "Bits" + std::to_string(param.param.bits);
                         });

TEST(TextureRecord, ImpossibleSizesAllocateNothing) {
    const TextureRecord negative(-4, 4, 32, true);
    EXPECT_EQ(negative.pixels, nullptr);
    // The byte count is close to 2^64, far beyond what int arithmetic can hold.
    const TextureRecord huge(0x7FFFFFFF, 0x7FFFFFFF, 32, true);
    EXPECT_EQ(huge.pixels, nullptr);
    // This size still fits a signed 32-bit integer, so a limit has to refuse it, not an overflow
    // check. The dimensions are kept all the same.
    const TextureRecord aboveLimit(20000, 20000, 24, true); // 1.6 GB of 4-byte pixels
    EXPECT_EQ(aboveLimit.pixels, nullptr);
    EXPECT_EQ(aboveLimit.width, 20000);
}

} // namespace
