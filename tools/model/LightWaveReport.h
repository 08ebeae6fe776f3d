// The model tool's report on a LightWave (LWO2) file, read with the program's own LwoObject:
// one line per layer and a totals line, e.g.
//   layer 0 "walls" points 1200 polygons 2000 vertex maps 1 surfaces 1
//   points 1200 polygons 2000 layers 1 surfaces 1
// followed, when the reader stopped early, by a note saying where and why.
#pragma once

#include <string>

class LwoObject;

// The report of a loaded object, lines ending in '\n'.
std::string LightWaveReport(const LwoObject& object);

// Loads the file and prints its report on standard output: 0. A file the reader refuses gives
// "velorin-model: FILE: REASON" on standard error: 1.
int PrintLightWaveReport(const char* path);
