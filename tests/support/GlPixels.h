// Reading back what a test drew, and saving it as a PNG picture to look at.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Tightly packed 8-bit RGB pixels, bottom row first (OpenGL's row order).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // The pixel at column x, row y counted from the bottom (window coordinates).
    std::array<uint8_t, 3> at(int x, int y) const;
};

// Reads a rectangle of the current read buffer (the back buffer of a double-buffered
// context) with glReadPixels. Without arguments: the whole viewport.
RgbImage readPixelsRgb();
RgbImage readPixelsRgb(int x, int y, int width, int height);

// Reads level 0 of the texture bound to GL_TEXTURE_2D with glGetTexImage, as RGB rows in
// the texture's own order (row t = 0 first).
RgbImage readBoundTextureRgb();

// Writes RGB pixels as an 8-bit PNG with libpng. bottomUp says the first row in memory is the
// picture's bottom row (OpenGL order); it is then written last so the file looks upright.
// False when the file cannot be written or the sizes do not match the data.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgb,
              bool bottomUp = true);
bool writePng(const std::string& path, const RgbImage& image);

// A picture a test draws for a person to look at, written as <folder>/<name> only when the
// environment variable VELORIN_TEST_PICTURES names a folder (made when missing); without it
// nothing is written. A picture that cannot be written is reported on stderr, the test goes on.
void keepTestPicture(const std::string& name, int width, int height, const uint8_t* rgb,
                     bool bottomUp = true);
void keepTestPicture(const std::string& name, const RgbImage& image);
