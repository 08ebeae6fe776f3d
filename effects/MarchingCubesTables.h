// The two lookup tables of marching cubes, in the classic published form and numbering.
//
// Corners of a cube with lowest grid point (x, y, z), numbered 0 .. 7:
//   0 (x+1, y, z+1)  1 (x+1, y+1, z+1)  2 (x, y+1, z+1)  3 (x, y, z+1)
//   4 (x+1, y, z)    5 (x+1, y+1, z)    6 (x, y+1, z)    7 (x, y, z)
// Edges 0 .. 11 join the corner pairs of kCubeEdgeCorners. A cube's index has bit k set when
// the field at corner k is below the threshold.
#pragma once

#include <cstdint>

// The two corners of each edge, first corner first.
constexpr int kCubeEdgeCorners[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Edge table entry of a cube index: bit e set when edge e joins a corner below the threshold
// to one that is not (the surface crosses it). 0 for the indices 0 and 255.
constexpr uint16_t CubeEdgeMask(int index) {
    uint16_t mask = 0;
    for (int e = 0; e < 12; ++e) {
        const bool first = ((index >> kCubeEdgeCorners[e][0]) & 1) != 0;
        const bool second = ((index >> kCubeEdgeCorners[e][1]) & 1) != 0;
        if (first != second) {
            mask = static_cast<uint16_t>(mask | (1u << e));
        }
    }
    return mask;
}

struct CubeEdgeTable {
    uint16_t masks[256];
};

constexpr CubeEdgeTable MakeCubeEdgeTable() {
    CubeEdgeTable table{};
    for (int i = 0; i < 256; ++i) {
        table.masks[i] = CubeEdgeMask(i);
    }
    return table;
}

// The edge table: 256 masks of the edges the surface crosses.
constexpr CubeEdgeTable kCubeEdges = MakeCubeEdgeTable();

// The triangle table: for each cube index, up to five triangles as edge numbers, three at a
// time, ending at the first -1 (the rest of the row is -1 as well).
extern const int8_t kCubeTriangles[256][16];
