// The show's frames at the times listed in tests/golden/frames.txt, rendered by the capture
// tool and compared with the golden pictures beside the list (FrameMatch.h gives the
// tolerance), and the whole show at a small size against tests/golden/show/. After a change
// that is meant to alter a picture, scripts/update-golden-frames renders both again and
// rewrites the pictures that changed.
#include "tests/golden/FrameCheck.h"
#include "tests/golden/FrameMatch.h"
#include "tests/golden/GoldenSet.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/PngFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Fixed at compile time. checkAgainst() reads the pictures below this folder and, in an updating
// run, rewrites and deletes them there.
const std::string kGoldenFolder = std::string(VELORIN_SOURCE_DIR) + "/tests/golden";

std::vector<uint8_t> pixels(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// The comparable cases have two pixels, so a single pixel out gives a share of 0.5: 33 against 30
// differs by 3, one more than the tolerance. 12 against 10 and 18 against 20 show that the sign of
// a difference does not matter.
TEST(FrameMatch, SharesAndLargestDifferenceOfSmallFrames) {
    struct Case {
        const char* what;
        std::vector<uint8_t> rgb;
        std::vector<uint8_t> golden;
        double share;
        int largest;
    };
    const std::vector<Case> cases = {
        {"equal", pixels({10, 20, 30, 40, 50, 60}), pixels({10, 20, 30, 40, 50, 60}), 1.0, 0},
        {"two up and two down are within", pixels({12, 18, 30, 0, 0, 0}),
         pixels({10, 20, 30, 0, 0, 0}), 1.0, 2},
        {"three in one channel is out", pixels({10, 20, 33, 0, 0, 0}),
         pixels({10, 20, 30, 0, 0, 0}), 0.5, 3},
        {"far apart both ways", pixels({255, 0, 0, 0, 0, 255}), pixels({0, 0, 0, 0, 0, 0}), 0.0,
         255},
        {"sizes differ", pixels({0, 0, 0}), pixels({0, 0, 0, 0, 0, 0}), 0.0, 255},
        {"empty", {}, {}, 0.0, 255},
    };
    for (const Case& c : cases) {
        const FrameMatch match = matchFrames(c.rgb, c.golden, kGoldenTolerance);
        EXPECT_DOUBLE_EQ(match.shareWithin, c.share) << c.what;
        EXPECT_EQ(match.largestDifference, c.largest) << c.what;
    }
}

// Pins the boundary of the rule with 1000 pixels. With one pixel out the share is 999/1000 =
// 0.999, which still passes; index 3 is the first channel of the second pixel, and with that out
// too the share is 0.998 and fails.
TEST(FrameMatch, RuleAllowsOnePixelInAThousandOut) {
    std::vector<uint8_t> golden(3 * 1000, 100);
    std::vector<uint8_t> rgb = golden;
    rgb[0] = 200;
    EXPECT_TRUE(keepsGoldenRule(matchFrames(rgb, golden, kGoldenTolerance)));
    rgb[3] = 200;
    EXPECT_FALSE(keepsGoldenRule(matchFrames(rgb, golden, kGoldenTolerance)));
}

TEST(FrameCheck, AFailingFrameStaysWithADifferencePictureAndTheFailureSaysWhere) {
    const std::vector<uint8_t> reference(4 * 4 * 3, 100);
    std::vector<uint8_t> rendered = reference;
    rendered[0] = 200; // one pixel in sixteen off
    const std::string referencePath = ::testing::TempDir() + "frame-check-reference.png";
    ASSERT_TRUE(writePngFile(referencePath, 4, 4, reference.data()));
    std::string folderPath;
    {
        // The folder lives only in this inner block, so its destructor has already run when the
        // files are looked for below. That is what shows that a failed check makes the folder
        // outlive the object.
        CaptureFolder folder("check");
        folderPath = folder.path();
        ASSERT_FALSE(folderPath.empty());
        ASSERT_TRUE(writePngFile(folderPath + "/t001.000.png", 4, 4, reference.data()));
        ASSERT_TRUE(writePngFile(folderPath + "/t002.000.png", 4, 4, rendered.data()));
        EXPECT_EQ(folder.check("t001.000.png", referencePath), "");
        // One pixel of sixteen is out, a share of 0.9375, so the rule breaks and the difference
        // picture is written.
        const std::string failure = folder.check("t002.000.png", referencePath);
        EXPECT_NE(failure.find(folderPath + "/t002.000.png"), std::string::npos) << failure;
        EXPECT_NE(failure.find(folderPath + "/t002.000-difference.png"), std::string::npos)
            << failure;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> difference, kept;
    EXPECT_FALSE(readPngFile(folderPath + "/t001.000.png", width, height, kept))
        << "a frame that passed is removed";
    EXPECT_TRUE(readPngFile(folderPath + "/t002.000.png", width, height, kept));
    ASSERT_TRUE(readPngFile(folderPath + "/t002.000-difference.png", width, height, difference));
    // The channel is 200 against 100, so the grey is 128 + 100 / 2 = 178; index 3 belongs to the
    // next pixel, which is equal in both pictures.
    EXPECT_GE(difference[0], 128) << "the pixel off is marked";
    EXPECT_EQ(difference[3], 0) << "a pixel within the tolerance is black";
    // The failed check left the folder behind on purpose, so the test clears it by hand, files
    // first because rmdir() needs it empty.
    std::remove((folderPath + "/t002.000.png").c_str());
    std::remove((folderPath + "/t002.000-difference.png").c_str());
    rmdir(folderPath.c_str());
    std::remove(referencePath.c_str());
}

// Gives each test a list file of its own to write and parse. The process id in the name keeps test
// processes running at the same time off each other's file, and TearDown() removes it even after a
// failed assertion.
class GoldenSetFile : public ::testing::Test {
protected:
    bool read(const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before readGoldenSet() opens it. Opening it also truncates
        // it, so nothing of an earlier text remains.
        std::ofstream(path_) << text;
        return readGoldenSet(path_, set_, error_);
    }
    void TearDown() override { std::remove(path_.c_str()); }

    std::string path_ = ::testing::TempDir() + "golden-set-" + std::to_string(getpid());
    GoldenSet set_;
    std::string error_;
};

TEST_F(GoldenSetFile, ReadsOptionsAndTimesPastComments) {
    ASSERT_TRUE(read("# frames\ncapture --size 32x24 --fps 31\n\n1.5\n# later\n20\n")) << error_;
    EXPECT_EQ(set_.captureOptions, (std::vector<std::string>{"--size", "32x24", "--fps", "31"}));
    EXPECT_EQ(set_.times, (std::vector<double>{1.5, 20.0}));
}

TEST_F(GoldenSetFile, RefusesMalformedLists) {
    // In order: no options line, no time, two options lines, a unit after the number, a negative
    // time, two times on one line, and an infinite time.
    for (const char* text :
         {"1.5\n", "capture --fps 31\n", "capture\ncapture\n1\n", "capture\n1.5s\n",
          "capture\n-1\n", "capture\n1 2\n", "capture\ninf\n"}) {
        EXPECT_FALSE(read(text)) << text;
        EXPECT_FALSE(error_.empty()) << text;
    }
    EXPECT_FALSE(readGoldenSet(path_ + "-missing", set_, error_));
}

// The frames of a request against the pictures in a folder of golden pictures. With
// VELORIN_UPDATE_GOLDEN_FRAMES set (scripts/update-golden-frames) the frames are rendered with
// the full replay instead and every picture that is missing or breaks the rule is rewritten;
// pictures no time asks for are removed.
void checkAgainst(const std::string& folderName, std::vector<std::string> args,
                  const std::vector<double>& times, const std::string& goldenFolder) {
    // Only the presence of the variable counts; setting it to 0 or to nothing still turns updating
    // on.
    const bool updating = std::getenv("VELORIN_UPDATE_GOLDEN_FRAMES") != nullptr;
    if (updating) {
        args.insert(args.end(), {"--replay", "full"});
    }
    CaptureFolder folder(folderName);
    // A failed capture returns from this function at once, so an updating run that rendered
    // nothing never gets as far as deleting golden pictures below.
    ASSERT_TRUE(folder.capture(args));
    std::set<std::string> names;
    for (double t : times) {
        const std::string name = frameFileName(t);
        // Recorded before the frame is updated or checked, so a picture whose update fails is
        // still known as asked for and is not removed below.
        names.insert(name);
        if (updating) {
            std::string said;
            EXPECT_TRUE(folder.update(name, goldenFolder + "/" + name, said)) << name;
            if (!said.empty()) {
                std::printf("%s\n", said.c_str());
            }
            continue;
        }
        const std::string failure = folder.check(name, goldenFolder + "/" + name);
        EXPECT_TRUE(failure.empty()) << failure << " (scripts/update-golden-frames)";
    }
    // The folder is opened only when updating; otherwise the pointer is null and the clean-up is
    // skipped.
    if (DIR* dir = updating ? opendir(goldenFolder.c_str()) : nullptr) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Limits the removal to names shaped like t001.000.png: 12 characters, a leading t,
            // and .png from index 8. Other entries of the golden folder, such as frames.txt with
            // its 10 characters, are left alone.
            if (name.size() == 12 && name[0] == 't' && name.substr(8) == ".png" &&
                names.count(name) == 0) {
                std::remove((goldenFolder + "/" + name).c_str());
                std::printf("removed %s/%s\n", goldenFolder.c_str(), name.c_str());
            }
        }
        closedir(dir);
    }
}

TEST(GoldenFrames, EveryFrameMatchesItsGoldenPicture) {
    GoldenSet set;
    std::string error;
    ASSERT_TRUE(readGoldenSet(kGoldenFolder + "/frames.txt", set, error)) << error;
    std::string at;
    for (double t : set.times) {
        // Builds one comma-separated argument; std::to_string() writes six decimals, so 1.5 and 20
        // become "1.500000,20.000000".
        at += (at.empty() ? "" : ",") + std::to_string(t);
    }
    std::vector<std::string> args = set.captureOptions;
    args.insert(args.end(), {"--at", at});
    checkAgainst("frames", args, set.times, kGoldenFolder);
}

// The whole show at 160 x 120, a frame every half second, against the small pictures in
// tests/golden/show/.
TEST(GoldenFrames, EveryHalfSecondOfTheShowMatchesItsSmallPicture) {
    constexpr double kEnd = 240.0;
    std::vector<double> times;
    // k runs from 0 to 480, both ends included, which gives 481 times. Multiplying by 0.5 is exact
    // in a double, so no rounding error builds up along the show.
    for (int k = 0; k <= static_cast<int>(kEnd * 2.0); ++k) {
        times.push_back(k * 0.5);
    }
    // The range and frame rate here repeat what kEnd and the half-second step say above; they must
    // change together, or names are looked up that the capture did not write.
    checkAgainst("show",
                 {"--size", "160x120", "--fps", "2", "--from", "0", "--to", "240", "--no-warm-up"},
                 times, kGoldenFolder + "/show");
}

} // namespace
