// Frames of the show rendered by velorin-capture at 640 x 480, checked by their properties
// with tolerances (never byte-exact across machines): the loading screen, scene 12's
// background and plate clusters, and that captures are reproducible.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "tests/support/PackPicture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SmallDisk.h"
#include "tools/capture/PngFile.h"

// Runs the capture tool as a child process and judges it by its exit code, its console output and
// the PNG or MP4 files it leaves. Frame tests ask captured() for a folder, load frames with
// readPng() and compare them with pictures of the data pack, either as a mean difference or by
// locating the plates as clusters of differing blocks. Folders are remembered per process, so
// tests asking for the same times share one run. The tool tests start the program themselves, some
// from a copied folder or with a changed environment, to check refusals, clamped times and failed
// writes.
extern char** environ;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::string captureTool() {
    return std::string(VELORIN_BIN_DIR) + "/velorin-capture";
}

// Hands the tool this process's own environment. A test that needs another one, such as a PATH
// without ffmpeg, calls runProgram directly.
int runCapture(const std::vector<std::string>& args) {
    return runProgram(captureTool(), args, environ);
}

// A read failure is recorded and the image is still returned, because the ASSERT macros cannot be
// used in a function that returns a value. The calling test therefore runs on.
TopDownImage readPng(const std::string& path) {
    TopDownImage image;
    EXPECT_TRUE(readPngFile(path, image.width, image.height, image.rgb)) << path;
    return image;
}

// A picture of data2.zpk as decoded, rows top to bottom.
TopDownImage packPicture(uint16_t entry) {
    TopDownImage image;
    EXPECT_TRUE(loadPackPicture(std::string(VELORIN_BIN_DIR) + "/data2.zpk", entry, image));
    return image;
}

// Mean absolute channel difference over the frame rectangle [x0, x1) x [y0, y1) between the
// frame and the picture stretched over (fx, fy, fw, fh), upside down when flipped.
struct Rect {
    // x1 and y1 are exclusive, so the width is x1 - x0 and the whole frame is {0, 0, 640, 480}.
    int x0;
    int y0;
    int x1;
    int y1;
};

// placed says where the picture should lie and sets the scale; sampled is the part that is
// compared. sampled must lie inside placed, or px and py leave the picture, and must not be empty,
// since the sum is divided by count. The result is per channel, from 0 for equal to 255.
double stretchedDifference(const TopDownImage& frame, const TopDownImage& picture, Rect placed,
                           Rect sampled, bool flipped) {
    const int w = placed.x1 - placed.x0;
    const int h = placed.y1 - placed.y0;
    double sum = 0.0;
    long count = 0;
    // Every second row and column is enough for a mean and costs a quarter of the work.
    for (int y = sampled.y0; y < sampled.y1; y += 2) {
        for (int x = sampled.x0; x < sampled.x1; x += 2) {
            // Integer form of (i + 0.5) * picture.width / w, which samples at pixel centres. With
            // w = 128 and a picture 256 wide, i = 0 gives column 1 and i = 127 gives 255, so the
            // last column is never passed.
            const int px = (2 * (x - placed.x0) + 1) * picture.width / (2 * w);
            int py = (2 * (y - placed.y0) + 1) * picture.height / (2 * h);
            if (flipped) {
                py = picture.height - 1 - py;
            }
            const uint8_t* a = frame.at(x, y);
            const uint8_t* b = picture.at(px, py);
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c]));
            }
            count += 3;
        }
    }
    return sum / static_cast<double>(count);
}

// While findPlates() counts, x and y hold sums of block centres; afterwards they hold the mean in
// frame pixels. A cluster without blocks stays at 0, 0.
struct Cluster {
    int blocks = 0;
    double x = 0.0;
    double y = 0.0;
};

// 8 x 8 blocks that differ strongly from the background picture: the plates. Returns the
// clusters left and right of the centre.
void findPlates(const TopDownImage& frame, const TopDownImage& background, Cluster& left,
                Cluster& right) {
    constexpr int kBlock = 8;
    // 640 x 480 divides into exactly 80 x 60 blocks, so no strip is left over at the right or
    // bottom.
    for (int by = 0; by < kHeight / kBlock; ++by) {
        for (int bx = 0; bx < kWidth / kBlock; ++bx) {
            int differing = 0;
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                    const int px = (2 * x + 1) * background.width / (2 * kWidth);
                    const int py = (2 * y + 1) * background.height / (2 * kHeight);
                    const uint8_t* a = frame.at(x, y);
                    const uint8_t* b = background.at(px, py);
                    int d = 0;
                    for (int c = 0; c < 3; ++c) {
                        d += std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c]));
                    }
                    // d adds up three channels, so 90 means an average of 30 per channel. Smaller
                    // deviations from the stretched picture do not count as a plate.
                    differing += d > 90 ? 1 : 0;
                }
            }
            // More than a third of the 64 pixels must differ: 22 are enough (66 > 64), 21 are not
            // (63).
            if (differing * 3 > kBlock * kBlock) {
                const double cx = (bx + 0.5) * kBlock;
                const double cy = (by + 0.5) * kBlock;
                // Block centres lie at 4, 12, 20 and so on, so none falls on the middle at 320:
                // column 39 (316) goes left and column 40 (324) goes right.
                Cluster& side = cx < kWidth / 2 ? left : right;
                side.x += cx;
                side.y += cy;
                ++side.blocks;
            }
        }
    }
    // Turns the sums into means. A side without blocks is skipped, as dividing by its count would
    // give NaN.
    for (Cluster* side : {&left, &right}) {
        if (side->blocks > 0) {
            side->x /= side->blocks;
            side->y /= side->blocks;
        }
    }
}

// Captures made by this test process, each into a folder of its own (tests run in parallel
// processes), made when a test first asks for them and removed after the last test.
class CaptureFramesTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { done_.clear(); }

    // Renders the times (and the loading screen) once; returns the folder, or an empty text
    // when the tool failed.
    static std::string captured(const std::string& times, bool loadingScreen) {
        const std::string key = times + (loadingScreen ? "+loading" : "");
        for (const Capture& entry : done_) {
            if (entry.key == key) {
                return entry.ok ? entry.folder->path().string() : std::string();
            }
        }
        auto folder = std::make_unique<ScratchDir>("core_frames");
        const std::string dir = folder->path().string();
        // Scene 12 alone: what it draws must not depend on which other scenes exist yet.
        std::vector<std::string> args = {"--size", "640x480", "--out", dir, "--scenes", "12"};
        if (!times.empty()) {
            args.insert(args.end(), {"--at", times});
        }
        if (loadingScreen) {
            args.push_back("--loading-screen");
        }
        const int code = runCapture(args);
        EXPECT_EQ(code, 0) << key;
        done_.push_back(Capture{key, std::move(folder), code == 0});
        return code == 0 ? dir : std::string();
    }

private:
    struct Capture {
        std::string key;
        std::unique_ptr<ScratchDir> folder;
        bool ok = false;
    };
    static std::vector<Capture> done_;
};

std::vector<CaptureFramesTest::Capture> CaptureFramesTest::done_;

TEST_F(CaptureFramesTest, LoadingScreenIsTheUprightPictureInTheMiddleFifth) {
    const std::string dir = captured("", true);
    ASSERT_FALSE(dir.empty());
    const TopDownImage frame = readPng(dir + "/loading.png");
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    // Outside the middle fifth (256 .. 384 x 192 .. 288), with a pixel of slack: black.
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The picture covers columns 256 to 383 and rows 192 to 287, so 255, 384, 191 and 288
            // are the slack.
            const bool inside = x >= 255 && x <= 384 && y >= 191 && y <= 288;
            const uint8_t* p = frame.at(x, y);
            if (!inside && std::max({p[0], p[1], p[2]}) > 4) {
                ++lit;
            }
        }
    }
    EXPECT_EQ(lit, 0);
    const TopDownImage picture = packPicture(0);
    const Rect placed{256, 192, 384, 288};
    // Leaves out two pixels along each edge, where scaling may mix the picture with the black
    // around it.
    const Rect inner{258, 194, 382, 286};
    const double upright = stretchedDifference(frame, picture, placed, inner, false);
    const double flipped = stretchedDifference(frame, picture, placed, inner, true);
    EXPECT_LT(upright, 20.0);
    // The limit of 20 alone could also pass for a picture that looks much the same upside down.
    // Here an upright value of 15 needs a flipped one above 30.
    EXPECT_LT(upright * 2.0, flipped);
}

TEST_F(CaptureFramesTest, FinaleBackgroundFillsTheFrameUpright) {
    const std::string dir = captured("235", false);
    ASSERT_FALSE(dir.empty());
    const TopDownImage frame = readPng(dir + "/t235.000.png");
    const TopDownImage background = packPicture(16);
    const Rect full{0, 0, kWidth, kHeight};
    // The top and bottom bands, where a letter-box would be black, show the picture.
    EXPECT_LT(stretchedDifference(frame, background, full, {0, 0, kWidth, 40}, false), 25.0);
    EXPECT_LT(stretchedDifference(frame, background, full, {0, 440, kWidth, kHeight}, false), 25.0);
    const double upright = stretchedDifference(frame, background, full, full, false);
    const double flipped = stretchedDifference(frame, background, full, full, true);
    // The plates differ from the picture in both orientations and raise both values, which narrows
    // the ratio. An upright value of 20 needs a flipped one above 30.
    EXPECT_LT(upright * 1.5, flipped);
}

TEST_F(CaptureFramesTest, PlateClustersSitMirroredLeftAndRight) {
    const std::string dir = captured("235", false);
    ASSERT_FALSE(dir.empty());
    const TopDownImage background = packPicture(16);
    const TopDownImage frame = readPng(dir + "/t235.000.png");
    Cluster left;
    Cluster right;
    findPlates(frame, background, left, right);
    // Each side needs at least 21 blocks before its mean position is compared, so a few stray
    // blocks cannot stand in for the plates.
    ASSERT_GT(left.blocks, 20);
    ASSERT_GT(right.blocks, 20);
    EXPECT_LT(left.x, kWidth * 0.45);
    EXPECT_GT(right.x, kWidth * 0.55);
    // Mirrors the right centre about the middle: a right x of 440 becomes 200, and the left x must
    // lie within 30 pixels of it.
    EXPECT_NEAR(left.x, kWidth - right.x, 30.0);
    EXPECT_NEAR(left.y, right.y, 30.0);
    // Rows count downwards from the top, so a y above 240 is in the lower half.
    EXPECT_GT(left.y, kHeight * 0.5); // below the centre: translated down by 1.5
}

TEST_F(CaptureFramesTest, PlacementAgreesAcrossTheScene) {
    // Both times go into one run, which leaves one file for each in the same folder.
    const std::string dir = captured("228,240", false);
    ASSERT_FALSE(dir.empty());
    const TopDownImage background = packPicture(16);
    Cluster left[2];
    Cluster right[2];
    findPlates(readPng(dir + "/t228.000.png"), background, left[0], right[0]);
    findPlates(readPng(dir + "/t240.000.png"), background, left[1], right[1]);
    for (int k = 0; k < 2; ++k) {
        ASSERT_GT(left[k].blocks, 20) << k;
        ASSERT_GT(right[k].blocks, 20) << k;
    }
    EXPECT_NEAR(left[0].x, left[1].x, 40.0);
    EXPECT_NEAR(left[0].y, left[1].y, 40.0);
    EXPECT_NEAR(right[0].x, right[1].x, 40.0);
    EXPECT_NEAR(right[0].y, right[1].y, 40.0);
    // Allows a later count from 1 up to just under twice the first: with 50 blocks at 228,
    // anything from 1 to 99 passes.
    EXPECT_LT(std::abs(left[0].blocks - left[1].blocks), left[0].blocks);
}

TEST_F(CaptureFramesTest, SameTimeGivesTheSameFrame) {
    const std::string first = captured("235", false);
    const std::string second = captured("235.0", false);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const TopDownImage a = readPng(first + "/t235.000.png");
    const TopDownImage b = readPng(second + "/t235.000.png");
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    // Exact equality is fair here because both runs happen on the same machine. EXPECT_TRUE also
    // keeps a mismatch from printing pixel values.
    EXPECT_TRUE(a.rgb == b.rgb);
}

// Covers a time that is not a number, a command line with nothing to render and an unknown option.
// Code 2 stands for a refused command line or a missing requirement; a write that fails during the
// work gives 1, as in VideoOntoAFullDiskFails.
TEST(CaptureToolTest, BadArgumentsExitWithCodeTwo) {
    EXPECT_EQ(runCapture({"--at", "oops", "--out", ::testing::TempDir()}), 2);
    EXPECT_EQ(runCapture({"--size", "640x480"}), 2);
    EXPECT_EQ(runCapture({"--frobnicate"}), 2);
}

TEST(CaptureToolTest, VideoHasPictureAndMusic) {
    const ScratchDir dir("core_video");
    const std::string video = dir.file("finale.mp4");
    ASSERT_EQ(runCapture({"--size", "320x240", "--scenes", "12", "--replay", "scene", "--from",
                          "228", "--to", "228.5", "--fps", "31", "--video", video}),
              0);
    std::ifstream in(video, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(4, 4), "ftyp");
    EXPECT_NE(bytes.find("avc1"), std::string::npos); // H.264 picture
    EXPECT_NE(bytes.find("mp4a"), std::string::npos); // AAC music
    // The index comes before the data, so a player can start before the whole file is read.
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

// A WebM file gets the codecs WebM holds (VP9 picture, Opus music); a name whose container
// the tool cannot fill is refused before the show loads, and no file is left.
TEST(CaptureToolTest, VideoCodecsFollowTheContainer) {
    const ScratchDir folder("core_webm");
    const std::string dir = folder.path().string();
    const std::string webm = dir + "/finale.webm";
    ASSERT_EQ(runCapture({"--size", "160x120", "--scenes", "12", "--replay", "scene", "--from",
                          "228", "--to", "228.3", "--fps", "31", "--video", webm}),
              0);
    std::ifstream in(webm, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 500u);
    EXPECT_EQ(bytes.substr(0, 4), "\x1a\x45\xdf\xa3"); // EBML
    EXPECT_NE(bytes.find("V_VP9"), std::string::npos);
    EXPECT_NE(bytes.find("A_OPUS"), std::string::npos);

    for (const char* name : {"show.avi", "show", "show.gif"}) {
        const std::string video = dir + "/" + name;
        std::string output;
        EXPECT_EQ(runProgramCollecting(captureTool(), {"--video", video}, environ, output), 2);
        EXPECT_EQ(output, "velorin-capture: cannot tell the video format of " + video +
                              " (give a .mp4, .mov, .mkv or .webm file)\nTry "
                              "'velorin-capture --help'.\n");
        EXPECT_FALSE(std::filesystem::exists(video)) << name;
    }
}

TEST(CaptureToolTest, MissingFfmpegExitsWithCodeTwo) {
    // The whole environment is this one PATH, naming a folder that the test does not create. The
    // string must outlive the call, because the array below points into it.
    std::string path = "PATH=" + ::testing::TempDir() + "core-no-ffmpeg-here";
    char* environment[] = {path.data(), nullptr};
    const std::string video = ::testing::TempDir() + "core-never-written.mp4";
    EXPECT_EQ(
        runProgram(captureTool(), {"--video", video, "--from", "0", "--to", "1"}, environment), 2);
    // The refusal has to come before the output file is created.
    EXPECT_NE(access(video.c_str(), F_OK), 0);
}

// A copy of the tool in the folder, without the data packs beside it; returns the folder's
// path.
std::string copyToolInto(const ScratchDir& folder) {
    const std::string dir = folder.path().string();
    const std::string copy = dir + "/velorin-capture";
    {
        std::ifstream in(captureTool(), std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    EXPECT_EQ(chmod(copy.c_str(), 0755), 0);
    EXPECT_EQ(symlink((std::string(VELORIN_BIN_DIR) + "/libcorvane_win32.so").c_str(),
                      (dir + "/libcorvane_win32.so").c_str()),
              0);
    return dir;
}

TEST(CaptureToolTest, MissingPacksExitWithCodeTwo) {
    const ScratchDir folder("core_nopacks");
    const std::string dir = copyToolInto(folder);
    std::string output;
    EXPECT_EQ(runProgramCollecting(dir + "/velorin-capture", {"--at", "1", "--out", dir + "/f"},
                                   environ, output),
              2);
    // One line with the system's reason, no usage text.
    EXPECT_EQ(output, "velorin-capture: missing data pack " + dir +
                          "/data2.zpk: No such file or directory\n");
}

// A pack that is there but cannot be read is named with the system's reason, not as missing.
TEST(CaptureToolTest, UnreadablePackIsNamedWithTheReason) {
    struct Case {
        const char* what;
        bool folder;
        const char* reason;
    };
    const Case cases[] = {{"a folder", true, "Is a directory"},
                          {"mode 000", false, "Permission denied"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.folder && geteuid() == 0) {
            continue; // root reads a file of mode 000
        }
        const ScratchDir folder("core_badpack");
        const std::string dir = copyToolInto(folder);
        const std::string pack = dir + "/data2.zpk";
        if (c.folder) {
            ASSERT_EQ(mkdir(pack.c_str(), 0755), 0);
        } else {
            std::ofstream(pack) << "pienia";
            ASSERT_EQ(chmod(pack.c_str(), 0), 0);
        }
        std::string output;
        EXPECT_EQ(runProgramCollecting(dir + "/velorin-capture", {"--at", "1", "--out", dir + "/f"},
                                       environ, output),
                  2);
        EXPECT_NE(output.find("cannot read data pack " + pack + ": " + c.reason), std::string::npos)
            << output;
        EXPECT_EQ(output.find("missing"), std::string::npos) << output;
    }
}

// Times past the end of the music are its end: rendered there, with a warning naming its
// length.
TEST(CaptureToolTest, TimesPastTheEndOfTheMusicAreClampedWithAWarning) {
    struct Case {
        std::vector<std::string> times;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {{"--at", "12,9999"}, {"t012.000.png", "t241.000.png"}},
        {{"--from", "240.5", "--to", "300", "--fps", "2"}, {"t240.500.png", "t241.000.png"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times[0] + " " + c.times[1]);
        const ScratchDir folder("core_pastend");
        const std::string dir = folder.path().string();
        std::vector<std::string> args = c.times;
        args.insert(args.end(), {"--size", "64x48", "--out", dir});
        std::string output;
        EXPECT_EQ(runProgramCollecting(captureTool(), args, environ, output), 0) << output;
        EXPECT_NE(output.find("warning: "), std::string::npos) << output;
        EXPECT_NE(output.find(" is past the end of the music (241.000 s); 241.000 s is used"),
                  std::string::npos)
            << output;
        for (const std::string& frame : c.frames) {
            EXPECT_TRUE(std::filesystem::exists(dir + "/" + frame)) << frame;
        }
        // The last line says how many frames were written, and where.
        EXPECT_NE(output.find("velorin-capture: wrote 2 frames to " + dir + "\n"),
                  std::string::npos)
            << output;
    }
}

// A video written onto a file system that fills up is a failure (exit 1) with ffmpeg's
// reason, and the incomplete file is removed. The small file system is a tmpfs mounted in a
// mount namespace of the tool's own.
TEST(CaptureToolTest, VideoOntoAFullDiskFails) {
    if (!smallDisksAvailable()) {
        GTEST_SKIP() << "no mount namespace for a small file system here";
    }
    const ScratchDir folder("core_fulldisk");
    const std::string dir = folder.path().string();
    std::string output;
    const int code = runOnSmallDisk(dir, 64,
                                    {captureTool(), "--size", "320x240", "--scenes", "12",
                                     "--replay", "scene", "--from", "228", "--to", "229.5", "--fps",
                                     "31", "--video", dir + "/finale.mp4"},
                                    environ, output);
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("No space left on device"), std::string::npos) << output;
    EXPECT_EQ(output.find("wrote " + dir), std::string::npos) << output;
    EXPECT_TRUE(leftOnSmallDisk(output).empty()) << output;
}

} // namespace
