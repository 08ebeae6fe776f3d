// A picture being generated: floating-point RGB, rows top to bottom, values nominally 0..1
// (anything outside is clamped when the picture is turned into bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}
inline Rgb grey(float v) {
    return {v, v, v};
}

class Image {
public:
    Image(int width, int height, Rgb fill = Rgb{});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgb& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Bilinear sample at pixel-centre coordinates u, v in 0..1 (u to the right, v down);
    // wrap selects repeating instead of clamped borders.
    Rgb sample(float u, float v, bool wrap = false) const;

    // Calls f(u, v) for every pixel centre (u, v in 0..1, v = 0 at the top row) and stores
    // the colour it returns.
    template <class F> void fill(F f) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                at(x, y) = f((x + 0.5f) / width_, (y + 0.5f) / height_);
            }
        }
    }

    void flipVertical();
    // The picture averaged or interpolated to a new size.
    Image resized(int width, int height) const;
    // Packed 8-bit RGB (or one grey byte per pixel: the mean of the channels), clamped and
    // rounded.
    std::vector<uint8_t> toBytes(bool greyscale) const;

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};
