#include "resources/DataPack.h"

#include "resources/PackFormat.h"
#include "resources/PackWriter.h"
#include "tests/resources/JpegSamples.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>
#include <string>

namespace {

// Raw pack bytes: magic, then entries whose declared size may differ from the data given.
struct RawEntry {
    uint16_t id;
    uint32_t declaredSize;
    std::vector<uint8_t> data;
};

// Nothing is checked here, so duplicate ids and false sizes pass straight through. Id and size go
// in low byte first: {2, 4, {1, 2}} becomes 02 00 04 00 00 00 01 02, a header that promises two
// bytes more than follow.
std::vector<uint8_t> rawPack(const std::vector<RawEntry>& entries) {
    std::vector<uint8_t> bytes(kPackMagic, kPackMagic + kPackMagicSize);
    for (const RawEntry& entry : entries) {
        bytes.push_back(static_cast<uint8_t>(entry.id));
        bytes.push_back(static_cast<uint8_t>(entry.id >> 8));
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(entry.declaredSize >> (8 * i)));
        }
        bytes.insert(bytes.end(), entry.data.begin(), entry.data.end());
    }
    return bytes;
}

class DataPackTest : public ::testing::Test {
protected:
    // The loaded pack lives outside the fixture, so without this the next test would start with it
    // still in place.
    void TearDown() override { FreePack(); }

    // Reuses one file name, so a test can load several images in turn, each replacing the file
    // before it.
    bool load(const std::vector<uint8_t>& bytes) {
        return LoadPack(dir_.write("pack.zpk", bytes).c_str());
    }

    ScratchDir dir_;
};

TEST_F(DataPackTest, FindsEntriesAndTheirDataInPlace) {
    PackWriter writer;
    ASSERT_TRUE(writer.add(4, {1, 2, 3}));
    ASSERT_TRUE(writer.add(9, {7, 7}));
    ASSERT_TRUE(load(writer.bytes()));
    // The entry area is all that follows the 6 magic bytes: (6 + 3) + (6 + 2) = 17 of 23 bytes
    // here.
    EXPECT_EQ(PackEntryAreaSize(), writer.bytes().size() - 6);

    uint32_t size = 0;
    uint32_t offset = 0;
    ASSERT_TRUE(FindPackEntry(9, size, offset));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(offset, 9u); // 6 header bytes + 3 data bytes of the first entry
    // The offset runs from the start of the entry area to the entry's header, so the base has to
    // cover the magic and one header: 12 + 9 = 21, the index of the first 7.
    EXPECT_EQ(PackImage()[kPackDataBase + offset], 7);

    uint32_t dataSize = 0;
    const uint8_t* data = PackEntryData(4, dataSize);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(dataSize, 3u);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 3), (std::vector<uint8_t>{1, 2, 3}));
}

// Each case: pack bytes, and what a lookup of id 1 and of id 2 finds (size, or -1 for none).
struct LookupCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // Wider than the pack's 32-bit size field, so -1 cannot collide with a real size.
    long long sizeOfId1;
    long long sizeOfId2;
};

// Printed into the listed test names: the default print would show the vector's pointers.
void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.name;
}

class PackLookup : public DataPackTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(PackLookup, FindsOnlyEntriesThatLieInsideThePack) {
    const LookupCase& c = GetParam();
    ASSERT_TRUE(load(c.bytes));
    const long long expected[2] = {c.sizeOfId1, c.sizeOfId2};
    for (uint16_t id = 1; id <= 2; ++id) {
        // No layout below yields these values, so any write by a failed lookup would show.
        uint32_t size = 0xDEAD;
        uint32_t offset = 0xBEEF;
        const bool found = FindPackEntry(id, size, offset);
        if (expected[id - 1] < 0) {
            EXPECT_FALSE(found) << "id " << id;
            EXPECT_EQ(size, 0xDEADu) << "outputs must stay untouched";
            EXPECT_EQ(offset, 0xBEEFu);
        } else {
            ASSERT_TRUE(found) << "id " << id;
            EXPECT_EQ(size, static_cast<uint32_t>(expected[id - 1])) << "id " << id;
            // Added in 64 bits so the sum cannot wrap. The 6 is the entry's own header: for id 2
            // in SizeZeroEntry, 6 + 6 + 1 = 13, exactly the area size.
            EXPECT_LE(uint64_t{offset} + 6 + size, PackEntryAreaSize());
        }
    }
}

// Entries can only be reached by stepping over the ones before them, so a bad size hides
// everything behind it: SizeRunsPastTheEnd loses id 1 as well, while TruncatedLastEntry still
// finds id 1 in front of the damage.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PackLookup,
    ::testing::Values(
        LookupCase{"EmptyPack", rawPack({}), -1, -1},
        LookupCase{"SizeZeroEntry", rawPack({{1, 0, {}}, {2, 1, {5}}}), 0, 1},
        LookupCase{"DuplicateIdFirstWins", rawPack({{1, 2, {1, 1}}, {1, 3, {2, 2, 2}}}), 2, -1},
        LookupCase{"TruncatedLastEntry", rawPack({{1, 1, {9}}, {2, 4, {1, 2}}}), 1, -1},
        LookupCase{"SizeRunsPastTheEnd", rawPack({{2, 0x7FFFFFFF, {1}}, {1, 0, {}}}), -1, -1},
        // 0xFFFFFFFA + 6 wraps to 0 in 32 bits: a 32-bit walk would revisit the first entry.
        LookupCase{"SizeWraps32Bits", rawPack({{3, 0xFFFFFFFA, {}}, {1, 0, {}}}), -1, -1},
        LookupCase{"HeaderCutShort",
                   [] {
                       auto bytes = rawPack({{2, 1, {4}}});
                       // The tail begins with the bytes of id 1, so a walk that compared ids
                       // before checking for a full header would report a match.
                       bytes.push_back(1); // three bytes of a header that never ends
                       bytes.push_back(0);
                       bytes.push_back(0);
                       return bytes;
                   }(),
                   -1, 1}),
    [](const ::testing::TestParamInfo<LookupCase>& param) {
        // GoogleTest needs these suffixes to be unique and made of letters and digits.
        return std::string(param.param.name);
    });

TEST_F(DataPackTest, RefusedFilesLeaveNoPack) {
    const std::vector<std::vector<uint8_t>> refused = {
        {},                                   // empty file
        {'p', 'i', 'e', 'n', 'i'},            // shorter than the magic
        {'p', 'i', 'e', 'n', 'i', 'b', 1, 0}, // wrong magic
        {'a', 'i', 'n', 'e', 'i', 'p', 0, 0}, // magic bytes in the wrong order
    };
    PackWriter good;
    ASSERT_TRUE(good.add(1, {1}));
    for (const auto& bytes : refused) {
        // A good pack goes in before each refused one, so the checks below show that a failed load
        // also drops the pack that was there.
        ASSERT_TRUE(load(good.bytes()));
        EXPECT_FALSE(load(bytes));
        EXPECT_EQ(PackImage(), nullptr);
        EXPECT_EQ(PackEntryAreaSize(), 0u);
        uint32_t size = 0;
        uint32_t offset = 0;
        EXPECT_FALSE(FindPackEntry(1, size, offset));
    }
    EXPECT_FALSE(LoadPack((dir_.path() / "missing.zpk").c_str()));
    EXPECT_FALSE(LoadPack(dir_.path().c_str())); // a folder is not a pack
    EXPECT_FALSE(LoadPack(nullptr));
    EXPECT_EQ(PackImage(), nullptr);
}

// Why a pack was refused, naming the file; a FIFO (with no writer) and a device are refused
// before anything is read, and opening them does not wait.
TEST_F(DataPackTest, RefusalsSayWhatIsWrongAndOddFilesAreNotRead) {
    const std::string fifo = (dir_.path() / "fifo.zpk").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = dir_.write("empty.zpk", {});
    const std::string wrong = dir_.write("wrong.zpk", {'p', 'i', 'e', 'n', 'i', 'x', 0, 0});
    const std::string missing = (dir_.path() / "missing.zpk").string();
    const std::string folder = dir_.path().string();
    const struct {
        std::string path;
        std::string text;
    } cases[] = {
        {fifo, fifo + ": the pack is not a regular file (a FIFO or socket)"},
        {"/dev/zero", "/dev/zero: the pack is not a regular file (a device)"},
        {folder, folder + ": the pack cannot be read: Is a directory"},
        {missing, missing + ": the pack cannot be read: No such file or directory"},
        {empty, empty + ": the pack is damaged: it is empty"},
        {wrong, wrong + ": the pack is damaged: it does not start with \"pienia\""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(LoadPack(c.path.c_str())) << c.path;
        EXPECT_EQ(PackFailureText(), c.text);
        EXPECT_EQ(PackImage(), nullptr);
        EXPECT_EQ(PackFileName(), nullptr);
    }
}

// The program's packs are whole: LoadShowPack refuses one whose last entry runs past its end
// (which LoadPack takes, up to the entry before), naming the entry.
TEST_F(DataPackTest, ShowPackMustBeWhole) {
    PackWriter writer;
    ASSERT_TRUE(writer.add(7, {1, 2, 3}));
    ASSERT_TRUE(writer.add(32, {4, 5, 6, 7}));
    std::vector<uint8_t> cut = writer.bytes();
    cut.resize(cut.size() - 2);
    const std::string path = dir_.write("cut.zpk", cut);
    ASSERT_TRUE(LoadPack(path.c_str()));
    EXPECT_STREQ(PackFileName(), path.c_str());
    EXPECT_FALSE(LoadShowPack(path.c_str()));
    EXPECT_EQ(PackFailureText(), path + ": entry 32 is damaged: its size (4 bytes) runs past the "
                                        "end of the pack (2 bytes left)");
    EXPECT_EQ(PackImage(), nullptr);
    cut.resize(cut.size() - 4 - 2); // into the second header
    const std::string header = dir_.write("header.zpk", cut);
    EXPECT_FALSE(LoadShowPack(header.c_str()));
    EXPECT_EQ(PackFailureText(), header + ": the pack is damaged: the header of the entry "
                                          "after entry 7 is cut short (2 of 6 bytes)");
    const std::string whole = dir_.write("whole.zpk", writer.bytes());
    EXPECT_TRUE(LoadShowPack(whole.c_str()));
    EXPECT_STREQ(PackFailureText(), "");
    EXPECT_STREQ(PackFileName(), whole.c_str());
}

TEST_F(DataPackTest, FreeDropsTheImage) {
    PackWriter writer;
    ASSERT_TRUE(writer.add(1, {1}));
    ASSERT_TRUE(load(writer.bytes()));
    FreePack();
    uint32_t size = 0;
    EXPECT_EQ(PackEntryData(1, size), nullptr);
    EXPECT_EQ(PackEntryAreaSize(), 0u);
    // Freeing with nothing loaded has to be harmless; TearDown does it once more.
    FreePack();
}

} // namespace
