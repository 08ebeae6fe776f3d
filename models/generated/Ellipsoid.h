// A textured ellipsoid drawn as triangle strips: (slices + 1) columns around, (stacks + 1)
// rows from the top pole (y = radiusB) to the bottom pole; column 0 and the last column
// coincide so the texture wraps once around (s = column / slices, t = row / stacks).
// With outward set the pole normals point away from the centre and the side normals towards
// it; with it clear the other way round.
#pragma once

#include "models/generated/Mesh.h"

class Ellipsoid : public Mesh {
public:
    // x spans radiusC, y radiusB, z radiusA. The two trailing values are accepted and not
    // used. slices and stacks below 1 are taken as 1.
    Ellipsoid(unsigned slices, unsigned stacks, float radiusC, float radiusB, float radiusA,
              bool outward, float unusedLow = 0.0f, float unusedHigh = 0.0f);

    // The geometry is made by the constructor.
    void build() override {}
    // glInterleavedArrays(GL_T2F_N3F_V3F), then one GL_TRIANGLE_STRIP of 2 x columns indices
    // per row pair. Touches no other state; the caller binds the texture.
    void draw() const;

    float radiusA;
    float radiusB;
    float radiusC;
    uint32_t columns;
    uint32_t rows;

private:
    void generate(bool outward);
};
