// The curves of scene 7, in program coordinates (Y up) and in the order the program uses them
// (before any reversal the file needs):
// - the pulse tube path, winding around the light at the origin;
// - the chrome ball's path, running about 1.3 units above and inside the tube;
// - the eight tentacle paths, each starting just behind the hall's back wall and curling
//   into the hall (point 0 behind the wall, point 1 in front of it);
// - seven camera and target curves, one pair per frame range of 130 frames (0 to 910).
#pragma once

#include "tools/assetgen/models/ModelMath.h"

#include <vector>

struct CameraSegment {
    int startFrame;
    int endFrame;
    std::vector<P3> camera;
    std::vector<P3> target;
};

namespace ShowPaths {

constexpr int kSegmentFrames = 130;
constexpr int kSegmentCount = 7;
constexpr int kLastFrame = kSegmentFrames * kSegmentCount; // 910

std::vector<P3> tubePath();
std::vector<P3> ballPath();
std::vector<P3> tentaclePath(int k);
std::vector<CameraSegment> cameraSegments();

// Whether tentacle k's path is stored back to front (the program turns it round).
bool tentacleStoredReversed(int k);

} // namespace ShowPaths
