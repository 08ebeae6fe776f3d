// The three ribbon shapes embedded in scene 4, each 600 positions drawn as one triangle strip
// (even vertices along one edge of the ribbon, odd ones along the other), all within -0.5 to
// 0.5 on every axis. Each ribbon narrows to a point at both ends, so its first two vertices
// coincide:
//
//   S0  a crown: one turn about z whose radius swells from 0.17 to 0.42 and back, its band
//       upright and rippling three times up and down; first vertex (0.166667, 0, 0).
//   S1  a loop of radius 0.38 about z, swelling and shrinking twice on the way round and
//       rising and falling twice; first vertex (-0.338862, 0.169431, 0).
//   S2  the loop of S1 with a finer ripple in z and its first tenth bent over to start at
//       (0, -0.5, 0).
//
// S1 and S2 differ little away from their first tenth, so the drift of the morph cycle
// (1.4 (S1 - S2) per cycle) stays small there while the ribbon swings between crown and loop.
//
// The values are computed once, on first use, and never change.
#pragma once

#include "math/Vector3.h"

constexpr int kRibbonVertexCount = 600;
constexpr int kRibbonShapeCount = 3;

struct Scene4Tables {
    Vector3 ribbonShapes[kRibbonShapeCount][kRibbonVertexCount];
};

const Scene4Tables& Scene4EmbeddedTables();
