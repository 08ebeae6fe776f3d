// Scene 2 (music time 14.3 to 42.4 s): inside a box tunnel whose walls scroll and
// counter-rotate, the tentacle star winds its six arms; they grow long, collapse into balls
// while a burst of fading particle rays takes their place, and grow again. A chain of twenty
// translucent rings turns around the view, two echo windows overlay a periodically captured
// copy of the arms, white flashes mark the start and the first echo, and a pulsing full-screen
// picture runs in the last seconds.
// Needs: the letter-box viewport and the sphere-map texture generation mode left by scene 1;
// "data.zpk" current for the load step. Leaves: the 125-degree projection, blending off, the
// depth test on, blend function (GL_SRC_ALPHA, GL_ONE); never enables lighting or fog.
#pragma once

// Creates the capture texture, loads pack pictures 8, 9, 10, 1, 11 and 12 (mipmapped) and
// builds the tentacle star. Always true.
bool Scene2Load();
// Kills scene 1's particle timer, sets up the particle field (rotating spheres), the quadric
// of the ring chain and the projection.
void Scene2FirstFrame();
void Scene2Draw();

// The arm-length rule for the music time t: whether this frame sets a new armLengthDivisor
// (and rebuilds the rings), the divisor it sets and the particle burst scale a (0 unless a
// row sets it).
struct Scene2ArmLength {
    bool rebuild;
    float divisor;
    float burst;
};
Scene2ArmLength Scene2ArmLengthAt(float t);

// Whether t lies in an echo window (20.9 .. 29 or 35.5 .. 42.4 s, both open).
bool Scene2InEchoWindow(float t);

// The tentacle star's current divisor (for checks of the scene's state).
float Scene2ArmLengthDivisor();
