// Pictures as tests compare them with drawn frames: RGB rows top to bottom, the order of a
// decoded JPEG file and of a frame read back upright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Tightly packed 8-bit RGB pixels, top row first.
struct TopDownImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // The pixel at column x, row y counted from the top.
    const uint8_t* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

// Decodes the picture stored as `entry` in the pack file (opened with LoadPack and freed
// again), rows top to bottom. False with an empty image when the pack cannot be opened or the
// entry does not decode.
bool loadPackPicture(const std::string& packFile, uint16_t entry, TopDownImage& image);
