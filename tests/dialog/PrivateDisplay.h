// An Xvfb server of a test's own on a free display number, made this process's DISPLAY
// while it runs, so windows of tests running at the same time never mix.
#pragma once

#include <sys/types.h>

#include <string>

class PrivateDisplay {
public:
    // Starts Xvfb (a screen of that size, 1024 x 768 by default, 24 bits, no TCP) and waits
    // until it accepts clients. The server is killed when the test process dies, and writes
    // nothing to its output.
    explicit PrivateDisplay(const std::string& screen = "1024x768");
    // Stops the server.
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // False when Xvfb could not be started.
    bool ok() const { return !name_.empty(); }

private:
    pid_t pid_ = -1;
    std::string name_;
};
