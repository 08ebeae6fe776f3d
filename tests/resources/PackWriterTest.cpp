/*
 * Pins down the exact bytes PackWriter produces and how they reach the disk. The image grows in
 * memory through add, starting from the six magic bytes, and writeFile stores it through a
 * temporary file that is renamed into place. The memory tests compare whole images, while the file
 * tests work in a folder of their own and count its entries to find leftovers.
 */
#include "resources/PackWriter.h"

#include "resources/PackFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

std::vector<uint8_t> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(PackWriter, EmptyPackIsJustTheMagic) {
    PackWriter writer;
    EXPECT_EQ(writer.bytes(), (std::vector<uint8_t>{'p', 'i', 'e', 'n', 'i', 'a'}));
    EXPECT_EQ(writer.entryCount(), 0u);
}

TEST(PackWriter, EntriesAreLittleEndianHeadersFollowedByData) {
    PackWriter writer;
    ASSERT_TRUE(writer.add(0x1234, {0xAA, 0xBB, 0xCC}));
    ASSERT_TRUE(writer.add(7, {}));
    // 6 magic bytes, then 6 + 3 for the first entry and a bare 6-byte header for the second: 21 in
    // all. Id 0x1234 is stored as 34 12, and an entry without data is accepted.
    const std::vector<uint8_t> expected = {'p',  'i',  'e',  'n',  'i',  'a',  0x34,
                                           0x12, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB,
                                           0xCC, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(writer.bytes(), expected);
    EXPECT_EQ(writer.entryCount(), 2u);
}

TEST(PackWriter, RefusesReservedAndDuplicateIdsWithoutChangingTheImage) {
    PackWriter writer;
    ASSERT_TRUE(writer.add(3, {1}));
    // Taken as a copy, so the comparison below is with the earlier state and not with the image
    // itself.
    const std::vector<uint8_t> before = writer.bytes();
    EXPECT_FALSE(writer.add(kPackNoEntry, {2}));
    EXPECT_FALSE(writer.add(3, {3}));
    EXPECT_EQ(writer.bytes(), before);
    EXPECT_TRUE(writer.contains(3));
    EXPECT_FALSE(writer.contains(kPackNoEntry));
}

class PackWriterFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs and neighbouring tests out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("packwriter-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(PackWriterFile, WritesTheImageAndLeavesNoTemporaryBehind) {
    PackWriter writer;
    ASSERT_TRUE(writer.add(1, {9, 8, 7}));
    const auto path = dir_ / "out.zpk";
    {
        // The inner block closes this stream before writeFile replaces the file.
        std::ofstream old(path, std::ios::binary);
        old << "old contents";
    }
    ASSERT_TRUE(writer.writeFile(path.string()));
    EXPECT_EQ(readWhole(path), writer.bytes());
    // The one entry is out.zpk itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(PackWriterFile, FailureLeavesNothingBehind) {
    PackWriter writer;
    // The parent folder does not exist, and writeFile is not expected to create it.
    EXPECT_FALSE(writer.writeFile((dir_ / "missing" / "out.zpk").string()));
    EXPECT_FALSE(writer.writeFile(""));
    // Renaming over a directory fails after the temporary was written: it must be removed.
    std::filesystem::create_directories(dir_ / "taken" / "child");
    EXPECT_FALSE(writer.writeFile((dir_ / "taken").string()));
    // Only "taken" may remain: neither a temporary file nor the "missing" folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

} // namespace
