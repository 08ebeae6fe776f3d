/*
 * Turns a string into pixels by loading one FreeType glyph per byte and blending its coverage into
 * an Image. render picks a size with measure, works out a centred position and hands the blending
 * to draw. The three share one face whose pixel size is changeable state even in const methods, so
 * each sets the size before it reads metrics or glyphs.
 */
#include "tools/assetgen/TextPainter.h"

#include <algorithm>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

TextPainter::TextPainter(const std::string& fontPath) {
    if (FT_Init_FreeType(&library_) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    if (FT_New_Face(library_, fontPath.c_str(), 0, &face_) != 0) {
        // The destructor does not run when the constructor throws, so the library is released
        // here.
        FT_Done_FreeType(library_);
        throw std::runtime_error("cannot open font " + fontPath);
    }
}

TextPainter::~TextPainter() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

int TextPainter::measure(const std::string& text, int pixelSize) const {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    long advance = 0;
    for (unsigned char c : text) {
        if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) == 0) {
            advance += face_->glyph->advance.x;
        }
    }
    // Advances are in 1/64 pixel; shifting the sum, not each term, keeps the fractions until the
    // end.
    return static_cast<int>(advance >> 6);
}

void TextPainter::draw(Image& target, const std::string& text, int x, int y, int pixelSize,
                       Rgb colour) const {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    const int baseline = y + static_cast<int>(face_->size->metrics.ascender >> 6);
    long penX = static_cast<long>(x) << 6;
    for (unsigned char c : text) {
        if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = face_->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = static_cast<int>(penX >> 6) + glyph->bitmap_left;
        const int top = baseline - glyph->bitmap_top;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            const int py = top + static_cast<int>(row);
            if (py < 0 || py >= target.height()) {
                continue;
            }
            for (unsigned int col = 0; col < bitmap.width; ++col) {
                const int px = left + static_cast<int>(col);
                if (px < 0 || px >= target.width()) {
                    continue;
                }
                // pitch is the distance in bytes between bitmap rows and can exceed width.
                const float coverage = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
                target.at(px, py) = mix(target.at(px, py), colour, coverage);
            }
        }
        penX += glyph->advance.x;
    }
}

Image TextPainter::render(const std::string& text, int width, int height, int pixelSize) const {
    Image out(width, height);
    const int margin = std::max(2, width / 24);
    int size = pixelSize;
    while (size > 6 && measure(text, size) > width - 2 * margin) {
        --size;
    }
    // The loop stops at 6 without measuring it, which can leave the face at 7, so the size is set
    // again before the ascender is read.
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
    const int ascender = static_cast<int>(face_->size->metrics.ascender >> 6);
    const int x = (width - measure(text, size)) / 2;
    // Centre the capitals: they reach from the baseline up to about 0.73 of the size.
    const int capHeight = size * 73 / 100;
    // draw puts the baseline at y + ascender. For height 64 and size 40 that is 17 + 29 = 46, with
    // 17 rows above the capitals and 18 below.
    const int y = (height - capHeight) / 2 - (ascender - capHeight);
    draw(out, text, x, y, size, Rgb{1.0f, 1.0f, 1.0f});
    return out;
}
