// velorin-model FILE (or --help, --version): reads a model file with the program's own reader and
// prints what the program sees in it, so that a model made with another tool can be checked before
// it is packed with `zpk create`. The file's first bytes pick the reader: "FORM" (an IFF file,
// which the LightWave reader takes or refuses) or the 3D Studio main chunk 0x4D4D.
//
// Exit codes: 0 the file was read, 1 a file that cannot be read or is refused, 2 wrong usage.
#include "tools/model/LightWaveReport.h"
#include "tools/model/StudioReport.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kHelp =
    "usage: velorin-model FILE\n"
    "       velorin-model --help | --version\n"
    "\n"
    "Reads FILE, a LightWave object (.lwo, LWO2) or a 3D Studio file (.3ds), with the\n"
    "program's own reader and prints what the program sees in it. -- ends the options.\n"
    "\n"
    "Exit status: 0 the file was read, 1 it cannot be read or is refused, 2 wrong usage.\n";

int usageError(const std::string& what) {
    std::fprintf(stderr, "velorin-model: %s\nTry 'velorin-model --help'.\n", what.c_str());
    return 2;
}

int refuse(const char* path, const char* reason) {
    std::fprintf(stderr, "velorin-model: %s: %s\n", path, reason);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const struct option options[] = {{"help", no_argument, nullptr, 'h'},
                                     {"version", no_argument, nullptr, 'V'},
                                     {nullptr, 0, nullptr, 0}};
    opterr = 0;
    int id = 0;
    while ((id = getopt_long(argc, argv, "hV", options, nullptr)) != -1) {
        if (id == 'h') {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (id == 'V') {
            std::printf("velorin-model %s\n", VELORIN_VERSION);
            return 0;
        }
        const std::string word = argv[optind - 1];
        return usageError(
            "unknown option '" +
            (word.rfind("--", 0) == 0 ? word : "-" + std::string(1, static_cast<char>(optopt))) +
            "'");
    }
    if (optind == argc) {
        return usageError("no FILE given");
    }
    if (argc - optind > 1) {
        return usageError("one FILE at a time (" + std::to_string(argc - optind) + " given)");
    }
    const char* path = argv[optind];
    if (path[0] == '\0') {
        return usageError("the FILE name is empty");
    }
    // Opened without waiting and looked at before anything is read: a folder (which opens for
    // reading on Linux and reads as nothing), a FIFO or a device is refused.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return refuse(path, std::strerror(errno));
    }
    struct stat info {};
    const bool known = fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        close(fd);
        return refuse(path, !known                  ? "cannot be looked at"
                            : S_ISDIR(info.st_mode) ? std::strerror(EISDIR)
                                                    : "is not a regular file (a FIFO or a device)");
    }
    unsigned char head[4] = {};
    const ssize_t got = read(fd, head, sizeof head);
    const int readError = errno;
    close(fd);
    if (got < 0) {
        return refuse(path, std::strerror(readError));
    }
    if (got == 0) {
        return refuse(path, "is empty");
    }
    if (got >= 4 && std::memcmp(head, "FORM", 4) == 0) {
        return PrintLightWaveReport(path);
    }
    if (got >= 2 && head[0] == 0x4D && head[1] == 0x4D) {
        return PrintStudioReport(path);
    }
    return refuse(path, "is neither a LightWave object nor a 3D Studio file");
}
