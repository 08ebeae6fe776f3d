#include "CgTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

std::string writeCgTestFile(const std::string& stem, const std::string& text) {
    static int counter = 0;
    // CTest runs each case in a process of its own, several at once: the process id keeps
    // their files apart.
    std::string path = ::testing::TempDir() + "cgtest_" + std::to_string(getpid()) + "_" + stem +
                       "_" + std::to_string(++counter) + ".cg";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
}

std::string cgAssetPath(const char* name) {
    return std::string(VELORIN_SOURCE_DIR) + "/assets/shaders/" + name;
}
