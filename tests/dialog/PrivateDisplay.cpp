/*
 * Forks a child that becomes Xvfb, reads the display number the server writes into a pipe and
 * points DISPLAY at it; when no number arrives name_ stays empty, and the destructor ends and
 * reaps the child.
 */
#include "PrivateDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

PrivateDisplay::PrivateDisplay(const std::string& screen) {
    const std::string screenMode = screen + "x24";
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    const int quiet = open("/dev/null", O_RDWR | O_CLOEXEC);
    constexpr int kDisplayFd = 3; // where the server writes its display number
    const std::string displayFd = std::to_string(kDisplayFd);
    // Taken before the fork, so a child whose parent died before prctl took effect sees a
    // different getppid() and exits.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes with the test process and holds none of the test's descriptors
        // (its output least of all).
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent || quiet < 0 ||
            dup2(fds[1], kDisplayFd) != kDisplayFd || dup2(quiet, STDIN_FILENO) < 0 ||
            dup2(quiet, STDOUT_FILENO) < 0 || dup2(quiet, STDERR_FILENO) < 0 ||
            close_range(kDisplayFd + 1, ~0U, 0) != 0) {
            _exit(127);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screenMode.c_str(),
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With its own write end still open, the parent would never read end of file when the server
    // fails to start, and the loop below would hang.
    close(fds[1]);
    if (quiet >= 0) {
        close(quiet);
    }
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
    }
}

PrivateDisplay::~PrivateDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}
