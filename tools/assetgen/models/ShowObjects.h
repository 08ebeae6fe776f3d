// The five LightWave objects of "data2.zpk" as they are written, and the ids they go under.
// Points are stored as file triples: the show's reader takes a triple (f0, f1, f2) as the
// program point (f2, f1, f0).
#pragma once

#include "tools/assetgen/models/LwoWriter.h"

#include <cstdint>

namespace ShowObjects {

constexpr uint16_t kHallId = 2;
constexpr uint16_t kCameraPathsId = 3;
constexpr uint16_t kPathsId = 4;
constexpr uint16_t kCreatureId = 5;
constexpr uint16_t kScene9ModelId = 6;
constexpr uint16_t kMachineRoomId = 32;

// Scene 7's hall: one layer "walls", one surface, a TXUV map and the clip "walls.jpg".
LwoModel hall();
// 15 point layers: camera and target curves in pairs, the ball's curve as layer 13.
LwoModel cameraPaths();
// Layer 0 the pulse tube path, layers 1 to 8 the tentacle paths, as the program expects them
// before it turns them round.
LwoModel paths();
// Scene 11's creature body, one layer.
LwoModel creatureBody();
// Scene 9's model, one layer.
LwoModel scene9Model();

// A program point as a file triple.
P3 toFile(P3 program);
// A point of the creature's own space (which the show reaches by turning the loaded points a
// quarter turn about X: (x, y, z) -> (x, -z, y)) as a file triple.
P3 creatureToFile(P3 creature);

} // namespace ShowObjects
