// A program run by a test as a child process in a process group of its own. The child dies
// with the test process (PR_SET_PDEATHSIG), reads nothing, inherits no descriptor but its
// output, which goes to a file of the test's choice instead of the test's own output, and
// its whole group is killed (SIGKILL) and the child reaped when the object goes. So no run,
// nor any process the program forks (message boxes), outlives its test or holds the test
// runner's output pipe.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

class ProgramProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Runs program (a path relative to directory or absolute) with the arguments in
    // directory, with these variables set on top of the test's environment. False when it
    // could not be started; a run still going is killed first.
    bool start(const std::string& directory, const std::string& program,
               const Environment& environment, const std::string& outputFile,
               const std::vector<std::string>& arguments = {});
    // Whether the child is still running (an ended child is reaped here).
    bool running();
    // The exit code once the child has ended by itself (waiting up to timeout), -1 when it
    // was killed by a signal or is still running after the timeout.
    int waitForExit(std::chrono::milliseconds timeout);
    // SIGKILL to the group and reap the child; nothing when none was started.
    void kill();
    // Sends the signal to the child alone (not its group). False when no child is running.
    bool signal(int number);

    // The child's process id, 0 when none is running or it has been reaped.
    pid_t pid() const { return pid_; }

    // What the child wrote to its output file.
    std::string output() const;

private:
    void reaped(int status);

    pid_t pid_ = 0;
    pid_t group_ = 0;
    bool ended_ = false;
    int exitCode_ = -1;
    std::string outputFile_;
};
