// Small JPEG pictures made on the fly for the resource tests, and reading a file back. The
// scratch folder they are written to is tests/support/ScratchDir.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

// Encodes width x height pixels of `components` bytes each (1 = grey, 3 = RGB), rows top to
// bottom, at the given quality with no chroma subsampling.
std::vector<uint8_t> encodeJpeg(int width, int height, int components,
                                const std::vector<uint8_t>& pixels, int quality = 100);
// A picture of one colour.
std::vector<uint8_t> solidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b);

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
