// The three ribbon shapes embedded in scene 4, each 600 positions drawn as one triangle strip
// (even vertices along one edge of the ribbon, odd ones along the other), all within -0.5 to
// 0.5 on every axis. Each ribbon narrows to a point at both ends, so its first two vertices
// coincide:
//
//   S0  a crown of two turns about z whose radius swells from 0.17 to 0.37 and back, its band
//       upright and rippling up and down; first vertex (0.166667, 0, 0).
//   S1  a closed loop through (-0.338862, 0.169431, 0) that swings twice as far in x as in y
//       and twice up and down in z, its band upright in y; first vertex (-0.338862, 0.169431, 0).
//   S2  a spindle of three turns about y from y = -0.5 to 0.5, widest (0.42) half-way up;
//       first vertex (0, -0.5, 0).
//
// The values are computed once, on first use, and never change.
#pragma once

#include "toolkit/math/Vector3.h"

constexpr int kRibbonVertexCount = 600;
constexpr int kRibbonShapeCount = 3;

struct Scene4Tables {
    Vector3 ribbonShapes[kRibbonShapeCount][kRibbonVertexCount];
};

const Scene4Tables& Scene4EmbeddedTables();
