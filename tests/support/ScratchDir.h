// A folder of a test's own under the test temporary folder (gtest's TempDir(): TEST_TMPDIR,
// else TMPDIR, else /tmp), removed with everything in it when the object goes. Tests write
// their files here, so a run leaves nothing behind in the temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ScratchDir {
public:
    // The folder is named <stem>-XXXXXX (mkdtemp); throws std::runtime_error when it cannot
    // be made.
    explicit ScratchDir(const std::string& stem = "velorin");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file of that name in the folder (not made).
    std::string file(const std::string& name) const;
    // Writes the bytes to a file of that name in the folder; returns its path.
    std::filesystem::path write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    // The number of entries in the folder.
    size_t count() const;

private:
    std::filesystem::path path_;
};
