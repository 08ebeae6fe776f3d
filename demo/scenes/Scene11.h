// Scene 11 (music time 213.5 s to 227.5 s): three ribbon creatures on a circle of radius 6.3
// around the view axis, 120 degrees apart, each tumbling on its own while the group turns,
// their cloth ribbons trailing; behind them a rippling additive sheet glows. The picture fills
// the letter-box band, the middle 70 % of the screen height.
// Needs: the second data pack current for the load step. Leaves: lighting on with lights 0 and
// 7, texturing on, the letter-box viewport and its 90-degree perspective.
#pragma once

#include "math/Mat4.h"
#include "math/Vec3.h"

class StateSnapshot;

// Loads the ripple picture (pack entry 24) and the three creatures, placed at their positions.
// False, without a text of its own, when the ripple picture cannot be loaded; the creatures'
// results are not used.
bool Scene11Load();
// The letter-box viewport (y = trunc(0.15 H), height trunc(0.7 H)), a 90-degree perspective
// of aspect W / (0.7 H) from 0.1 to 200, lighting and texturing on, light 0 off, light 7 on at
// (0, 0, 40, 1), one-sided lighting.
void Scene11FirstFrame();
void Scene11Draw();

// The position of creature 0, 1 or 2 (A, B, C): A at (0, 6.3, 0), B and C that point turned by
// rotateZ(2 pi / 3) and rotateZ(-2 pi / 3) (a vector's rotateZ turns by minus the angle).
Vec3 scene11CreaturePosition(int creature);

// The angles of music time t (degrees), with p = (t - 213.5) x 36: the group's turns about Y,
// X and Z and the creatures' own turns a, b, c.
struct Scene11Angles {
    float groupY;
    float groupX;
    float groupZ;
    float ownX;
    float ownY;
    float ownZ;
};
Scene11Angles scene11Angles(float musicTime);
// The group frame S = turn(groupY, Y) x turn(groupX, X) x turn(groupZ, Z).
Mat4 scene11GroupFrame(const Scene11Angles& angles);

// For frames drawn outside the show: lists the ripple and the three creatures' ribbons in
// snapshot.
void Scene11KeepState(StateSnapshot& snapshot);
