// PNG files of 8-bit RGB frames, rows top to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height RGB pixels. False when the file cannot be written.
bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgb);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped). False for anything else or a damaged file.
bool readPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);
