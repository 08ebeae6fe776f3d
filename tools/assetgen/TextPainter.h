// Renders lines of text with FreeType into coverage pictures (white text on black), for the
// title and label pictures and for the contact sheet's captions.
#pragma once

#include "tools/assetgen/Image.h"

#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;

class TextPainter {
public:
    // Opens the font file; throws std::runtime_error naming the file when it cannot.
    explicit TextPainter(const std::string& fontPath);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // A width x height picture with the text centred in it: glyphs pixelSize high, made
    // smaller when the line would not fit into the width minus a margin.
    Image render(const std::string& text, int width, int height, int pixelSize) const;

    // Adds the coverage of the text, drawn in colour, with its top-left corner at (x, y) and
    // glyphs pixelSize high, onto the picture (clipped to it).
    void draw(Image& target, const std::string& text, int x, int y, int pixelSize,
              Rgb colour) const;

    // Width in pixels of the text at the given size.
    int measure(const std::string& text, int pixelSize) const;

private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};
