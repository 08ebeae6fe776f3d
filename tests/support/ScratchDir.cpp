/*
 * Makes a uniquely named folder on construction, hands out paths and writes files inside it, and
 * removes the whole tree on destruction.
 */
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchDir::ScratchDir(const std::string& stem) {
    std::string pattern = ::testing::TempDir() + stem + "-XXXXXX";
    // mkdtemp replaces the six X characters inside the string itself, so pattern holds the real
    // folder name only after this call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::file(const std::string& name) const {
    return (path_ / name).string();
}

std::filesystem::path ScratchDir::write(const std::string& name,
                                        const std::vector<uint8_t>& bytes) const {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
}

size_t ScratchDir::count() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_), {}));
}
