/*
 * Runs a command under unshare with a shell script that mounts the tmpfs, runs the command and
 * lists the folder afterwards. The listing travels back in the same output text as whatever the
 * command printed, and leftOnSmallDisk picks it out again.
 */
#include "tests/support/SmallDisk.h"

#include "tests/support/ProgramRun.h"

#include <sstream>

extern char** environ;

namespace {

constexpr char kUnshare[] = "/usr/bin/unshare";

// $1 the folder, $2 the size; the command follows.
constexpr char kScript[] = "mount -t tmpfs -o size=\"$2\"k tmpfs \"$1\" || exit 99\n"
                           "folder=$1; shift 2\n"
                           "\"$@\"; code=$?\n"
                           "echo left:\n"
                           "for f in $(ls -A \"$folder\"); do\n"
                           "  case $f in\n"
                           "  *.png) if tail -c 12 \"$folder/$f\" | grep -q IEND; then\n"
                           "           echo \"$f whole\"; else echo \"$f partial\"; fi ;;\n"
                           "  *) echo \"$f\" ;;\n"
                           "  esac\n"
                           "done\n"
                           "exit $code\n";

} // namespace

bool smallDisksAvailable() {
    return runProgram(kUnshare, {"-m", "/bin/true"}, environ, ProgramOutput::Discarded) == 0;
}

int runOnSmallDisk(const std::string& folder, int kibibytes,
                   const std::vector<std::string>& command, char** environment,
                   std::string& output) {
    // After -c and the script, "sh" fills $0, the folder $1 and the size $2. The script's shift 2
    // then leaves the command as "$@".
    std::vector<std::string> args = {
        "-m", "/bin/sh", "-c", kScript, "sh", folder, std::to_string(kibibytes)};
    args.insert(args.end(), command.begin(), command.end());
    return runProgramCollecting(kUnshare, args, environment, output);
}

std::vector<std::string> leftOnSmallDisk(const std::string& output) {
    std::vector<std::string> names;
    // The last marker counts, since the command may print the same text before the script does.
    const std::size_t start = output.rfind("left:\n");
    if (start == std::string::npos) {
        return names;
    }
    // Six is the length of "left:\n", so reading starts at the first name.
    std::istringstream lines(output.substr(start + 6));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}
