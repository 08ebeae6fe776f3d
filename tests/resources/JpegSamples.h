// Small JPEG pictures made on the fly for the resource tests, and a pack file in a private
// temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Encodes width x height pixels of `components` bytes each (1 = grey, 3 = RGB), rows top to
// bottom, at the given quality with no chroma subsampling.
std::vector<uint8_t> encodeJpeg(int width, int height, int components,
                                const std::vector<uint8_t>& pixels, int quality = 100);
// A picture of one colour.
std::vector<uint8_t> solidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b);

// A folder of its own under the system temporary directory, removed with everything in it
// when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    // The number of entries in the folder.
    size_t count() const;

private:
    std::filesystem::path path_;
};

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
