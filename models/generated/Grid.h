// A flat grid in the XZ plane: (cellsX + 1) x (cellsZ + 1) vertices from the origin, normals
// up, texture coordinates 0..1 across, two triangles per cell.
#pragma once

#include "models/generated/Mesh.h"

class Grid : public Mesh {
public:
    // An empty grid, for derived meshes that call generate themselves.
    Grid();
    Grid(uint32_t cellsX, uint32_t cellsZ, float cellSizeX, float cellSizeZ);

    // The geometry is made by generate.
    void build() override {}
    // Stores the values and replaces both arrays: vertex j + i (cellsX + 1) at
    // (j cellSizeX, 0, i cellSizeZ); per cell the indices k, k + 1, k + cellsX + 2,
    // k, k + cellsX + 2, k + cellsX + 1. A count of 0 cells gives texture coordinate 0.
    void generate(uint32_t cellsXValue, uint32_t cellsZValue, float cellSizeXValue,
                  float cellSizeZValue);

    uint32_t cellsX = 0;
    uint32_t cellsZ = 0;
    float cellSizeX = 0.0f;
    float cellSizeZ = 0.0f;
};
