/*
 * Works on whole pictures, pixel by pixel. The two projections turn each picture position into a
 * direction and ask the environment function for its colour. The blur averages along rows and then
 * columns, and addGlow builds its halo from it. Functions that take a target change it in place;
 * the other picture functions return a new one.
 */
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>

namespace {

// One box pass along rows (horizontal) or columns.
Image boxPass(const Image& in, int radius, bool wrap, bool horizontal) {
    Image out(in.width(), in.height());
    const int length = horizontal ? in.width() : in.height();
    const int lines = horizontal ? in.height() : in.width();
    const float weight = 1.0f / static_cast<float>(2 * radius + 1);
    auto pick = [&](int line, int i) -> const Rgb& {
        if (wrap) {
            i = ((i % length) + length) % length;
        } else {
            i = std::min(std::max(i, 0), length - 1);
        }
        return horizontal ? in.at(i, line) : in.at(line, i);
    };
    for (int line = 0; line < lines; ++line) {
        Rgb sum;
        // Only the window for i = 0 is summed in full. After that each step adds one pixel and
        // drops one, so the cost per pixel does not grow with the radius: with radius 1, going
        // from i = 0 to 1 adds pixel 2 and drops pixel -1, which pick maps into the line.
        for (int i = -radius; i <= radius; ++i) {
            sum = sum + pick(line, i);
        }
        for (int i = 0; i < length; ++i) {
            Rgb& o = horizontal ? out.at(i, line) : out.at(line, i);
            o = sum * weight;
            sum = sum + pick(line, i + radius + 1) - pick(line, i - radius);
        }
    }
    return out;
}

} // namespace

float clamp01(float v) {
    return std::min(std::max(v, 0.0f), 1.0f);
}

// Edges in falling order give a falling curve: smoothstep(1, 0, 0.25) has t = 0.75 and returns
// about 0.84. Equal edges would divide by zero.
float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Image sphereMap(int size, const Environment& environment) {
    Image out(size, size);
    out.fill([&](float u, float v) {
        float x = u * 2.0f - 1.0f;
        float y = 1.0f - v * 2.0f;
        float r2 = x * x + y * y;
        // Points outside the disc are pulled back to the rim, where z = 0 and the mirrored
        // direction is (0, 0, -1).
        if (r2 > 1.0f) {
            const float r = std::sqrt(r2);
            x /= r;
            y /= r;
            r2 = 1.0f;
        }
        const float z = std::sqrt(std::max(0.0f, 1.0f - r2));
        // Mirror the view direction (0, 0, -1) about the normal (x, y, z).
        const float d = -z;
        const float rx = -2.0f * d * x;
        const float ry = -2.0f * d * y;
        // At the centre d = -1, which gives (0, 0, 1), straight back to the viewer; at x = y =
        // 0.5, z * z is 0.5 and rz is 0, a sideways look.
        const float rz = -1.0f - 2.0f * d * z;
        return environment(rx, ry, rz);
    });
    return out;
}

Image panorama(int width, int height, const Environment& environment) {
    Image out(width, height);
    out.fill([&](float u, float v) {
        // On the horizon the middle column, u = 0.5, looks along +z, and both side edges look
        // along -z.
        const float longitude = u * 2.0f * kPi;
        const float latitude = (0.5f - v) * kPi;
        const float c = std::cos(latitude);
        return environment(std::sin(longitude) * c, std::sin(latitude), -std::cos(longitude) * c);
    });
    return out;
}

Image blur(const Image& image, int radius, bool wrap) {
    if (radius <= 0) {
        return image;
    }
    Image out = image;
    for (int pass = 0; pass < 3; ++pass) {
        out = boxPass(boxPass(out, radius, wrap, true), radius, wrap, false);
    }
    return out;
}

void addGlow(Image& target, const Image& coverage, Rgb colour, int radius, float strength) {
    const Image halo = blur(coverage, radius, false);
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            // Only the red channel of coverage counts, and coverage must be at least as large as
            // target.
            const float c = coverage.at(x, y).r;
            const float h = halo.at(x, y).r * strength;
            target.at(x, y) = target.at(x, y) + colour * (c + h);
        }
    }
}

Image placed(const Image& source, int width, int height, int x, int y) {
    Image out(width, height);
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const int tx = x + sx;
            const int ty = y + sy;
            if (tx >= 0 && ty >= 0 && tx < width && ty < height) {
                out.at(tx, ty) = source.at(sx, sy);
            }
        }
    }
    return out;
}

void multiply(Image& target, Rgb factor) {
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            target.at(x, y) = target.at(x, y) * factor;
        }
    }
}

void addImage(Image& target, const Image& source, float scale) {
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            target.at(x, y) = target.at(x, y) + source.at(x, y) * scale;
        }
    }
}
