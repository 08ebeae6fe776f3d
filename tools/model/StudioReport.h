// The model tool's report on a 3D Studio (.3ds) file, read with the program's own
// LoadScene3ds at scale 1 (file units): one line per mesh object, then the lights, the
// materials, the keyframe nodes and the frame range, and a totals line, e.g.
//   object 0 "box" vertices 8 faces 12 groups 1
//   light 0 "lamp" spot
//   material 0 "steel" texture "metal.jpg"
//   node "box" id 0 parent none position keys 2 rotation keys 2 scale keys 1
//   camera node "eye" position keys 3
//   frames 0 to 100
//   objects 1 vertices 8 faces 12 materials 1 nodes 2
// followed by a note when records were skipped for want of room or chunks ended their parent.
#pragma once

#include "models/3ds/Scene3ds.h"

#include <string>

// The report of a loaded scene, lines ending in '\n'.
std::string StudioReport(const Scene3ds& scene);

// Loads the file and prints its report on standard output: 0. A file whose main chunk is cut
// short, or in which the reader finds nothing it reads, gives "velorin-model: FILE: REASON" on
// standard error: 1.
int PrintStudioReport(const char* path);
