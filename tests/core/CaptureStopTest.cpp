// velorin-capture stopped from outside and refusing outputs it cannot write. SIGINT, SIGTERM
// and SIGHUP during PNG frames and during a video end the tool with exit code 130 / 143 / 129
// and a one-line message (also when loading, within 2 s; also when a second SIGTERM follows
// 10 ms after the first): no frame after the stop, every PNG complete, a video finished with
// exactly the frames written (ffprobe counts them), no temporary file left in TMPDIR. An output
// folder or video file that cannot be written is refused before the show loads, with the system's
// reason on one line and no usage text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchDir.h"
#include "tools/capture/PngFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(120);
constexpr auto kExitTimeout = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(50);
// Small frames over a long range: the run is still going when the signal comes.
const std::vector<std::string> kLongRun = {"--size", "160x120", "--from", "0",
                                           "--to",   "120",     "--fps",  "10"};
constexpr int kFramesOfLongRun = 1201;
constexpr int kFramesBeforeStop = 3;

struct StopSignal {
    int number;
    const char* name;
    int exitCode;
};
constexpr StopSignal kStopSignals[] = {
    {SIGINT, "SIGINT", 130}, {SIGTERM, "SIGTERM", 143}, {SIGHUP, "SIGHUP", 129}};
// How long the tool may take to end after a signal, wherever it came.
constexpr auto kPromptExit = std::chrono::seconds(2);

std::string captureTool() {
    return std::string(VELORIN_BIN_DIR) + "/velorin-capture";
}

class CaptureStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        scratch_ = std::make_unique<ScratchDir>("capture_stop_" + std::string(name));
        folder_ = scratch_->path();
        fs::create_directories(temp());
    }
    void TearDown() override {
        process_.kill();
        scratch_.reset();
    }

    fs::path temp() const { return folder_ / "tmp"; }
    fs::path outputFile() const { return folder_ / "output.txt"; }

    void startCapture(const std::vector<std::string>& args) {
        ASSERT_TRUE(process_.start(VELORIN_BIN_DIR, captureTool(), {{"TMPDIR", temp().string()}},
                                   outputFile().string(), args));
    }

    // Waits until ready() holds while the tool runs; false when it ended or took too long.
    template <typename Ready> bool waitUntil(Ready ready) {
        const auto deadline = Clock::now() + kStartTimeout;
        while (Clock::now() < deadline && process_.running()) {
            if (ready()) {
                return true;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return false;
    }

    // The last line the tool wrote (the progress bar rewrites its line with carriage returns).
    std::string lastLine() const {
        std::string text = process_.output();
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        const std::size_t end = text.find_last_of("\r\n");
        return end == std::string::npos ? text : text.substr(end + 1);
    }

    // The frame count of "... after N of M frames ..." in the stop message, -1 without one.
    int framesWritten(const StopSignal& signal) const {
        const std::regex pattern(std::string("^velorin-capture: stopped by ") + signal.name +
                                 " after ([0-9]+) of " + std::to_string(kFramesOfLongRun) +
                                 " frames");
        std::smatch match;
        const std::string line = lastLine();
        return std::regex_search(line, match, pattern) ? std::stoi(match[1]) : -1;
    }

    void expectNoTemporaryFile() const {
        EXPECT_TRUE(fs::is_empty(temp())) << "left in " << temp();
    }

    std::unique_ptr<ScratchDir> scratch_;
    fs::path folder_;
    ProgramProcess process_;
};

int pngCount(const fs::path& folder) {
    int count = 0;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            count += entry.path().extension() == ".png" ? 1 : 0;
        }
    }
    return count;
}

// The video frames ffprobe decodes from the file, -1 when it cannot read it.
int videoFrames(const fs::path& video, const fs::path& scratch) {
    const fs::path report = scratch / "ffprobe.txt";
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 "
                                "-show_entries stream=nb_read_frames -of csv=p=0 '" +
                                video.string() + "' > '" + report.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        return -1;
    }
    std::ifstream in(report);
    int frames = -1;
    in >> frames;
    fs::remove(report);
    return frames;
}

TEST_F(CaptureStopTest, SignalDuringPngFramesStopsWithItsExitCode) {
    for (const StopSignal& signal : kStopSignals) {
        const fs::path frames = folder_ / signal.name;
        std::vector<std::string> args = kLongRun;
        args.insert(args.end(), {"--out", frames.string()});
        startCapture(args);
        ASSERT_TRUE(waitUntil([&] { return pngCount(frames) >= kFramesBeforeStop; }))
            << signal.name << ": " << process_.output();
        ASSERT_TRUE(process_.signal(signal.number));
        EXPECT_EQ(process_.waitForExit(kExitTimeout), signal.exitCode)
            << signal.name << ": " << process_.output();
        const int written = framesWritten(signal);
        EXPECT_EQ(written, pngCount(frames)) << "one PNG per frame written: " << lastLine();
        EXPECT_LT(written, kFramesOfLongRun);
        for (const auto& entry : fs::directory_iterator(frames)) {
            int width = 0;
            int height = 0;
            std::vector<uint8_t> rgb;
            EXPECT_TRUE(readPngFile(entry.path().string(), width, height, rgb)) << entry.path();
        }
        expectNoTemporaryFile();
    }
}

TEST_F(CaptureStopTest, SignalDuringVideoFinishesItWithTheFramesWritten) {
    for (const StopSignal& signal : kStopSignals) {
        const fs::path video = folder_ / (std::string(signal.name) + ".mp4");
        std::vector<std::string> args = kLongRun;
        args.insert(args.end(), {"--video", video.string()});
        startCapture(args);
        // ffmpeg writes the file once frames arrive.
        ASSERT_TRUE(waitUntil([&] {
            std::error_code error;
            return fs::file_size(video, error) > 0 && !error;
        })) << signal.name
            << ": " << process_.output();
        ASSERT_TRUE(process_.signal(signal.number));
        EXPECT_EQ(process_.waitForExit(kExitTimeout), signal.exitCode)
            << signal.name << ": " << process_.output();
        EXPECT_NE(lastLine().find(video.string() + " holds the frames written"), std::string::npos)
            << lastLine();
        const int written = framesWritten(signal);
        EXPECT_GT(written, 0) << lastLine();
        EXPECT_EQ(videoFrames(video, folder_), written) << "the video ends at the last frame";
        expectNoTemporaryFile();
    }
}

// A second SIGTERM 10 ms after the first does not cut the stop short: the video is still
// finished with the frames written, within 2 s, and nothing is left in TMPDIR.
TEST_F(CaptureStopTest, SecondSignalStillFinishesTheVideo) {
    const fs::path video = folder_ / "twice.mp4";
    std::vector<std::string> args = kLongRun;
    args.insert(args.end(), {"--video", video.string()});
    startCapture(args);
    ASSERT_TRUE(waitUntil([&] {
        std::error_code error;
        return fs::file_size(video, error) > 0 && !error;
    })) << process_.output();
    ASSERT_TRUE(process_.signal(SIGTERM));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    process_.signal(SIGTERM);
    EXPECT_EQ(process_.waitForExit(kPromptExit), 143) << process_.output();
    EXPECT_NE(lastLine().find(video.string() + " holds the frames written"), std::string::npos)
        << lastLine();
    const int written = framesWritten(kStopSignals[1]);
    EXPECT_GT(written, 0) << lastLine();
    EXPECT_EQ(videoFrames(video, folder_), written);
    expectNoTemporaryFile();
}

// A signal while the show loads ends the tool between two load steps, within 2 s.
TEST_F(CaptureStopTest, SignalWhileLoadingEndsTheToolWithinTwoSeconds) {
    for (const StopSignal& signal : kStopSignals) {
        std::vector<std::string> args = kLongRun;
        args.insert(args.end(), {"--out", (folder_ / signal.name).string()});
        startCapture(args);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(process_.signal(signal.number)) << signal.name;
        EXPECT_EQ(process_.waitForExit(kPromptExit), signal.exitCode)
            << signal.name << ": " << process_.output();
        const std::regex stopped(std::string("^velorin-capture: stopped by ") + signal.name +
                                 " (while loading|before the first frame|after [0-9]+ of)");
        EXPECT_TRUE(std::regex_search(lastLine(), stopped)) << lastLine();
        expectNoTemporaryFile();
    }
}

TEST_F(CaptureStopTest, OutputThatCannotBeWrittenIsRefusedBeforeLoadingWithTheReason) {
    const fs::path file = folder_ / "a-file";
    std::ofstream(file) << "not a folder";
    const fs::path folder = folder_ / "a-folder";
    fs::create_directories(folder);
    struct Case {
        std::vector<std::string> args;
        std::string expected; // the message up to the system's reason
        std::string probe;    // a path whose opening for writing gives the same reason
    };
    const Case cases[] = {
        {{"--at", "1", "--out", (file / "frames").string()},
         "cannot create the output folder " + (file / "frames").string(),
         (file / "frames").string()},
        {{"--video", folder.string()}, "cannot write " + folder.string(), folder.string()},
        {{"--video", (folder_ / "missing" / "show.mp4").string()},
         "cannot write " + (folder_ / "missing" / "show.mp4").string(),
         (folder_ / "missing" / "show.mp4").string()},
    };
    for (const Case& c : cases) {
        errno = 0;
        const int fd = open(c.probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_LT(fd, 0) << c.probe << " is writable here";
        const std::string reason = std::strerror(errno);
        startCapture(c.args);
        EXPECT_EQ(process_.waitForExit(kExitTimeout), 2) << c.expected;
        EXPECT_EQ(process_.output(), "velorin-capture: " + c.expected + ": " + reason + "\n");
        expectNoTemporaryFile();
    }
    EXPECT_EQ(fs::directory_iterator(folder), fs::directory_iterator()) << "nothing made";
}

// The extracted music leaves the disk once the tool has loaded it (the tool keeps it open):
// a killed capture leaves nothing in TMPDIR, and a video still gets the music.
TEST_F(CaptureStopTest, KilledCaptureLeavesNoMusicFileAndVideosKeepTheirSound) {
    const fs::path frames = folder_ / "killed";
    std::vector<std::string> args = kLongRun;
    args.insert(args.end(), {"--out", frames.string()});
    startCapture(args);
    ASSERT_TRUE(waitUntil([&] { return pngCount(frames) >= 1; })) << process_.output();
    ASSERT_TRUE(process_.signal(SIGKILL));
    EXPECT_EQ(process_.waitForExit(kExitTimeout), -1) << "killed";
    expectNoTemporaryFile();

    const fs::path video = folder_ / "sound.mp4";
    startCapture({"--size", "160x120", "--from", "10", "--to", "11", "--fps", "10", "--replay",
                  "scene", "--video", video.string()});
    EXPECT_EQ(process_.waitForExit(kExitTimeout), 0) << process_.output();
    const fs::path report = folder_ / "streams.txt";
    const std::string command = "ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" +
                                video.string() + "' > '" + report.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(report);
    const std::string streams{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
    EXPECT_NE(streams.find("video"), std::string::npos) << streams;
    expectNoTemporaryFile();
}

} // namespace
