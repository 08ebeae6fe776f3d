// velorin-model FILE: reads a model file with the program's own reader and prints what the
// program sees in it, so that a model made with another tool can be checked before it is
// packed with `zpk create`. The file's first bytes pick the reader: "FORM" (an IFF file, which
// the LightWave reader takes or refuses) or the 3D Studio main chunk 0x4D4D.
//
// Exit codes: 0 the file was read, 1 a file that cannot be read or is refused, 2 wrong usage.
#include "tools/model/LightWaveReport.h"
#include "tools/model/StudioReport.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int usage() {
    std::fprintf(stderr, "usage: velorin-model FILE\n"
                         "  FILE: a LightWave object (.lwo, LWO2) or a 3D Studio file (.3ds)\n");
    return 2;
}

int refuse(const char* path, const char* reason) {
    std::fprintf(stderr, "velorin-model: %s: %s\n", path, reason);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0' || (argv[1][0] == '-' && argv[1][1] != '\0')) {
        return usage();
    }
    const char* path = argv[1];
    // Opened without waiting and looked at before anything is read: a FIFO, a device or a
    // folder is refused.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return refuse(path, "cannot be opened");
    }
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    if (!regular) {
        return refuse(path, S_ISDIR(info.st_mode) ? "is a folder, not a file"
                                                  : "is not a regular file (a FIFO or a device)");
    }
    unsigned char head[4] = {};
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return refuse(path, "cannot be opened");
    }
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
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
