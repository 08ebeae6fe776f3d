// Scene 12, the finale (227.5 s to the end of the music): over a full-screen background two
// mirrored clusters of four thin star-shaped plates swirl and ripple, sphere-mapped.
// Needs: the second data pack current for the load step. Leaves: lighting off, texture
// generation for S and T enabled, the full-screen viewport and a 90-degree perspective.
#pragma once

#include "math/Vec3.h"

// Loads the background (pack entry 16) and plate (28) pictures and takes the plate's base
// positions. Reports nothing: always true.
bool Scene12Load();
// Reads the screen size, turns lighting off and sets the full-screen viewport and a 90-degree
// perspective (aspect width / height, near 0.1, far 200).
void Scene12FirstFrame();
void Scene12Draw();

// Rewrites the plate's live positions from its base positions for the current music time:
// each vertex turns about the plate axis by sin(2T - 2c + x0) * pi / 1.5 and rises by
// sin(x0 + 3T - 3c) * 0.6, with c = x^2 + y^2 + 2z^2 of its base position.
void deformPlate(float x0);
// Draws the plate with the plate texture bound: one triangle batch, normals from the normal
// table, positions from the live vertex table.
void drawPlate();

// The live positions (kPlatePositionCount of them) and the screen size read on the first frame.
const Vec3* scene12PlateVertices();
float scene12Width();
float scene12Height();
