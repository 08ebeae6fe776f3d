/*
 * Starts a child with fork and execve, watches it by polling waitpid, and ends it by killing its
 * process group. pid_ is set while the child has not been reaped, and group_ stays set after a
 * normal exit so that kill() can still reach processes the child left behind. ended_ separates an
 * end noticed by polling from one forced by kill(), which decides whether exitCode_ counts.
 */
#include "tests/support/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

constexpr auto kPoll = std::chrono::milliseconds(50);

// The test's environment with the overrides replacing variables of the same name.
std::vector<std::string> MergedEnvironment(const ProgramProcess::Environment& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const auto& variable : overrides) {
            // The comparison includes the "=", so an override of PATH does not also drop a
            // variable named PATHEXT.
            replaced =
                replaced || text.compare(0, variable.first.size() + 1, variable.first + "=") == 0;
        }
        if (!replaced) {
            merged.push_back(text);
        }
    }
    for (const auto& variable : overrides) {
        merged.push_back(variable.first + "=" + variable.second);
    }
    return merged;
}

} // namespace

ProgramProcess::~ProgramProcess() {
    kill();
}

bool ProgramProcess::start(const std::string& directory, const std::string& program,
                           const Environment& environment, const std::string& outputFile,
                           const std::vector<std::string>& arguments) {
    kill();
    ended_ = false;
    exitCode_ = -1;
    outputFile_ = outputFile;
    // Everything the child needs is prepared before fork: only async-signal-safe calls
    // follow in the child.
    const std::vector<std::string> variables = MergedEnvironment(environment);
    // These pointers borrow the strings in variables, which must therefore stay alive and
    // unchanged until the fork.
    std::vector<char*> envp;
    for (const std::string& variable : variables) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Opened before the child changes directory, so a relative output path is taken from the
    // test's own directory.
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output < 0 || input < 0) {
        for (const int fd : {output, input}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // getppid() differs when the test died before the death signal was armed.
        if (setpgid(0, 0) != 0 || prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(126);
        }
        // dup2 copies do not inherit the close-on-exec flag, so descriptors 0 to 2 survive execve
        // while everything from 3 up is closed.
        if (dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
            dup2(output, STDERR_FILENO) < 0 || close_range(3, ~0U, 0) != 0 ||
            chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        // A relative program path is resolved after the chdir above. If this fails, start() has
        // still returned true and the child shows up as exit code 127.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(output);
    close(input);
    if (pid < 0) {
        return false;
    }
    // Done on both sides so that the group exists before either process relies on it.
    setpgid(pid, pid); // also done by the child; whichever comes first
    pid_ = pid;
    group_ = pid;
    return true;
}

void ProgramProcess::reaped(int status) {
    pid_ = 0;
    ended_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ProgramProcess::running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    // WNOHANG returns 0 while the child runs, so this never blocks. A reaped child cannot be
    // waited for again, hence its status is stored at once.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped(status);
        return false;
    }
    return true;
}

int ProgramProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child is checked before the clock, so a zero timeout still notices one that has already
    // ended.
    while (running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    // ended_ is false when nothing was started or kill() ended the run, and both give -1.
    return pid_ > 0 || !ended_ ? -1 : exitCode_;
}

void ProgramProcess::kill() {
    if (group_ > 0) {
        // The whole group: the program's own children (a message box runs in one) too.
        ::kill(-group_, SIGKILL);
        group_ = 0;
    }
    if (pid_ <= 0) {
        return;
    }
    int status = 0;
    // A signal to the test may interrupt the wait; without the retry the child would stay a
    // zombie.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    ended_ = false; // killed, not ended by itself
}

bool ProgramProcess::signal(int number) {
    // running() comes first because it reaps an ended child, whose number the system could
    // otherwise have given to another process.
    return running() && ::kill(pid_, number) == 0;
}

std::string ProgramProcess::output() const {
    std::ifstream in(outputFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
