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
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/win32/Win32Testing.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/CaptureSession.h"
#include "tools/capture/CaptureStop.h"
#include "tools/capture/FrameSchedule.h"
#include "tools/capture/OutputCheck.h"
#include "tools/capture/PngFile.h"
#include "tools/capture/ProgressBar.h"
#include "tools/capture/TimedemoReport.h"
#include "tools/capture/VideoPipe.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kRunError = 1;

int usageError(const std::string& text) {
    std::fprintf(stderr, "velorin-capture: %s\n%s", text.c_str(), kCaptureUsage);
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

std::string programDirectory() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return ".";
    }
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Whether the pack at path can be read: false with a one-line reason that tells a missing pack
// from one that is there but cannot be read (with the system's reason).
bool dataPackReadable(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
    } else if (fd >= 0) {
        close(fd);
        return true;
    }
    if (fd >= 0) {
        close(fd);
    }
    if (errno == ENOENT) {
        error = "missing data pack " + path + " (build the assetgen target)";
    } else {
        error = "cannot read data pack " + path + ": " + std::strerror(errno);
    }
    return false;
}

class Capture {
public:
    Capture(const CaptureOptions& options, const std::string& outDir, const std::string& video)
        : options_(options), outDir_(outDir), video_(video) {}

    int run();

private:
    int startShow();
    int renderFrames();
    int timedemo();
    int stopFrames(VideoPipe& pipe, std::size_t written, const std::vector<ScheduledFrame>& frames);

    CaptureOptions options_; // a copy: times past the music are clamped in it
    std::string outDir_;
    std::string video_;
    std::string ffmpeg_;
    CaptureSession session_;
};

int Capture::startShow() {
    std::string error;
    if (!session_.startRenderer(options_.width, options_.height, error)) {
        return runError(error);
    }
    if (options_.loadingScreen) {
        // The loading screen is what InitializeGraphics presented.
        std::vector<uint8_t> rgb;
        session_.readFrame(rgb, GL_FRONT);
        const std::string path = outDir_ + "/loading.png";
        if (!writePngFile(path, options_.width, options_.height, rgb.data())) {
            return runError("cannot write " + path);
        }
    }
    CaptureSession::playOnlyScenes(options_.scenes);
    session_.setWarmUp(options_.warmUp);
    if (!session_.loadShow(error)) {
        return runError(error);
    }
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
    ProgressBar progress(frames.size());
    std::vector<uint8_t> rgb;
    std::size_t done = 0;
    std::size_t written = 0;
    for (const ScheduledFrame& frame : frames) {
        if (stopRequested()) {
            progress.finish();
            return stopFrames(pipe, written, frames);
        }
        session_.drawFrame(frame.time);
        if (frame.output) {
            session_.readFrame(rgb);
            if (!video_.empty()) {
                if (!pipe.write(rgb.data())) {
                    progress.finish();
                    pipe.finish();
                    return runError("ffmpeg stopped taking frames, " + video_ +
                                    " is not complete (" + pipe.failure() + ")");
                }
            } else {
                const std::string path = outDir_ + "/" + frameFileName(frame.time);
                if (!writePngFile(path, options_.width, options_.height, rgb.data())) {
                    progress.finish();
                    return runError("cannot write " + path);
                }
            }
        }
        written += frame.output ? 1 : 0;
        session_.present();
        progress.step(++done);
    }
    progress.finish();
    if (!video_.empty()) {
        if (!pipe.finish()) {
            return runError("ffmpeg failed to write " + video_ + ": " + pipe.failure());
        }
        std::fprintf(stderr, "velorin-capture: wrote %s\n", video_.c_str());
    }
    return 0;
}

// The whole show at fixed steps of 1/fps s; each frame is timed from the start of its drawing
// until the renderer has finished it, nothing is read back.
int Capture::timedemo() {
    using Clock = std::chrono::steady_clock;
    const double length = session_.sound().duration();
    const double step = 1.0 / options_.fps;
    if (options_.warmUp) {
        std::fprintf(stderr, "velorin-capture: start-up warm-up took %.3f s\n",
                     session_.warmUpSeconds());
    }
    TimedemoReport report;
    const std::size_t total = static_cast<std::size_t>(std::floor(length / step)) + 1;
    ProgressBar progress(total);
    for (std::size_t frame = 0; frame < total; ++frame) {
        if (stopRequested()) {
            progress.finish();
            return reportStopped("after " + std::to_string(frame) + " timedemo frames");
        }
        const double at = static_cast<double>(frame) * step;
        const Clock::time_point start = Clock::now();
        const int scene = session_.drawFrame(at);
        session_.present();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        report.add(scene, at, seconds);
        progress.step(frame + 1);
    }
    progress.finish();
    std::fputs(options_.json ? report.json().c_str() : report.text().c_str(), stdout);
    return 0;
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
            std::remove(video_.c_str());
            what += "; " + video_ + " removed";
        }
    }
    return reportStopped(what);
}

int Capture::run() {
    if (!video_.empty()) {
        ffmpeg_ = VideoPipe::findFfmpeg();
        if (ffmpeg_.empty()) {
            return usageError("ffmpeg not found on PATH (install Debian's ffmpeg package)");
        }
    }
    std::string error;
    if (!checkOutputWritable(outDir_, video_, error)) {
        std::fprintf(stderr, "velorin-capture: %s\n", error.c_str());
        return kUsageError;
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

    // The packs and the renderer module sit beside the program.
    const std::string programDir = programDirectory();
    for (const char* pack : {"data2.zpk", "data.zpk"}) {
        const std::string path = programDir + "/" + pack;
        if (!dataPackReadable(path, error)) {
            return usageError(error);
        }
    }
    if (chdir(programDir.c_str()) != 0) {
        return usageError("cannot enter " + programDir);
    }

    Win32SelectBackend(Win32Backend::Offscreen);
    Win32SetVirtualClock(true, 0);
    Win32SetMessageBoxRecorder([](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "velorin-capture: %s: %s\n", caption.c_str(), text.c_str());
    });
    CrtSrand(options.seed);

    Capture capture(options, outDir, video);
    return capture.run();
}
