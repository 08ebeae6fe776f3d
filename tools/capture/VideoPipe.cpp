/*
 * Streams raw RGB frames to an ffmpeg child process over one pipe and reads its error messages
 * back over another. A run goes start, then one write per frame, then finish, which closes the
 * frame pipe, gathers the remaining messages, reaps the child and judges the result from its exit
 * status, its messages and the file itself. The two descriptors and the child id are the shared
 * state, with -1 meaning closed or not running. The codec arguments come from the output name's
 * extension. A shorter fork and exec helper runs ffprobe for the last check.
 */
#include "tools/capture/VideoPipe.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The null-terminated argument vector over args (which must outlive it).
std::vector<char*> argvOf(std::vector<std::string>& args) {
    // The pointers go into the strings of args themselves, so args must not be resized or edited
    // until the exec has happened.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// Runs program with args (no shell), its standard output collected into out and its error
// output discarded. Returns its exit status, or -1 when it could not run.
int runCollecting(std::vector<std::string> args, std::string& out) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    // Built before the fork, so the child allocates nothing between fork and exec.
    std::vector<char*> argv = argvOf(args);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        close(fds[0]);
        close(fds[1]);
        // execv returns only on failure. The child then leaves through _exit, which skips the
        // parent's exit handlers and stdio buffers, and the caller sees status 127.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held its own copy of the write end, the read below would never see the end
    // of the output.
    close(fds[1]);
    char buffer[512];
    ssize_t n = 0;
    // Reads until the child closes its output. An interrupted read has n below 0 with EINTR,
    // appends nothing and goes round again.
    while ((n = read(fds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno != EINTR) {
            break;
        }
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The last line of text that is not blank.
std::string lastLine(const std::string& text) {
    // For "a\nbad\n" end is 4 (the 'd') and start is 1 (the first line break), so the result is
    // substr(2, 3), "bad". finish calls this only after finding a character outside the same blank
    // set, so end is a real position there.
    const std::size_t end = text.find_last_not_of(" \r\n");
    const std::size_t start = text.find_last_of("\r\n", end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

} // namespace

bool VideoCodecs::forFile(const std::string& output, VideoCodecs& codecs, std::string& error) {
    const std::size_t slash = output.rfind('/');
    const std::size_t dot = output.rfind('.');
    std::string extension;
    // The dot must come after the last slash: "out.d/clip" has its dot in the folder name, so the
    // extension stays empty and the name is refused. "clip.MP4" gives "mp4" after the loop below.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        extension = output.substr(dot + 1);
        for (char& c : extension) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    // libx264 refuses an odd width or height with yuv420p, so the frame size given to start has to
    // be even for these formats.
    const std::vector<std::string> h264 = {"-c:v", "libx264", "-preset",  "veryfast",
                                           "-crf", "20",      "-pix_fmt", "yuv420p"};
    const std::vector<std::string> aac = {"-c:a", "aac", "-b:a", "192k"};
    if (extension == "mp4" || extension == "m4v" || extension == "mov") {
        codecs = {h264, aac, {"-movflags", "+faststart"}};
        return true;
    }
    if (extension == "mkv") {
        codecs = {h264, aac, {}};
        return true;
    }
    if (extension == "webm") {
        // For libvpx-vp9, -b:v 0 makes -crf a constant quality setting instead of a quality limit
        // under a target bitrate.
        codecs = {{"-c:v", "libvpx-vp9", "-crf", "32", "-b:v", "0", "-deadline", "realtime",
                   "-cpu-used", "8", "-row-mt", "1", "-pix_fmt", "yuv420p"},
                  {"-c:a", "libopus", "-b:a", "160k"},
                  {}};
        return true;
    }
    error =
        "cannot tell the video format of " + output + " (give a .mp4, .mov, .mkv or .webm file)";
    return false;
}

VideoPipe::~VideoPipe() {
    // Does nothing after an explicit finish, or when start never succeeded, because both ids are
    // -1 by then. The verdict is dropped here, so a caller that wants it must call finish itself.
    finish();
}

std::string VideoPipe::findFfmpeg() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Walks the colon-separated folders in order and takes the first hit. The result contains a
    // slash, which matters because execv does not search PATH. An empty element, as in "/a::/b",
    // is skipped instead of standing for the current folder.
    while (start <= dirs.size()) {
        const std::size_t colon = dirs.find(':', start);
        std::string dir =
            dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/ffmpeg";
            if (access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    return std::string();
}

bool VideoPipe::start(const std::string& ffmpeg, int width, int height, int fps,
                      const std::string& music, double audioStart, const std::string& output) {
    // The first pipe carries frames to ffmpeg's standard input, the second its error output back.
    // Each early return closes what was opened so far, and the fields are set only at the end, so
    // a failed start leaves nothing for finish to do.
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    int errorFds[2];
    if (pipe(errorFds) != 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", width, height);
    char rate[16];
    std::snprintf(rate, sizeof rate, "%d", fps);
    char offset[32];
    std::snprintf(offset, sizeof offset, "%.6f", audioStart);
    // Raw frames carry no header, so pixel format, size and rate must stand before the "-i -" they
    // describe. -y is needed because standard input is the frame pipe and cannot answer an
    // overwrite question. With -loglevel error, finish can treat any message as a failure.
    std::vector<std::string> args = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
                                     "-f",   "rawvideo",     "-pix_fmt",  "rgb24", "-s",
                                     size,   "-framerate",   rate,        "-i",    "-"};
    VideoCodecs codecs;
    std::string unused;
    // The result is not looked at here: for an extension forFile does not know, codecs stays empty
    // and no codec arguments are added.
    VideoCodecs::forFile(output, codecs, unused);
    if (!music.empty()) {
        // -ss stands before the music's -i, so it seeks in the music and not in the video. The
        // maps take the picture from input 0 and the sound from input 1, and -shortest keeps
        // longer music from running on after the last frame.
        args.insert(args.end(), {"-ss", offset, "-i", music, "-map", "0:v", "-map", "1:a"});
        args.insert(args.end(), codecs.audio.begin(), codecs.audio.end());
        args.push_back("-shortest");
    }
    args.insert(args.end(), codecs.video.begin(), codecs.video.end());
    args.insert(args.end(), codecs.container.begin(), codecs.container.end());
    args.push_back(output);
    std::vector<char*> argv = argvOf(args);

    const pid_t child = fork();
    if (child < 0) {
        for (int fd : {fds[0], fds[1], errorFds[0], errorFds[1]}) {
            close(fd);
        }
        return false;
    }
    if (child == 0) {
        // A group of its own: a terminal's Ctrl-C reaches the capture tool only, which then
        // finishes the video itself by closing the pipe.
        setpgid(0, 0);
        dup2(fds[0], STDIN_FILENO);
        dup2(errorFds[1], STDERR_FILENO);
        // The originals go once they are duplicated. Above all the child must not keep fds[1], or
        // ffmpeg would hold its own input open and never reach its end.
        for (int fd : {fds[0], fds[1], errorFds[0], errorFds[1]}) {
            close(fd);
        }
        // A failed exec is not seen by start, which returns true. It shows up later as a failing
        // write and as exit status 127 in finish.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's copies closed, a write fails once ffmpeg is gone, and the error pipe
    // reports its end once ffmpeg exits.
    close(fds[0]);
    close(errorFds[1]);
    // Non-blocking, so that write can collect messages between frames without waiting for any to
    // arrive.
    fcntl(errorFds[0], F_SETFL, fcntl(errorFds[0], F_GETFL) | O_NONBLOCK);
    // Close-on-exec keeps programs started later from inheriting the frame pipe, which would leave
    // ffmpeg waiting for more input after finish closed it.
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    fcntl(errorFds[0], F_SETFD, FD_CLOEXEC);
    // Writing to an ffmpeg that has exited then gives an error instead of killing this process.
    // The setting applies to the whole process and stays in force after finish.
    std::signal(SIGPIPE, SIG_IGN);
    fd_ = fds[1];
    errorFd_ = errorFds[0];
    child_ = child;
    ffmpeg_ = ffmpeg;
    output_ = output;
    errors_.clear();
    failure_.clear();
    // Three bytes per pixel, widened before multiplying so the product is not computed in int:
    // 1920 x 1080 gives 6220800.
    frameBytes_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    return true;
}

bool VideoPipe::write(const uint8_t* rgb) {
    // Emptied before each frame, since ffmpeg would block on a full error pipe, stop reading
    // frames and so block the write below. rgb must hold frameBytes_ bytes. A pipe may take only
    // part of them, so the loop goes on from done.
    drainErrors(false);
    std::size_t done = 0;
    while (fd_ >= 0 && done < frameBytes_) {
        const ssize_t n = ::write(fd_, rgb + done, frameBytes_ - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

void VideoPipe::drainErrors(bool wait) {
    if (errorFd_ < 0) {
        return;
    }
    if (wait) {
        // Back to blocking reads, so the loop below runs until ffmpeg closes its end instead of
        // stopping when the pipe is empty for the moment.
        fcntl(errorFd_, F_SETFL, fcntl(errorFd_, F_GETFL) & ~O_NONBLOCK);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(errorFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the pipe, which is closed once and marked -1. A negative result is
        // usually just an empty non-blocking pipe, so the descriptor stays open for the next call.
        if (n <= 0) {
            if (n == 0) {
                close(errorFd_);
                errorFd_ = -1;
            }
            return;
        }
        errors_.append(buffer, static_cast<std::size_t>(n));
        std::fwrite(buffer, 1, static_cast<std::size_t>(n), stderr);
    }
}

bool VideoPipe::outputLooksWhole() {
    struct stat info {};
    if (stat(output_.c_str(), &info) != 0) {
        failure_ = "no video file was written";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        return true; // a device or a pipe: ffmpeg's status and messages are all there is
    }
    if (info.st_size == 0) {
        failure_ = "the video file is empty";
        return false;
    }
    // ffprobe is looked for beside ffmpeg: "/usr/bin/ffmpeg" gives "/usr/bin/ffprobe". Where it
    // cannot be executed, the file is accepted on its size alone.
    const std::size_t slash = ffmpeg_.rfind('/');
    const std::string ffprobe =
        (slash == std::string::npos ? std::string() : ffmpeg_.substr(0, slash + 1)) + "ffprobe";
    if (access(ffprobe.c_str(), X_OK) != 0) {
        return true;
    }
    std::string duration;
    const int status = runCollecting({ffprobe, "-v", "error", "-show_entries", "format=duration",
                                      "-of", "default=noprint_wrappers=1:nokey=1", output_},
                                     duration);
    // The output is one number such as "12.480000". Text that is not a number, like "N/A", becomes
    // 0 and is refused just as a zero duration is.
    if (status != 0 || std::atof(duration.c_str()) <= 0.0) {
        failure_ = "ffprobe cannot read the video file";
        return false;
    }
    return true;
}

bool VideoPipe::finish() {
    // Closing the frame pipe is what tells ffmpeg that the video is complete, so it must come
    // before either wait below.
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (child_ < 0) {
        return false;
    }
    // Messages are read to their end before waitpid. The other way round, an ffmpeg blocked on a
    // full error pipe would never exit.
    drainErrors(true);
    int status = 0;
    const pid_t waited = waitpid(child_, &status, 0);
    // Marks the child as reaped. A second finish therefore returns false without waiting, even
    // after a success, so the first result is the one to keep.
    child_ = -1;
    const bool said = errors_.find_first_not_of(" \r\n") != std::string::npos;
    if (waited <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure_ = waited > 0 && WIFEXITED(status)
                       ? "ffmpeg exited with status " + std::to_string(WEXITSTATUS(status))
                       : std::string("ffmpeg did not exit normally");
        failure_ += said ? ": " + lastLine(errors_) : "";
        return false;
    }
    // Status 0 is not enough: any message that is not blank fails the run, with its last line as
    // the reason.
    if (said) {
        failure_ = "ffmpeg reported: " + lastLine(errors_);
        return false;
    }
    return outputLooksWhole();
}
