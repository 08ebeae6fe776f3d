#include "CgTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

// The files written, removed when the test process ends (the compiler reads them until then).
struct WrittenFiles {
    std::vector<std::string> paths;
    ~WrittenFiles() {
        for (const std::string& path : paths) {
            std::remove(path.c_str());
        }
    }
};

WrittenFiles written;

} // namespace

std::string writeCgTestFile(const std::string& stem, const std::string& text) {
    static int counter = 0;
    // CTest runs each case in a process of its own, several at once: the process id keeps
    // their files apart.
    std::string path = ::testing::TempDir() + "cgtest_" + std::to_string(getpid()) + "_" + stem +
                       "_" + std::to_string(++counter) + ".cg";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    written.paths.push_back(path);
    return path;
}

std::string cgAssetPath(const char* name) {
    return std::string(VELORIN_SOURCE_DIR) + "/assets/shaders/" + name;
}
