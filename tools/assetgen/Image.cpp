/*
 * Stores, samples and converts floating-point pictures. Resizing goes through the bilinear
 * sampler, and values stay unclamped until the conversion to bytes, so light above 1 still counts
 * in averages. Both dimensions must be positive for sampling and resizing.
 */
#include "tools/assetgen/Image.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t toByte(float v) {
    const float c = std::min(std::max(v, 0.0f), 1.0f);
    // Rounding picks the nearest byte, so 0.5 becomes 128 rather than 127.
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

int wrapIndex(int i, int n) {
    // The remainder of a negative index is negative, hence the second step: -1 with n = 4 gives
    // -1, then 3.
    return ((i % n) + n) % n;
}

} // namespace

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Rgb Image::sample(float u, float v, bool wrap) const {
    // Pixel centres lie at half steps, so u = 0.5 at width 4 gives 1.5, midway between pixels 1
    // and 2.
    const float fx = u * width_ - 0.5f;
    const float fy = v * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    auto pick = [&](int x, int y) -> const Rgb& {
        if (wrap) {
            return at(wrapIndex(x, width_), wrapIndex(y, height_));
        }
        return at(std::min(std::max(x, 0), width_ - 1), std::min(std::max(y, 0), height_ - 1));
    };
    const Rgb top = mix(pick(x0, y0), pick(x0 + 1, y0), tx);
    const Rgb bottom = mix(pick(x0, y0 + 1), pick(x0 + 1, y0 + 1), tx);
    return mix(top, bottom, ty);
}

void Image::flipVertical() {
    // Stopping at half the height avoids swapping rows back; an odd middle row stays put.
    for (int y = 0; y < height_ / 2; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::swap(at(x, y), at(x, height_ - 1 - y));
        }
    }
}

Image Image::resized(int width, int height) const {
    Image out(width, height);
    // Several bilinear taps per output pixel when shrinking, so no detail aliases.
    const int tapsX = std::max(1, (width_ + width - 1) / width);
    // The division rounds up: shrinking 100 to 40 takes 3 taps, and enlarging takes 1.
    const int tapsY = std::max(1, (height_ + height - 1) / height);
    const float weight = 1.0f / static_cast<float>(tapsX * tapsY);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (int j = 0; j < tapsY; ++j) {
                for (int i = 0; i < tapsX; ++i) {
                    const float u = (x + (i + 0.5f) / tapsX) / width;
                    const float v = (y + (j + 0.5f) / tapsY) / height;
                    sum = sum + sample(u, v);
                }
            }
            out.at(x, y) = sum * weight;
        }
    }
    return out;
}

std::vector<uint8_t> Image::toBytes(bool greyscale) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * (greyscale ? 1 : 3));
    for (const Rgb& p : pixels_) {
        if (greyscale) {
            bytes.push_back(toByte((p.r + p.g + p.b) / 3.0f));
        } else {
            bytes.push_back(toByte(p.r));
            bytes.push_back(toByte(p.g));
            bytes.push_back(toByte(p.b));
        }
    }
    return bytes;
}
