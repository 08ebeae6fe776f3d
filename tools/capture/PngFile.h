// PNG files of 8-bit RGB frames, rows top to bottom in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height RGB pixels. bottomUp says the first row in memory is the picture's
// bottom row (OpenGL order); it is then written last so the file looks upright. The file is
// whole or absent: it is written under a temporary name in the same folder and renamed when
// complete. False when it cannot be written, with the system's or libpng's reason ("No space
// left on device") in *error when error is given.
bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgb,
                  bool bottomUp = false, std::string* error = nullptr);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped). False for anything else or a damaged file.
bool readPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);
