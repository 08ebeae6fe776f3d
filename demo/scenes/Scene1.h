// Scene 1, the opening (music time 0 to 14.3 s): inside a huge textured ellipsoid under a
// pulsing glow, a swarm of sprites circles a mesh object that is revealed outwards from one
// point (a wire front ahead of the sphere-mapped solid), translucent shells pulse around it and
// four titles slide and fade; from 11 s the glow swells until the scene ends.
// Needs: "data.zpk" current for the load step. Leaves: the letter-box viewport, lighting
// state of Scene1Lights, blending off and the depth test on; the particle timer running.
#pragma once

#include "common/SystemServices.h"

class StateSnapshot;

// Starts the particle timer, sets up the particle field (orbiting shell), creates the glow
// texture, builds the reveal arrays and loads pack pictures 0 to 7. Always true.
bool Scene1Load();
// Lighting, material, the 80-degree projection and sphere-map texture generation; run after
// every scene has loaded.
void Scene1Lights();
// For the start-up warm-up: when the particle timer runs, the snapshot starts it again once
// the warm-up's frames of scene 2 have killed it.
void Scene1KeepState(StateSnapshot& snapshot);
// The timer callback: one orbit step of the particle field.
void Scene1TimerTick(HWND window, UINT message, UINT_PTR id, DWORD time);
void Scene1Draw();

// Per-frame values of the step list, for the music time t.
struct Scene1FrameValues {
    float cameraOffset; // z, the object moves towards the viewer from 12.3 s
    float flash;        // a: the beat glows
    float titleLevels[4];
    float revealRadius;    // R
    float lateGlowLayers;  // L
    float angleDegrees;    // the scene's turn
    float earlyGlowLayers; // 10 a + 1
};
Scene1FrameValues Scene1Values(float t);

// The reveal weights of one corner with reveal distance d at radius R: the wire front
// (R - 0.14 <= d < R + 0.4) and the solid surface (d < R - 0.14), each 1 or 0.
float Scene1WireAlpha(float d, float revealRadius);
float Scene1SolidAlpha(float d, float revealRadius);
