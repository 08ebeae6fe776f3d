/*
 * Drives the pack command-line tool inside the test process, with string streams in place of
 * standard output and error, and checks exit codes, exact text and the files left on disk. Input
 * files go into a scratch folder, a pack is built from them by create or byte by byte, and later
 * runs list, check or extract it, so the pack on disk is what links one run to the next. Exit code
 * 2 stands for a wrong command line and 1 for a file or pack that cannot be used.
 */
#include "tools/zpk/ZpkTool.h"

#include "resources/PackWriter.h"
#include "tests/resources/JpegSamples.h"

#include <gtest/gtest.h>

#include <sstream>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so the scratch folder and both streams are not
// shared between tests.
class ZpkToolTest : public ::testing::Test {
protected:
    // Empties both streams first, so out_ and err_ hold the text of the latest run only; read them
    // before the next call. The tool object is new each time and carries nothing over. `terminal`
    // tells it to behave as if its output were a terminal, which a string stream could not show by
    // itself.
    int run(std::vector<std::string> args, bool terminal = false) {
        out_.str("");
        err_.str("");
        ZpkTool tool(out_, err_, terminal);
        return tool.run(args);
    }
    // Only joins the path; nothing is created, so it also serves for files that must be missing.
    std::string file(const std::string& name) const { return (dir_.path() / name).string(); }

    ScratchDir dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ZpkToolTest, CreateListExtractRoundTrip) {
    const auto jpeg = solidJpeg(8, 8, 1, 2, 3);
    dir_.write("a.jpg", jpeg);
    dir_.write("shader.cg", {'f', 'l', 'o', 'a', 't', '4', ' ', 'x', ';', '\n'});
    dir_.write("empty.bin", {});
    ASSERT_EQ(run({"create", file("p.zpk"), "7=" + file("a.jpg"), "32=" + file("shader.cg"),
                   "0=" + file("empty.bin")}),
              0)
        << err_.str();
    ASSERT_EQ(run({"list", file("p.zpk")}), 0) << err_.str();
    std::ostringstream expected;
    // The offset is that of an entry's 6-byte header, and entries stay in command-line order, not
    // sorted by id. The 10-byte shader therefore starts at 6 + the JPEG's size, and the empty
    // entry 6 + 10 bytes after that.
    expected << "7 " << jpeg.size() << " 0 jpeg\n"
             << "32 10 " << 6 + jpeg.size() << " text\n"
             << "0 0 " << 6 + jpeg.size() + 6 + 10 << " data\n";
    EXPECT_EQ(out_.str(), expected.str());
    ASSERT_EQ(run({"extract", file("p.zpk"), "7", file("out.jpg")}), 0) << err_.str();
    EXPECT_EQ(readBytes(file("out.jpg")), jpeg);
    EXPECT_EQ(run({"check", file("p.zpk")}), 0);
    EXPECT_NE(out_.str().find("ok, 3 entries"), std::string::npos) << out_.str();
    // build is accepted with the same arguments as create.
    EXPECT_EQ(run({"build", file("q.zpk"), "1=" + file("a.jpg")}), 0);
}

TEST_F(ZpkToolTest, SniffsEveryKind) {
    // RIFF and FORM are only containers: the kind is decided by the four letters at offset 8. The
    // last case has 10 bytes and ends inside those letters, so it must fall back to data without
    // reading on. The empty case may pass a null pointer with length 0.
    const struct {
        std::vector<uint8_t> bytes;
        const char* kind;
    } cases[] = {
        {{0xFF, 0xD8, 0xFF, 0xE0}, "jpeg"},
        {{'O', 'g', 'g', 'S', 0}, "ogg"},
        {{'f', 'L', 'a', 'C'}, "flac"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "wav"},
        {{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'L', 'W', 'O', '2'}, "lwo2"},
        {{0x4D, 0x4D, 0x10, 0, 0, 0, 2, 0}, "3ds"},
        {{'h', 'i', '\n'}, "text"},
        {{0x00, 0x01, 0x02}, "data"},
        {{}, "data"},
        {{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'L', 'W'}, "data"}, // cut short
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(ZpkTool::sniffKind(c.bytes.data(), c.bytes.size()), c.kind) << c.kind;
    }
}

TEST_F(ZpkToolTest, CheckReportsDuplicatesAndEntriesPastTheEnd) {
    PackWriter writer;
    ASSERT_TRUE(writer.add(5, {1, 2}));
    // The broken entries are appended as raw bytes: id in 2 bytes, size in 4, low byte first, then
    // the data. The first entry takes 6 + 2 = 8 bytes, so the duplicate starts at 8; that one
    // takes 6 + 1 = 7, so entry 6 starts at 15.
    std::vector<uint8_t> bytes = writer.bytes();
    bytes.insert(bytes.end(), {5, 0, 1, 0, 0, 0, 0});       // duplicate id 5
    bytes.insert(bytes.end(), {6, 0, 0xFF, 0, 0, 0, 1, 2}); // size 255, 2 bytes left
    dir_.write("bad.zpk", bytes);
    EXPECT_EQ(run({"check", file("bad.zpk")}), 1);
    EXPECT_NE(out_.str().find("duplicate id 5 at offset 8"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("entry 6 at offset 15 runs past the end (size 255, 2 bytes left)"),
              std::string::npos)
        << out_.str();
    // A damaged pack still lists the entries that are whole, the duplicate included, but the exit
    // code stays 1.
    EXPECT_EQ(run({"list", file("bad.zpk")}), 1);
    EXPECT_EQ(out_.str(), "5 2 0 data\n5 1 8 data\n");

    // The pack is 23 bytes long; cutting 5 leaves 18, and the last header starts at 15.
    bytes.resize(bytes.size() - 5); // leaves 3 bytes of the last header
    dir_.write("cut.zpk", bytes);
    EXPECT_EQ(run({"check", file("cut.zpk")}), 1);
    EXPECT_NE(out_.str().find("cut short (3 of 6 bytes)"), std::string::npos) << out_.str();
}

TEST_F(ZpkToolTest, RefusesBadInput) {
    dir_.write("a.bin", {1});
    // Seven bytes are enough for a whole header, but the letters read as a size give over 500
    // million, far past the end of the file.
    dir_.write("notapack", {'h', 'e', 'l', 'l', 'o', '!', '!'});
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"list"}), 2);
    EXPECT_EQ(run({"frobnicate", file("x")}), 2);
    EXPECT_EQ(run({"list", file("missing.zpk")}), 1);
    EXPECT_EQ(run({"list", file("notapack")}), 1);
    EXPECT_NE(err_.str().find("not a pack"), std::string::npos);
    // 65534 is the highest id allowed. A malformed ID=FILE is a command-line error (2), whereas a
    // repeated id or an unreadable input file further down gives 1.
    EXPECT_EQ(run({"create", file("p.zpk"), "65535=" + file("a.bin")}), 2);
    EXPECT_EQ(run({"create", file("p.zpk"), "x=" + file("a.bin")}), 2);
    EXPECT_EQ(run({"create", file("p.zpk"), "1="}), 2);
    EXPECT_EQ(run({"create", file("p.zpk"), "1=" + file("a.bin"), "1=" + file("a.bin")}), 1);
    EXPECT_EQ(run({"create", file("p.zpk"), "1=" + file("none.bin")}), 1);
    // Five failed creates have named this pack by now; none may leave it behind. It has to be
    // checked before the next line really creates it.
    EXPECT_FALSE(std::filesystem::exists(file("p.zpk")));
    ASSERT_EQ(run({"create", file("p.zpk"), "1=" + file("a.bin")}), 0);
    // Id 2 is well formed but not in the pack, hence 1; -1 cannot be an id at all, hence 2.
    EXPECT_EQ(run({"extract", file("p.zpk"), "2", file("o")}), 1);
    EXPECT_EQ(run({"extract", file("p.zpk"), "-1", file("o")}), 2);
    EXPECT_FALSE(std::filesystem::exists(file("o")));
}

// A wrong command line: exit code 2, nothing on standard output, one line saying what was
// wrong and then the pointer to the help (no usage text).
TEST_F(ZpkToolTest, UsageErrorsSayWhatWasWrongAndWhereTheHelpIs) {
    dir_.write("a.bin", {1});
    // The counts in the messages leave out the command word. Plain names such as p.zpk need not
    // exist, as the arguments are refused first.
    const struct {
        std::vector<std::string> args;
        std::string first;
    } cases[] = {
        {{}, "zpk: no command given"},
        {{"--frob"}, "zpk: unknown option '--frob'"},
        {{"frobnicate"}, "zpk: unknown command 'frobnicate'"},
        {{"list"}, "zpk: list takes PACK (0 given)"},
        {{"list", "a", "b"}, "zpk: list takes PACK (2 given)"},
        {{"extract", "p.zpk", "1"}, "zpk: extract takes PACK ID OUTFILE (2 given)"},
        {{"list", "--verbose", "p.zpk"}, "zpk: unknown option '--verbose'"},
        {{"create", file("p.zpk"), "x=" + file("a.bin")},
         "zpk: bad entry 'x=" + file("a.bin") + "' (ID=FILE, ID below 65535)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 2) << c.first;
        EXPECT_EQ(out_.str(), "");
        // Compared whole, so one extra line, such as a usage text, fails the test.
        EXPECT_EQ(err_.str(), c.first + "\nTry 'zpk --help'.\n");
    }
}

// --help after a command is help; -- lets a file name begin with a dash.
TEST_F(ZpkToolTest, CommandHelpAndDoubleDash) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", "--help"}, {"extract", "--help"}, {"help"}, {"-h"}}) {
        EXPECT_EQ(run(args), 0);
        // rfind with position 0 can match only at the start, so this tests what the output begins
        // with.
        EXPECT_EQ(out_.str().rfind("usage: zpk list PACK\n", 0), 0u) << out_.str();
    }
    // After -- the word is a file name, looked up in the current folder, so the error is a missing
    // file (1) and not help (0).
    EXPECT_EQ(run({"list", "--", "--help"}), 1);
    EXPECT_EQ(err_.str(), "zpk: cannot read --help: No such file or directory\n");
}

// extract with - as the file writes the entry to standard output, and nothing else.
TEST_F(ZpkToolTest, ExtractToStandardOutput) {
    // Zero, 0xFF and a newline would show up any text conversion or a stop at the first zero byte.
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xFF, '\n', 3};
    dir_.write("a.bin", bytes);
    ASSERT_EQ(run({"create", file("p.zpk"), "9=" + file("a.bin")}), 0) << err_.str();
    for (const bool terminal : {false, true}) {
        ASSERT_EQ(run({"extract", file("p.zpk"), "9", "-"}, terminal), 0) << err_.str();
        EXPECT_EQ(out_.str(), std::string(bytes.begin(), bytes.end()));
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "-"));
    }
}

// On a terminal the listing has a header and right-aligned number columns; elsewhere the
// fields are one space apart.
TEST_F(ZpkToolTest, ListAlignsItsColumnsOnATerminal) {
    dir_.write("small.bin", {'a', 'b', '\n'});
    dir_.write("large.bin", std::vector<uint8_t>(12345, 0));
    ASSERT_EQ(run({"create", file("p.zpk"), "7=" + file("small.bin"), "1234=" + file("large.bin")}),
              0);
    ASSERT_EQ(run({"list", file("p.zpk")}, true), 0) << err_.str();
    // Each number column is as wide as its longest cell, heading included: 4 for 1234, 5 for 12345
    // and 6 for the word OFFSET. The second entry starts at 6 + 3 = 9.
    EXPECT_EQ(out_.str(), "  ID  SIZE OFFSET KIND\n"
                          "   7     3      0 text\n"
                          "1234 12345      9 data\n");
    ASSERT_EQ(run({"list", file("p.zpk")}, false), 0);
    EXPECT_EQ(out_.str(), "7 3 0 text\n1234 12345 9 data\n");
}

// Every file error is one line naming the file and the system's reason, with exit code 1, and
// nothing is replaced but a regular file.
TEST_F(ZpkToolTest, FileErrorsGiveOneLineWithTheReason) {
    dir_.write("a.bin", {1});
    std::filesystem::create_directory(file("folder"));
    // Writes to /dev/full fail with "No space left on device" on Linux. The link gives create a
    // device as its target.
    std::filesystem::create_symlink("/dev/full", file("device"));
    std::filesystem::create_symlink(file("nowhere.zpk"), file("dangling"));
    ASSERT_EQ(run({"create", file("p.zpk"), "1=" + file("a.bin")}), 0);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // create refuses a folder or device in its own words, while extract opens the target and
    // passes on the system's reason.
    const Case cases[] = {
        {{"list", file("folder")}, "cannot read " + file("folder") + ": Is a directory"},
        {{"check", file("folder")}, "cannot read " + file("folder") + ": Is a directory"},
        {{"create", file("q.zpk"), "1=" + file("folder")},
         "cannot read " + file("folder") + ": Is a directory"},
        {{"create", file("q.zpk"), "1=" + file("none")},
         "cannot read " + file("none") + ": No such file or directory"},
        {{"create", file("folder"), "1=" + file("a.bin")},
         "cannot write " + file("folder") + ": a folder, not replaced"},
        {{"create", file("device"), "1=" + file("a.bin")},
         "cannot write " + file("device") + ": a device, not replaced"},
        {{"create", file("dangling"), "1=" + file("a.bin")},
         "cannot write " + file("dangling") + ": symbolic link to nothing usable"},
        {{"create", file("no/such/p.zpk"), "1=" + file("a.bin")},
         "cannot write " + file("no/such/p.zpk") + ": cannot create a file beside it: No such"},
        {{"extract", file("p.zpk"), "1", "/dev/full"},
         "cannot write /dev/full: No space left on device"},
        {{"extract", file("p.zpk"), "1", file("folder")},
         "cannot write " + file("folder") + ": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run(c.args), 1);
        const std::string err = err_.str();
        // Only the beginning is compared, so a message here may stop early, as "No such" does.
        EXPECT_EQ(err.rfind("zpk: " + c.message, 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    }
    EXPECT_TRUE(std::filesystem::is_directory(file("folder")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_TRUE(std::filesystem::is_symlink(file("device")));
    EXPECT_FALSE(std::filesystem::exists(file("q.zpk")));
    EXPECT_FALSE(std::filesystem::exists(file("nowhere.zpk")));
    // The five are a.bin, folder, device, dangling and p.zpk.
    EXPECT_EQ(dir_.count(), 5u) << "no temporary file is left";
}

// A pack written over a symbolic link lands in the file the link points to; the link stays.
TEST_F(ZpkToolTest, CreateThroughASymbolicLinkWritesItsTarget) {
    dir_.write("a.bin", {7});
    dir_.write("old.zpk", {'o', 'l', 'd'});
    std::filesystem::create_symlink(file("old.zpk"), file("link.zpk"));
    ASSERT_EQ(run({"create", file("link.zpk"), "3=" + file("a.bin")}), 0) << err_.str();
    EXPECT_TRUE(std::filesystem::is_symlink(file("link.zpk")));
    // Listing the target and not the link proves that the new pack replaced the old bytes there.
    ASSERT_EQ(run({"list", file("old.zpk")}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "3 1 0 data\n");
}

TEST_F(ZpkToolTest, UnreadableFileNamesPermissionDenied) {
    // Root bypasses the permission bits, so the read would succeed and the expected error never
    // come.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads a file of mode 000";
    }
    dir_.write("secret.bin", {1});
    std::filesystem::permissions(file("secret.bin"), std::filesystem::perms::none);
    EXPECT_EQ(run({"create", file("p.zpk"), "1=" + file("secret.bin")}), 1);
    EXPECT_EQ(err_.str(), "zpk: cannot read " + file("secret.bin") + ": Permission denied\n");
}

} // namespace
