#include "resources/TempFile.h"

#include "resources/DataPack.h"
#include "resources/LoadFailureText.h"
#include "resources/PackWriter.h"
#include "tests/resources/JpegSamples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Temporary files go to a private folder (TMPDIR), the pack comes from another one.
class TempFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into oldTmpdir_ before setenv runs, because setenv may invalidate
        // the pointer getenv returned.
        const char* old = std::getenv("TMPDIR");
        // Keeps an unset TMPDIR apart from one set to an empty string, as TearDown must unset the
        // first and restore the second.
        hadTmpdir_ = old != nullptr;
        oldTmpdir_ = old != nullptr ? old : "";
        ::setenv("TMPDIR", temp_.path().c_str(), 1);
        PackWriter writer;
        ASSERT_TRUE(writer.add(1, {10, 20, 30}));
        ASSERT_TRUE(writer.add(2, {40}));
        ASSERT_TRUE(writer.add(3, {}));
        ASSERT_TRUE(LoadPack(packs_.write("pack.zpk", writer.bytes()).c_str()));
    }
    void TearDown() override {
        FreePack();
        if (hadTmpdir_) {
            ::setenv("TMPDIR", oldTmpdir_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    ScratchDir temp_;
    ScratchDir packs_;
    bool hadTmpdir_ = false;
    std::string oldTmpdir_;
};

TEST_F(TempFileTest, ExtractWritesTheEntryToAPrivateVlrFile) {
    TempFile file;
    EXPECT_STREQ(file.path(), "");
    const char* path = file.Extract(1);
    ASSERT_NE(path, nullptr);
    const std::filesystem::path written(path);
    EXPECT_EQ(written.parent_path(), temp_.path());
    const std::string name = written.filename().string();
    EXPECT_EQ(name.substr(0, 3), "VLR");
    EXPECT_EQ(written.extension(), ".tmp");
    ASSERT_EQ(name.size(), 23u); // VLR, 16 hex digits, .tmp
    // The search starts after VLR, so a first non-hex character at 19, the dot, proves that
    // positions 3 to 18 are upper-case hex digits.
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", 3), 19u);
    EXPECT_EQ(readBytes(written), (std::vector<uint8_t>{10, 20, 30}));
    EXPECT_EQ(file.size(), 3u);
    EXPECT_EQ(file.written(), 3u);
    struct stat info {};
    ASSERT_EQ(::stat(path, &info), 0);
    // The mask keeps just the permission bits: read and write for the owner, nothing for group and
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(TempFileTest, SecondExtractReplacesTheFirstAndDestructionRemovesTheLast) {
    // These copies are declared outside the inner block because the names are still needed once
    // the TempFile is destroyed.
    std::string first;
    std::string second;
    {
        TempFile file;
        first = file.Extract(1);
        second = file.Extract(2);
        EXPECT_NE(first, second);
        EXPECT_FALSE(std::filesystem::exists(first));
        EXPECT_EQ(readBytes(second), (std::vector<uint8_t>{40}));
        EXPECT_EQ(temp_.count(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(temp_.count(), 0u);
}

TEST_F(TempFileTest, EmptyEntryGivesAnEmptyFile) {
    TempFile file;
    // A zero-length entry counts as success: a path to an existing file, not the null that a
    // missing entry gives.
    const char* path = file.Extract(3);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(TempFileTest, MissingEntryGivesNullAndLeavesNothing) {
    TempFile file;
    // Puts a file in place first, so the zero count below shows that a failed Extract also removes
    // the previous file.
    ASSERT_NE(file.Extract(1), nullptr);
    EXPECT_EQ(file.Extract(77), nullptr);
    EXPECT_STREQ(file.path(), "");
    EXPECT_EQ(temp_.count(), 0u);
    FreePack();
    EXPECT_EQ(file.Extract(1), nullptr); // no pack at all
    EXPECT_EQ(temp_.count(), 0u);
}

TEST_F(TempFileTest, UncreatableFileGivesNull) {
    // The folder itself does not exist, and the last check shows that Extract does not create it.
    const std::string missing = (temp_.path() / "gone").string();
    ::setenv("TMPDIR", missing.c_str(), 1);
    TempFile file;
    EXPECT_EQ(file.Extract(1), nullptr);
    EXPECT_STREQ(file.path(), "");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(TempFileTest, HalfWrittenFileIsDeleted) {
    // A file size limit of 2 bytes makes the write of the 3-byte entry stop half-way.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Just the soft limit is lowered, so the process may raise it again without privileges.
    small.rlim_cur = 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    TempFile file;
    const char* path = file.Extract(1);
    // The outcome is kept as text and checked after the limit is lifted, since the limit also
    // covers files the test framework writes.
    const char* fitting = file.Extract(2) != nullptr ? "fits" : "refused";
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(path, nullptr);
    EXPECT_STREQ(fitting, "fits") << "the 1-byte entry is within the limit";
    EXPECT_EQ(temp_.count(), 1u) << "only the 1-byte entry's file is left";
}

// A shared temporary folder in which every short name (VLR and four hex digits) is taken,
// half by files and half by links, still gives fresh names, and what others left stays
// untouched.
TEST_F(TempFileTest, NamesTakenByOthersAreNeverReused) {
    // The link target lives in the other scratch folder, so it does not add to temp_.count().
    const auto target = packs_.write("target", {0x55});
    constexpr int kShortNames = 0x10000;
    for (int i = 0; i < kShortNames; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "VLR%04X.tmp", i);
        // Even numbers become files and odd ones links: VLR0000.tmp is a file, VLR0001.tmp a link.
        if (i % 2 == 0) {
            temp_.write(name, {0xEE});
        } else {
            std::filesystem::create_symlink(target, temp_.path() / name);
        }
    }
    TempFile file;
    for (int round = 0; round < 100; ++round) {
        const char* path = file.Extract(1);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(readBytes(path), (std::vector<uint8_t>{10, 20, 30}));
    }
    // Each round replaces the file of the round before, so 100 extractions add one file: 65536 + 1
    // = 65537.
    EXPECT_EQ(temp_.count(), size_t{kShortNames} + 1);
    // A write that followed one of the links would have changed this byte.
    EXPECT_EQ(readBytes(target), (std::vector<uint8_t>{0x55}));
    EXPECT_EQ(readBytes(temp_.path() / "VLR0000.tmp"), (std::vector<uint8_t>{0xEE}));
}

// A failed extraction says why: the entry is missing from the pack, or the temporary folder
// cannot take the file (with the folder and the system's reason, not as damaged data). A load
// of an extracted file that fails names the pack and the entry behind it.
TEST_F(TempFileTest, FailuresNameThePackTheEntryOrTheFolder) {
    TempFile file;
    const std::string pack = (packs_.path() / "pack.zpk").string();
    EXPECT_EQ(file.Extract(9), nullptr);
    EXPECT_EQ(std::string(EntryFailureText(nullptr, "music", nullptr)),
              pack + ": entry 9 (music) is missing");

    const char* path = file.Extract(2);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(KnowsEntryBehind(path));
    EXPECT_EQ(std::string(EntryFailureText(path, "LightWave object", "is not an IFF FORM file")),
              pack + ": entry 2 (LightWave object) is damaged: is not an IFF FORM file");
    EXPECT_FALSE(KnowsEntryBehind("/elsewhere/model.lwo"));
    EXPECT_STREQ(EntryFailureText("/elsewhere/model.lwo", "LightWave object", "short"),
                 "/elsewhere/model.lwo (LightWave object) is damaged: short");

    const std::string gone = (temp_.path() / "gone").string();
    ::setenv("TMPDIR", gone.c_str(), 1);
    EXPECT_EQ(file.Extract(1), nullptr);
    EXPECT_EQ(std::string(EntryFailureText(nullptr, "music", nullptr)),
              "cannot write a temporary file in " + gone + ": No such file or directory");
}

} // namespace
