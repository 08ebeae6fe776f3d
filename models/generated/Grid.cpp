/*
 * Fills the base class's arrays with a flat, row by row grid of vertices and two triangles per
 * cell. Calling generate again replaces the previous grid, since the allocation releases the old
 * arrays. Neighbouring cells share their vertices.
 */
#include "models/generated/Grid.h"

Grid::Grid() = default;

Grid::Grid(uint32_t cellsXValue, uint32_t cellsZValue, float cellSizeXValue, float cellSizeZValue) {
    generate(cellsXValue, cellsZValue, cellSizeXValue, cellSizeZValue);
}

void Grid::generate(uint32_t cellsXValue, uint32_t cellsZValue, float cellSizeXValue,
                    float cellSizeZValue) {
    cellsX = cellsXValue;
    cellsZ = cellsZValue;
    cellSizeX = cellSizeXValue;
    cellSizeZ = cellSizeZValue;
    allocate(static_cast<int32_t>((cellsX + 1) * (cellsZ + 1)),
             static_cast<int32_t>(6 * cellsX * cellsZ));
    // The vertex loops run at least once even for 0 cells, so the division needs this guard.
    auto fraction = [](uint32_t k, uint32_t n) {
        return n == 0 ? 0.0f : static_cast<float>(k) / static_cast<float>(n);
    };
    for (uint32_t i = 0; i <= cellsZ; ++i) {
        for (uint32_t j = 0; j <= cellsX; ++j) {
            MeshVertex& v = vertices[j + i * (cellsX + 1)];
            v.position =
                Vec3(static_cast<float>(j) * cellSizeX, 0.0f, static_cast<float>(i) * cellSizeZ);
            v.texCoord.set(fraction(j, cellsX), fraction(i, cellsZ));
            v.normal = Vec3(0.0f, 1.0f, 0.0f);
        }
    }
    uint32_t n = 0;
    for (uint32_t i = 0; i < cellsZ; ++i) {
        for (uint32_t j = 0; j < cellsX; ++j) {
            // k is the cell's corner nearest the origin, and adding cellsX + 1 moves one row on.
            // With cellsX = 2, cell j = 1 of row 0 has k = 1 and gives 1, 2, 5 and 1, 5, 4.
            uint32_t k = i * (cellsX + 1) + j;
            indices[n++] = k;
            indices[n++] = k + 1;
            indices[n++] = k + cellsX + 2;
            indices[n++] = k;
            indices[n++] = k + cellsX + 2;
            indices[n++] = k + cellsX + 1;
        }
    }
}
