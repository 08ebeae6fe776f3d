/*
 * Turns coordinates and a seed into repeatable noise. A lattice point is hashed into a value,
 * value2 and value3 blend the values at the corners of the surrounding cell, and fbm2 and fbm3 add
 * up ever finer copies of that blend. The object holds nothing but the seed, so calls can come in
 * any order.
 */
#include "tools/assetgen/Noise.h"

#include <cmath>

namespace {

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The slope is zero at 0 and 1, so neighbouring cells join without a visible crease.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// The C++ remainder keeps the sign of i, hence the second step: wrap(-1, 8) is (-1 + 8) % 8 = 7. n
// must be positive.
int wrap(int i, int n) {
    return ((i % n) + n) % n;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

float Noise::lattice(int x, int y, int z) const {
    uint32_t h = hash(seed_ ^ 0x9e3779b9U);
    h = hash(h ^ static_cast<uint32_t>(x));
    h = hash(h ^ static_cast<uint32_t>(y) * 0x85ebca6bU);
    h = hash(h ^ static_cast<uint32_t>(z) * 0xc2b2ae35U);
    // The 24 bits kept fit a float exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float Noise::value2(float x, float y, int periodX, int periodY) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const int xa = wrap(x0, periodX);
    const int xb = wrap(x0 + 1, periodX);
    const int ya = wrap(y0, periodY);
    const int yb = wrap(y0 + 1, periodY);
    const float top = lerp(lattice(xa, ya), lattice(xb, ya), tx);
    const float bottom = lerp(lattice(xa, yb), lattice(xb, yb), tx);
    return lerp(top, bottom, ty);
}

float Noise::value3(float x, float y, float z) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float fz = std::floor(z);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const int z0 = static_cast<int>(fz);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const float tz = smooth(z - fz);
    float layer[2];
    for (int k = 0; k < 2; ++k) {
        const float top = lerp(lattice(x0, y0, z0 + k), lattice(x0 + 1, y0, z0 + k), tx);
        const float bottom = lerp(lattice(x0, y0 + 1, z0 + k), lattice(x0 + 1, y0 + 1, z0 + k), tx);
        layer[k] = lerp(top, bottom, ty);
    }
    return lerp(layer[0], layer[1], tz);
}

float Noise::fbm2(float u, float v, int cellsX, int cellsY, int octaves, float gain) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles along with the frequency, so each octave still closes at u = 1: with
        // cellsX 4, octave 2 has 16 cells.
        const int px = cellsX << o;
        const int py = cellsY << o;
        sum += amplitude * value2(u * px, v * py, px, py);
        total += amplitude;
        amplitude *= gain;
    }
    // The summed amplitudes, 1.75 for three octaves at gain 0.5, bring the range back to 0..1;
    // octaves must be at least 1, or this is 0 / 0.
    return sum / total;
}

float Noise::fbm3(float x, float y, float z, int octaves, float gain) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    float scale = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave is shifted so the octaves do not line up at the origin.
        const float shift = 31.7f * static_cast<float>(o);
        sum += amplitude * value3(x * scale + shift, y * scale - shift, z * scale + shift);
        total += amplitude;
        amplitude *= gain;
        scale *= 2.0f;
    }
    return sum / total;
}
