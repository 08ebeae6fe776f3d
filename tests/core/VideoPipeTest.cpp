// The video pipe's verdict on what ffmpeg did, with small stand-in ffmpeg scripts that take
// the frames and then behave as ffmpeg does on a full disk or a failed encode: a failure is
// never reported as a written video, whatever ffmpeg's exit status.
#include "tools/capture/VideoPipe.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 8;

class VideoPipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "video_pipe_XXXXXX";
        ASSERT_NE(mkdtemp(dir_.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A stand-in ffmpeg that reads every frame, then runs body with $out set to the output
    // file (ffmpeg's last argument).
    std::string standIn(const std::string& body) {
        const std::string path = dir_ + "/ffmpeg";
        std::ofstream(path) << "#!/bin/sh\nfor a; do out=$a; done\ncat > /dev/null\n"
                            << body << "\n";
        EXPECT_EQ(chmod(path.c_str(), 0755), 0);
        return path;
    }

    // Starts the pipe, writes three frames and finishes; the verdict of finish.
    bool encode(const std::string& ffmpeg, VideoPipe& pipe) {
        const std::vector<uint8_t> frame(kWidth * kHeight * 3, 0x80);
        EXPECT_TRUE(pipe.start(ffmpeg, kWidth, kHeight, 30, "", 0.0, dir_ + "/out.mp4"));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(pipe.write(frame.data()));
        }
        return pipe.finish();
    }

    std::string dir_;
};

TEST_F(VideoPipeTest, FailuresAreNeverReportedAsWritten) {
    struct Case {
        const char* what;
        std::string body;
        bool probe; // ffprobe beside the stand-in
        std::string failure;
    };
    const Case cases[] = {
        {"full disk, status 0",
         "printf data > \"$out\"\necho \"Error closing file $out: No space left on device\" >&2\n"
         "exit 0",
         false,
         "ffmpeg reported: Error closing file " + dir_ + "/out.mp4: No space left on device"},
        {"empty output, status 0", ": > \"$out\"\nexit 0", false, "the video file is empty"},
        {"no output, status 0", "exit 0", false, "no video file was written"},
        {"failed encode", "echo 'Conversion failed!' >&2\nexit 1", false,
         "ffmpeg exited with status 1: Conversion failed!"},
        {"unreadable video, status 0", "printf 'not a video' > \"$out\"\nexit 0", true,
         "ffprobe cannot read the video file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ + "/out.mp4");
        std::filesystem::remove(dir_ + "/ffprobe");
        if (c.probe) {
            if (access("/usr/bin/ffprobe", X_OK) != 0) {
                continue;
            }
            std::filesystem::create_symlink("/usr/bin/ffprobe", dir_ + "/ffprobe");
        }
        VideoPipe pipe;
        EXPECT_FALSE(encode(standIn(c.body), pipe));
        EXPECT_EQ(pipe.failure(), c.failure);
    }
}

TEST_F(VideoPipeTest, QuietSuccessWithAFileIsWritten) {
    VideoPipe pipe;
    EXPECT_TRUE(encode(standIn("printf data > \"$out\"\nexit 0"), pipe)) << pipe.failure();
    EXPECT_EQ(pipe.failure(), "");
}

} // namespace
