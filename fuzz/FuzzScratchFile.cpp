#include "fuzz/FuzzScratchFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

const std::string& FuzzScratchPath() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern =
            std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") +
            "/velorin-fuzz-XXXXXX";
        // mkstemp creates the file and overwrites the six X characters in place, so pattern then
        // holds the real name.
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            std::perror("velorin fuzz: cannot make a scratch file");
            std::abort();
        }
        close(fd);
        return pattern;
    }();
    // Registered once the path is built, so the path outlives the handler.
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

bool WriteFuzzScratch(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(FuzzScratchPath().c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // An empty input may come with a null pointer, so fwrite is skipped for it.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors in flushing buffered bytes.
    return std::fclose(file) == 0 && written;
}
