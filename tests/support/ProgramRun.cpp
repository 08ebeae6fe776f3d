/*
 * Spawns a program, optionally gathers its output through a pipe, and blocks until it ends; there
 * is no timeout. Both public functions share one helper, in which a non-null collected string
 * selects the pipe and overrides the output mode.
 */
#include "tests/support/ProgramRun.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts the program with its standard output and error as given (shown, discarded, or into
// the pipe collected), reads the pipe to its end when there is one and waits for the program.
int spawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 char** environment, ProgramOutput output, std::string* collected) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, which must not change until the spawn is done.
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (collected != nullptr && pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (collected != nullptr) {
        // The actions run in this order in the child: both streams are first pointed at the pipe,
        // then its two original descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    } else if (output == ProgramOutput::Discarded) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(),
                                    environment != nullptr ? environment : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (collected != nullptr) {
        // The parent must drop its own write end, or read would never report the end of the data.
        close(fds[1]);
        collected->clear();
        char buffer[4096];
        ssize_t n = 0;
        // The pipe is drained before waitpid: a program that writes more than the pipe holds would
        // otherwise block and never exit. A result of 0 means all write ends are closed, and an
        // interrupted read is tried again.
        while (started == 0 && (n = read(fds[0], buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno != EINTR) {
                break;
            }
            if (n > 0) {
                collected->append(buffer, static_cast<std::size_t>(n));
            }
        }
        close(fds[0]);
    }
    if (started != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    // A program ended by a signal has no exit code and gives -1, as a failed start does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int runProgram(const std::string& program, const std::vector<std::string>& args, char** environment,
               ProgramOutput output) {
    return spawnAndWait(program, args, environment, output, nullptr);
}

int runProgramCollecting(const std::string& program, const std::vector<std::string>& args,
                         char** environment, std::string& output) {
    // Shown has no effect here, since the pipe branch is chosen first.
    return spawnAndWait(program, args, environment, ProgramOutput::Shown, &output);
}
