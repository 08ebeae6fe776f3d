// velorin-capture with damaged, missing or odd data packs, and onto disks that fill up: every
// case ends with its exit code (1 for a failure while loading, 2 for a pack the tool cannot
// use before it starts), one line naming the pack, the entry and what is wrong, no crash and
// nothing left in the run's fresh TMPDIR; no run waits on a FIFO. Outputs are whole or absent:
// a PNG frame, a video or an extracted pack entry that did not fit is not left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ProgramFolder.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SmallDisk.h"

namespace {

namespace fs = std::filesystem;

// Upper bound on the wait in both tests that start a ProgramProcess, so a run that blocks, for
// instance on opening a FIFO, ends as a failed expectation.
constexpr auto kExitTimeout = std::chrono::seconds(120);

// One row of the table of damaged packs. The name becomes the last part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct PackCase {
    const char* name;
    const char* pack;
    PackFault fault;
    // The entry the fault is applied to; the rows whose fault hits the index or the pack as a
    // whole pass -1.
    int entry;
    int exitCode;
    const char* text; // on the tool's one line, after the pack's path or name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PackCase. Without it a failing case would be printed as the raw bytes of the struct, pointers
// included.
void PrintTo(const PackCase& c, std::ostream* out) {
    *out << c.name;
}

// The lines of the text that hold anything.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Either character ends a line, so text rewritten in place with a bare carriage return
        // counts as several lines, and "\r\n" gives an empty piece that is dropped below.
        // "a\r\n\r\nb" yields "a" and "b".
        std::size_t end = text.find_first_of("\r\n", start);
        end = end == std::string::npos ? text.size() : end;
        // The search runs on past this line, hence the comparison with its end: in a blank line
        // the first hit is the line break itself, at end or later, or npos after the last line.
        if (text.find_first_not_of(" \t", start) < end) {
            lines.push_back(text.substr(start, end - start));
        }
        // When the last line has no break, end is the text's size and this steps past it, which
        // ends the loop.
        start = end + 1;
    }
    return lines;
}

class CaptureFailureTest : public ::testing::TestWithParam<PackCase> {
protected:
    void SetUp() override {
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string safe = name;
        // A parameterized test's name holds a slash before the case name, which would otherwise
        // act as a path separator in the folder's name.
        for (char& c : safe) {
            c = c == '/' ? '_' : c;
        }
        scratch_ = std::make_unique<ScratchDir>("capture_failure_" + safe);
        root_ = scratch_->path();
        // The folder must exist before the run, both to serve as TMPDIR and because fs::is_empty
        // throws on a path that is not there.
        fs::create_directories(root_ / "tmp");
    }
    void TearDown() override {
        // A run that outlasted the timeout may still be writing, so it is stopped before its
        // folder goes.
        process_.kill();
        scratch_.reset();
    }

    std::unique_ptr<ScratchDir> scratch_;
    fs::path root_;
    ProgramProcess process_;
};

TEST_P(CaptureFailureTest, EndsWithOneLineNamingThePackAndTheEntry) {
    const PackCase& c = GetParam();
    const fs::path folder = root_ / "program";
    ASSERT_TRUE(makeProgramFolder(folder.string(), c.pack, c.fault, c.entry));
    // The output file sits beside "tmp" and "f", not inside them, so that it cannot upset the
    // checks for empty folders.
    ASSERT_TRUE(process_.start(folder.string(), "./velorin-capture",
                               {{"TMPDIR", (root_ / "tmp").string()}},
                               (root_ / "output.txt").string(),
                               {"--at", "1", "--size", "64x48", "--out", (root_ / "f").string()}));
    EXPECT_EQ(process_.waitForExit(kExitTimeout), c.exitCode) << process_.output();
    const std::vector<std::string> lines = linesOf(process_.output());
    // Fatal, because lines[0] is read next and must exist.
    ASSERT_EQ(lines.size(), 1u) << process_.output();
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(lines[0].rfind("velorin-capture: ", 0), 0u) << lines[0];
    // Searched anywhere in the line, since the folder's path, which comes first in some messages,
    // depends on the scratch folder.
    EXPECT_NE(lines[0].find(c.text), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::is_empty(root_ / "tmp")) << "left in TMPDIR";
    // Both outcomes are accepted: the frames folder never made, or made and left empty. The
    // existence test comes first because fs::is_empty throws on a missing path.
    EXPECT_TRUE(!fs::exists(root_ / "f") || fs::is_empty(root_ / "f"))
        << "no frame of a show that did not load";
}

// A text that stops at "is damaged: " or "entry " leaves the rest of the message open; the others
// pin the reason as well.
INSTANTIATE_TEST_SUITE_P(
    Packs, CaptureFailureTest,
    ::testing::Values(
        PackCase{"HallGarbage", "data2.zpk", PackFault::GarbageEntry, 2, 1,
                 "loading failed: data2.zpk: entry 2 (LightWave object) is damaged: "},
        PackCase{"HallCut", "data2.zpk", PackFault::CutEntry, 2, 1,
                 "loading failed: data2.zpk: entry 2 (LightWave object) is damaged: the file "
                 "ends before its last chunk does"},
        PackCase{"CameraPathMissing", "data2.zpk", PackFault::DropEntry, 3, 1,
                 "loading failed: data2.zpk: entry 3 (camera path) is missing"},
        PackCase{"PathsCut", "data2.zpk", PackFault::CutEntry, 4, 1,
                 "loading failed: data2.zpk: entry 4 (LightWave object) is damaged: "},
        PackCase{"FollowerPictureGarbage", "data2.zpk", PackFault::GarbageEntry, 22, 1,
                 "loading failed: data2.zpk: entry 22 (JPEG picture) is damaged: "},
        PackCase{"MusicMissing", "data2.zpk", PackFault::DropEntry, 1, 1,
                 "loading failed: data2.zpk: entry 1 (music) is missing"},
        PackCase{"SecondPackIndexCut", "data2.zpk", PackFault::CutIndex, -1, 1,
                 "the renderer did not start: data2.zpk: entry "},
        PackCase{"StudioSceneCut", "data.zpk", PackFault::CutEntry, 32, 1,
                 "loading failed: data.zpk: entry 32 (3D Studio scene) is damaged: its main "
                 "chunk is cut short"},
        PackCase{"StudioSceneGarbage", "data.zpk", PackFault::GarbageEntry, 32, 1,
                 "loading failed: data.zpk: entry 32 (3D Studio scene) is damaged: it is not "
                 "a 3D Studio file"},
        PackCase{"StudioSceneMissing", "data.zpk", PackFault::DropEntry, 32, 1,
                 "loading failed: data.zpk: entry 32 (3D Studio scene) is missing"},
        PackCase{"DataPackEmpty", "data.zpk", PackFault::Empty, -1, 1,
                 "loading failed: data.zpk: the pack is damaged: it is empty"},
        PackCase{"DataPackIndexCut", "data.zpk", PackFault::CutIndex, -1, 1,
                 "loading failed: data.zpk: entry "},
        PackCase{"DataPackFifo", "data.zpk", PackFault::Fifo, -1, 2,
                 "/data.zpk: not a regular file (a FIFO or socket)"},
        PackCase{"SecondPackFifo", "data2.zpk", PackFault::Fifo, -1, 2,
                 "/data2.zpk: not a regular file (a FIFO or socket)"},
        PackCase{"DataPackDevice", "data.zpk", PackFault::Device, -1, 2,
                 "/data.zpk: not a regular file (a device)"},
        PackCase{"DataPackFolder", "data.zpk", PackFault::Folder, -1, 2,
                 "/data.zpk: Is a directory"},
        PackCase{"DataPackMissing", "data.zpk", PackFault::Missing, -1, 2, "missing data pack "}),
    [](const ::testing::TestParamInfo<PackCase>& param) { return std::string(param.param.name); });

// Scenes 9 and 11 draw on without a damaged model of theirs (entries 6 and 5): the show loads
// and the frame is written.
TEST(DamagedOptionalModelTest, ScenesNineAndElevenDrawWithoutTheirModel) {
    // Entry 5 is paired with time 220 and entry 6 with time 190, and the expected file name
    // follows the time, such as t190.000.png. A new entry here needs its own time and name below.
    for (int entry : {5, 6}) {
        SCOPED_TRACE(entry);
        const ScratchDir scratch("capture_optional_model");
        const std::string dir = scratch.path().string();
        const fs::path folder = fs::path(dir) / "program";
        ASSERT_TRUE(
            makeProgramFolder(folder.string(), "data2.zpk", PackFault::GarbageEntry, entry));
        fs::create_directories(fs::path(dir) / "tmp");
        // Declared after the scratch folder, so it is destroyed first, while the folder is still
        // there.
        ProgramProcess run;
        ASSERT_TRUE(run.start(folder.string(), "./velorin-capture", {{"TMPDIR", dir + "/tmp"}},
                              dir + "/output.txt",
                              {"--at", entry == 6 ? "190" : "220", "--replay", "scene", "--size",
                               "64x48", "--out", dir + "/f"}));
        EXPECT_EQ(run.waitForExit(kExitTimeout), 0) << run.output();
        EXPECT_TRUE(
            fs::exists(fs::path(dir) / "f" / (entry == 6 ? "t190.000.png" : "t220.000.png")));
        // A run that succeeds must clear its temporary files too.
        EXPECT_TRUE(fs::is_empty(fs::path(dir) / "tmp"));
    }
}

std::string bin(const char* name) {
    return std::string(VELORIN_BIN_DIR) + "/" + name;
}

// Every case on a 64 KiB disk: the temporary folder, the frames folder, the video and an
// extracted entry. Each fails with exit code 1 and the system's reason, and leaves no partial
// file (what is left of the frames is whole).
TEST(FullDiskTest, EveryOutputFailsWithTheReasonAndLeavesNoPartialFile) {
    if (!smallDisksAvailable()) {
        GTEST_SKIP() << "no mount namespace for a small file system here";
    }
    const ScratchDir scratch("core_fulldisk_all");
    const std::string dir = scratch.path().string();
    const std::string disk = dir + "/disk";
    fs::create_directories(disk);
    const std::string tmp = dir + "/tmp";
    fs::create_directories(tmp);
    // The text is a std::string, unlike in PackCase, because some of the expected messages contain
    // the disk's path, known only at run time.
    struct Case {
        const char* name;
        std::vector<std::string> command;
        bool diskIsTmp; // the small disk is the run's TMPDIR
        std::string text;
    };
    // Shared by the frames and the video case: two seconds at 10 frames a second, so about twenty
    // pictures of 320 x 240 to overfill 64 KiB.
    const std::vector<std::string> frames = {"--size",   "320x240", "--scenes", "1",
                                             "--replay", "scene",   "--from",   "1",
                                             "--to",     "3",       "--fps",    "10"};
    std::vector<std::string> out = {bin("velorin-capture")};
    out.insert(out.end(), frames.begin(), frames.end());
    out.insert(out.end(), {"--out", disk});
    std::vector<std::string> video = {bin("velorin-capture")};
    video.insert(video.end(), frames.begin(), frames.end());
    video.insert(video.end(), {"--video", disk + "/show.mp4"});
    // Each case puts a single output on the small disk. The TMPDIR case sends its frames to the
    // ordinary folder, so only the temporary file can run out of room.
    const Case cases[] = {
        {"TMPDIR",
         {bin("velorin-capture"), "--at", "1", "--size", "64x48", "--out", dir + "/f"},
         true,
         "velorin-capture: loading failed: cannot write a temporary file in " + disk +
             ": No space left on device"},
        {"--out", out, false, ": No space left on device"},
        {"--video", video, false, "No space left on device"},
        {"zpk extract",
         {bin("zpk"), "extract", bin("data2.zpk"), "1", disk + "/music.ogg"},
         false,
         "zpk: cannot write " + disk + "/music.ogg: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The environment below points into this string, so it must outlive the run and stay
        // unchanged.
        std::string tmpdir = "TMPDIR=" + (c.diskIsTmp ? disk : tmp);
        std::vector<char*> environment;
        // The inherited TMPDIR is left out, because with two entries of that name it would be
        // uncertain which one the program sees.
        for (char** v = environ; *v != nullptr; ++v) {
            if (std::strncmp(*v, "TMPDIR=", 7) != 0) {
                environment.push_back(*v);
            }
        }
        environment.push_back(tmpdir.data());
        // The array has no length of its own; a null pointer marks its end.
        environment.push_back(nullptr);
        std::string output;
        EXPECT_EQ(runOnSmallDisk(disk, 64, c.command, environment.data(), output), 1) << output;
        EXPECT_NE(output.find(c.text), std::string::npos) << output;
        // Whole PNG frames are the one thing allowed to remain. A leftover video, music file or
        // temporary file has no ".png whole" in its line and fails here.
        for (const std::string& left : leftOnSmallDisk(output)) {
            EXPECT_NE(left.find(".png whole"), std::string::npos) << "left: " << left;
        }
        EXPECT_TRUE(fs::is_empty(tmp)) << "left in TMPDIR";
        // The small disk is mounted in a namespace of the run's own, so this process sees the
        // plain folder beneath it. A file here would have been written outside the small disk.
        EXPECT_TRUE(fs::is_empty(disk)) << "the mount point itself stays empty";
    }
}

} // namespace
