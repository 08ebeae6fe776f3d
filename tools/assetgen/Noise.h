// Seeded value noise for the procedural pictures. Every value depends only on the seed and
// the coordinates (integer hashing, no global state), so pictures come out the same on every
// run. The periodic forms repeat exactly after the given number of lattice cells, which
// makes tileable textures.
#pragma once

#include <cstdint>

class Noise {
public:
    explicit Noise(uint32_t seed) : seed_(seed) {}

    // A hash of the lattice point in 0..1.
    float lattice(int x, int y, int z = 0) const;
    // Smoothly interpolated noise in 0..1; the 2D form repeats every period cells in x and y.
    float value2(float x, float y, int periodX, int periodY) const;
    float value3(float x, float y, float z) const;
    // Sums of octaves (each twice the frequency, gain times the amplitude), normalised to 0..1.
    // fbm2 repeats over 0..1 in u and v with a base of cellsX by cellsY cells.
    float fbm2(float u, float v, int cellsX, int cellsY, int octaves, float gain = 0.5f) const;
    float fbm3(float x, float y, float z, int octaves, float gain = 0.5f) const;

private:
    uint32_t seed_;
};
