#include "tools/capture/VideoPipe.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

VideoPipe::~VideoPipe() {
    finish();
}

std::string VideoPipe::findFfmpeg() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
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
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", width, height);
    char rate[16];
    std::snprintf(rate, sizeof rate, "%d", fps);
    char offset[32];
    std::snprintf(offset, sizeof offset, "%.6f", audioStart);
    std::vector<std::string> args = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
                                     "-f",   "rawvideo",     "-pix_fmt",  "rgb24", "-s",
                                     size,   "-framerate",   rate,        "-i",    "-"};
    if (!music.empty()) {
        args.insert(args.end(), {"-ss", offset, "-i", music, "-map", "0:v", "-map", "1:a", "-c:a",
                                 "aac", "-b:a", "192k", "-shortest"});
    }
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt",
                             "yuv420p", output});
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        // A group of its own: a terminal's Ctrl-C reaches the capture tool only, which then
        // finishes the video itself by closing the pipe.
        setpgid(0, 0);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[0]);
    std::signal(SIGPIPE, SIG_IGN);
    fd_ = fds[1];
    child_ = child;
    frameBytes_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    return true;
}

bool VideoPipe::write(const uint8_t* rgb) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < frameBytes_) {
        const ssize_t n = ::write(fd_, rgb + done, frameBytes_ - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

bool VideoPipe::finish() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (child_ < 0) {
        return false;
    }
    int status = 0;
    const pid_t waited = waitpid(child_, &status, 0);
    child_ = -1;
    return waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
