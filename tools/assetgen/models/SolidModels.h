// The two closed LightWave bodies: the scene 11 creature and the scene 9 model. Both are wound
// so that the show's reader normals point outwards (the scenes cull front faces and look at
// them from outside).
#pragma once

#include "tools/assetgen/models/ModelMath.h"

#include <vector>

struct SolidMesh {
    std::vector<P3> points;
    std::vector<Triangle> triangles;
    // Appends a closed part, turning its triangles round if its normals point inwards.
    void addClosedPart(const std::vector<P3>& partPoints, std::vector<Triangle> partTriangles);
};

namespace SolidModels {

// The creature in its own space: a bell of rim radius kRimRadius on the plane z = 0, domed
// towards +Z, with eight thin fins whose lower edges run along the ribbon roots (angles
// 22.5 + 45k degrees, from inside the rim out to kFinTipRadius, at z = 0).
SolidMesh creatureBody();
// The tip of fin k (on its ribbon root line).
P3 finTip(int k);

// A (2, 3) torus-knot tube about 9 units across, centred on the origin (program coordinates).
SolidMesh knot();

constexpr float kRimRadius = 2.74f;
constexpr float kFinTipRadius = 5.2f;

} // namespace SolidModels
