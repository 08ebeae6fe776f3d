// velorin-capture: renders the show without a window, deterministically, to PNG frames or to
// a video with the music. It runs the program's own start-up path on an offscreen GL context
// (main window, renderer module "GLPort.dll", InitializeGraphics, LoadShowMusic,
// LoadAllScenes) with a virtual clock: the music position is the capture time, GetTickCount
// and timers follow it, and the run-time random numbers are seeded once. Exit codes: 0 done,
// 1 the show failed to start or a frame could not be written, 2 bad arguments, missing data
// packs, an output that cannot be written or a missing ffmpeg, 130 / 143 stopped by SIGINT /
// SIGTERM (CaptureStop.h).
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "demo/Timeline.h"
#include "toolkit/ShowContext.h"
#include "platform/win32/Win32Testing.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/CaptureSession.h"
#include "tools/capture/CaptureStop.h"
#include "tools/capture/FrameMeter.h"
#include "tools/capture/FrameSchedule.h"
#include "tools/capture/OutputCheck.h"
#include "shell/ScreenLimits.h"
#include "tools/capture/PngFile.h"
#include "tools/capture/ProgressBar.h"
#include "tools/capture/TimedemoReport.h"
#include "tools/capture/VideoPipe.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kRunError = 1;

// A wrong command line: what was wrong, then where the help is.
int usageError(const std::string& text) {
    std::fprintf(stderr, "velorin-capture: %s\nTry 'velorin-capture --help'.\n", text.c_str());
    return kUsageError;
}

// Something the run needs is missing or cannot be used (the packs, ffmpeg, the output): one
// line, with the exit code of a usage error.
int setupError(const std::string& text) {
    std::fprintf(stderr, "velorin-capture: %s\n", text.c_str());
    return kUsageError;
}

int runError(const std::string& text) {
    std::fprintf(stderr, "velorin-capture: %s\n", text.c_str());
    return kRunError;
}

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : ".";
}

std::string absolutePath(const std::string& path, const std::string& base) {
    return !path.empty() && path[0] == '/' ? path : base + "/" + path;
}

// What a --bare-context run prints before its peak resident memory in MiB.
constexpr const char* kBarePeakKey = "bare context peak RSS MiB ";

std::string programPath() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n <= 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(n));
}

// This process's peak resident memory in MiB (VmHWM: the pages of this program image only,
// not those of the process it was started from).
double peakRssMb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return 0.0;
    }
    char line[256];
    double kib = 0.0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtod(line + 6, nullptr);
        }
    }
    std::fclose(status);
    return kib / 1024.0;
}

// The peak resident memory of this program run with --bare-context at the given size, in
// MiB, as that run prints it; 0 when it could not be run.
double bareContextPeakMb(int width, int height) {
    const std::string self = programPath();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    int ends[2];
    if (self.empty() || pipe(ends) != 0) {
        return 0.0;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return 0.0;
    }
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDERR_FILENO);
        }
        const char* argv[] = {self.c_str(), "--bare-context", "--size", size.c_str(), nullptr};
        execv(self.c_str(), const_cast<char* const*>(argv));
        _exit(127);
    }
    close(ends[1]);
    std::string out;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::size_t at = out.find(kBarePeakKey);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        return 0.0;
    }
    return std::strtod(out.c_str() + at + std::strlen(kBarePeakKey), nullptr);
}

// Whether the pack at path can be read: false with a one-line reason that tells a missing pack
// from one that is there but cannot be read (with the system's reason) or is no regular file
// (a folder, a FIFO, a device: opened without waiting, and refused before anything is read).
bool dataPackReadable(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    const char* odd = nullptr;
    if (fd >= 0 && fstat(fd, &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            errno = EISDIR;
        } else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
            odd = "a FIFO or socket";
        } else if (!S_ISREG(info.st_mode)) {
            odd = "a device";
        } else {
            close(fd);
            return true;
        }
    }
    const int reason = errno;
    if (fd >= 0) {
        close(fd);
    }
    if (odd != nullptr) {
        error = "cannot read data pack " + path + ": not a regular file (" + odd + ")";
    } else if (reason == ENOENT) {
        error = "missing data pack " + path + ": " + std::strerror(ENOENT);
    } else {
        error = "cannot read data pack " + path + ": " + std::strerror(reason);
    }
    return false;
}

// The message boxes the show opens are printed as one line each, or held while the renderer
// starts.
struct MessageBoxLines {
    bool holding = false;
    std::vector<std::string> held;
};

MessageBoxLines& messageBoxLines() {
    static MessageBoxLines lines;
    return lines;
}

void holdMessageBoxes(bool hold) {
    messageBoxLines().holding = hold;
}

void printHeldMessageBoxes() {
    for (const std::string& line : messageBoxLines().held) {
        std::fputs(line.c_str(), stderr);
    }
    messageBoxLines().held.clear();
}

void dropHeldMessageBoxes() {
    messageBoxLines().held.clear();
}

void printMessageBox(const std::string& text, const std::string& caption) {
    const std::string line = "velorin-capture: " + caption + ": " + text + "\n";
    if (messageBoxLines().holding) {
        messageBoxLines().held.push_back(line);
    } else {
        std::fputs(line.c_str(), stderr);
    }
}

class Capture {
public:
    Capture(const CaptureOptions& options, const std::string& outDir, const std::string& video)
        : options_(options), outDir_(outDir), video_(video) {}

    int run();

private:
    int startShow();
    int bareContext();
    int renderFrames();
    int timedemo();
    int stopFrames(VideoPipe& pipe, std::size_t written, const std::vector<ScheduledFrame>& frames);
    void removeIncompleteVideo() const;

    CaptureOptions options_; // a copy: times past the music are clamped in it
    std::string outDir_;
    std::string video_;
    std::string ffmpeg_;
    CaptureSession session_;
};

int Capture::startShow() {
    std::string error;
    session_.setStretched(options_.stretch);
    // The boxes of a renderer start that fails (the failure text, then the module's own
    // "initialization failed") say no more than the tool's one line does.
    holdMessageBoxes(true);
    const bool started = session_.startRenderer(options_.width, options_.height, error);
    holdMessageBoxes(false);
    if (!started) {
        dropHeldMessageBoxes();
        return runError(error);
    }
    printHeldMessageBoxes();
    if (options_.loadingScreen) {
        // The loading screen is what InitializeGraphics presented.
        std::vector<uint8_t> rgb;
        session_.readFrame(rgb, GL_FRONT);
        const std::string path = outDir_ + "/loading.png";
        std::string reason;
        if (!writePngFile(path, options_.width, options_.height, rgb.data(), false, &reason)) {
            return runError("cannot write " + path + ": " + reason);
        }
    }
    CaptureSession::playOnlyScenes(options_.scenes);
    session_.setWarmUp(options_.warmUp);
    if (!session_.loadShow(error)) {
        return stopRequested() ? reportStopped("while loading") : runError(error);
    }
    return 0;
}

// The renderer's context with one texture and one frame, then the end.
int Capture::bareContext() {
    std::string error;
    if (!session_.startBareContext(options_.width, options_.height, error)) {
        return runError(error);
    }
    session_.present();
    std::printf("%s%.1f\n", kBarePeakKey, peakRssMb());
    return 0;
}

int Capture::renderFrames() {
    // The show has nothing after the music: later times are its end, with a warning.
    for (const std::string& warning : clampTimesToMusic(options_, session_.sound().duration())) {
        std::fprintf(stderr, "velorin-capture: warning: %s\n", warning.c_str());
    }
    const int rate = simulationRate(options_.fps);
    std::vector<double> targets;
    double audioStart = 0.0;
    const double length = session_.sound().duration();
    if (!options_.at.empty()) {
        targets = options_.at;
        std::sort(targets.begin(), targets.end());
    } else {
        const double to = options_.toEnd ? length : options_.to;
        targets = rangeTargets(options_.hasRange ? options_.from : 0.0, to, options_.fps);
        audioStart = options_.hasRange ? options_.from : 0.0;
    }
    const std::vector<ScheduledFrame> frames = buildSchedule(targets, options_.replay, rate);

    VideoPipe pipe;
    if (!video_.empty() && !pipe.start(ffmpeg_, options_.width, options_.height, options_.fps,
                                       session_.sound().musicPath(), audioStart, video_)) {
        return runError("cannot start ffmpeg");
    }
    std::vector<bool> writtenFrames(frames.size());
    std::transform(frames.begin(), frames.end(), writtenFrames.begin(),
                   [](const ScheduledFrame& frame) { return frame.output; });
    ProgressBar progress(writtenFrames);
    std::vector<uint8_t> rgb;
    std::size_t done = 0;
    std::size_t written = 0;
    for (const ScheduledFrame& frame : frames) {
        if (stopRequested()) {
            progress.finish();
            return stopFrames(pipe, written, frames);
        }
        if (!frame.step) {
            session_.keepShow();
        }
        session_.drawFrame(frame.time, frame.small);
        if (frame.output) {
            session_.readFrame(rgb);
            if (!video_.empty()) {
                if (!pipe.write(rgb.data())) {
                    progress.finish();
                    pipe.finish();
                    removeIncompleteVideo();
                    return runError("ffmpeg stopped taking frames (" + pipe.failure() + "), " +
                                    video_ + " removed");
                }
            } else {
                const std::string path = outDir_ + "/" + frameFileName(frame.time);
                std::string reason;
                if (!writePngFile(path, options_.width, options_.height, rgb.data(), false,
                                  &reason)) {
                    progress.finish();
                    return runError("cannot write " + path + ": " + reason);
                }
            }
        }
        written += frame.output ? 1 : 0;
        session_.present();
        session_.restoreShow();
        progress.step(++done);
    }
    progress.finish();
    if (!video_.empty()) {
        if (!pipe.finish()) {
            removeIncompleteVideo();
            return runError("ffmpeg failed to write " + video_ + ": " + pipe.failure() + "; " +
                            video_ + " removed");
        }
        std::fprintf(stderr, "velorin-capture: wrote %s\n", video_.c_str());
    } else {
        std::fprintf(stderr, "velorin-capture: wrote %zu frame%s to %s\n", written,
                     written == 1 ? "" : "s", outDir_.c_str());
    }
    return 0;
}

// The whole show at fixed steps of 1/fps s; each frame is timed from the start of its drawing
// until the renderer has finished it, nothing is read back. What each frame drew is counted
// around it (FrameMeter); after the last frame a calibration pass gives the fill rate, and a
// bare context run in a child process the memory baseline.
int Capture::timedemo() {
    using Clock = std::chrono::steady_clock;
    const double length = session_.sound().duration();
    const double step = 1.0 / options_.fps;
    if (options_.warmUp) {
        std::fprintf(stderr, "velorin-capture: start-up warm-up took %.3f s\n",
                     session_.warmUpSeconds());
    }
    TimedemoReport report;
    FrameMeter meter;
    meter.start();
    const std::size_t total = static_cast<std::size_t>(std::floor(length / step)) + 1;
    ProgressBar progress(total);
    for (std::size_t frame = 0; frame < total; ++frame) {
        if (stopRequested()) {
            progress.finish();
            return reportStopped("after " + std::to_string(frame) + " timedemo frames");
        }
        const double at = static_cast<double>(frame) * step;
        const Clock::time_point start = Clock::now();
        meter.begin();
        const int scene = session_.drawFrame(at);
        session_.present();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        report.add(scene, at, seconds, meter.finish());
        progress.step(frame + 1);
    }
    progress.finish();
    constexpr int kCalibrationLayers = 16;
    // The best of many short rounds: a busy machine slows some of them.
    constexpr int kCalibrationRounds = 20;
    report.setFillRate(FrameMeter::calibrateFillRate(session_.width(), session_.height(),
                                                     kCalibrationLayers, kCalibrationRounds));
    report.setMemory(peakRssMb(), bareContextPeakMb(session_.width(), session_.height()));
    std::fputs(options_.json ? report.json().c_str() : report.text().c_str(), stdout);
    return 0;
}

// A video that did not come out whole goes; a device or FIFO given as the video stays.
void Capture::removeIncompleteVideo() const {
    struct stat info {};
    if (!video_.empty() && lstat(video_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::remove(video_.c_str());
    }
}

// A stop between frames: a video is finished with the frames written so far, or removed when
// it holds none or ffmpeg could not finish it.
int Capture::stopFrames(VideoPipe& pipe, std::size_t written,
                        const std::vector<ScheduledFrame>& frames) {
    const std::size_t total = static_cast<std::size_t>(
        std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f.output; }));
    std::string what =
        "after " + std::to_string(written) + " of " + std::to_string(total) + " frames";
    if (!video_.empty()) {
        if (pipe.finish() && written > 0) {
            what += "; " + video_ + " holds the frames written";
        } else {
            removeIncompleteVideo();
            what += "; " + video_ + " removed";
        }
    }
    return reportStopped(what);
}

int Capture::run() {
    if (!video_.empty()) {
        ffmpeg_ = VideoPipe::findFfmpeg();
        if (ffmpeg_.empty()) {
            return setupError("ffmpeg not found on PATH (install Debian's ffmpeg package)");
        }
    }
    if (options_.bareContext) {
        const int result = bareContext();
        session_.stop();
        return result;
    }
    std::string error;
    if (!checkOutputWritable(outDir_, video_, error)) {
        return setupError(error);
    }
    VideoCodecs codecs;
    if (!video_.empty() && !VideoCodecs::forFile(video_, codecs, error)) {
        return usageError(error);
    }
    int result = startShow();
    if (result == 0 && stopRequested()) {
        result = reportStopped("before the first frame");
    }
    if (result == 0 && options_.timedemo) {
        result = timedemo();
    } else if (result == 0 && (!options_.at.empty() || options_.hasRange || !video_.empty())) {
        result = renderFrames();
    }
    session_.stop();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    catchStopSignals();
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        return usageError(error);
    }
    if (options.version) {
        std::printf("velorin-capture %s\n", VELORIN_VERSION);
        return 0;
    }
    if (options.help) {
        std::fputs(kCaptureUsage, stdout);
        std::fputs("\n", stdout);
        std::fputs(kCaptureHelp, stdout);
        return 0;
    }
    const std::string base = currentDirectory();
    const std::string outDir = options.outDir.empty() ? "" : absolutePath(options.outDir, base);
    const std::string video = options.video.empty() ? "" : absolutePath(options.video, base);

    // The packs are read from the data folder (beside the program in the build tree), the
    // renderer module from beside the program.
    const std::string dataDir = Win32DataDirectory();
    for (const char* pack : {"data2.zpk", "data.zpk"}) {
        const std::string path = dataDir + "/" + pack;
        if (!dataPackReadable(path, error)) {
            return setupError(error);
        }
    }
    if (chdir(dataDir.c_str()) != 0) {
        return setupError("cannot enter " + dataDir + ": " + std::strerror(errno));
    }

    Win32SelectBackend(Win32Backend::Offscreen);
    Win32SetVirtualClock(true, 0);
    Win32SetMessageBoxRecorder(printMessageBox);
    CrtSrand(options.seed);
    // A frame the renderer cannot draw is refused before anything that large is made.
    const std::string tooLarge =
        SizeBeyondLimits(options.width, options.height, ReadScreenLimits(), "frame", false);
    if (!tooLarge.empty()) {
        std::fprintf(stderr, "velorin-capture: %s\n", tooLarge.c_str());
        return kUsageError;
    }
    SetShowStopCheck(stopRequested);

    Capture capture(options, outDir, video);
    return capture.run();
}
