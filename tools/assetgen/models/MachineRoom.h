// The 3D Studio scene of scene 5: a machine room around the world origin, in 3D Studio's own
// conventions (right-handed, Z up, file units; the show scales by 0.01 and fogs everything
// beyond 200 units). 45 objects, node ids 0 to 44 in file order: floor, walls, ceiling, a
// conveyor belt with balls riding it (translation tracks), cabinets, pipes, sign panels,
// gantry beams, a rotor turning about the Z axis through the origin (rotation tracks) inside a
// glass drum, and a glass screen; the two glass objects have node ids 19 and 41, the ones the
// show draws additively. Eleven materials, one per texture name the show knows. The camera
// circles the rotor over six keys, nearly level.
#pragma once

#include "tools/assetgen/models/StudioWriter.h"

namespace MachineRoom {

StudioScene scene();

constexpr uint32_t kEndFrame = 795;
constexpr int kObjectCount = 45;
constexpr int kGlassScreen = 19;
constexpr int kGlassDrum = 41;

} // namespace MachineRoom
