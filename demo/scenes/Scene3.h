// Scene 3 (music time 42.4 to 71 s): in black fog a thin column stands inside a wide shaft; a
// chrome knot tube re-knots itself on every beat of the 1.76 s grid, sparks rise in a thin
// ring and the camera sways. Until 57 s title bars slide in and out and a flickering shadow
// darkens the shaft; from 57 s the lighting of the knot drops out, twenty bolts crackle, the
// shaft's texture streams, and every loud beat of the music (bin 1 of the sound system's
// spectrum above 0.2) flashes the screen white and throws the camera to a new angle. From
// 68 s the camera pulls back.
// Needs: the letter-box viewport and the sphere-map texture generation mode of the start-up
// set-up; "data.zpk" current for the load step. Leaves: fog and blending disabled, the depth
// test on, light 0 at the column's centre, the 70-degree projection.
#pragma once

class StateSnapshot;

// Loads pack pictures 13 to 17, builds the column's display list and the shaft's arrays, then
// loads pictures 18 to 25 mipmapped. Always true.
bool Scene3Load();
// Particle field (random phases), bolt end points, the knot tube's first shape and pending
// morph, projection, fog (not enabled), blend function, colour and lighting.
void Scene3FirstFrame();
void Scene3Draw();

// The slide level c of the title bars at music time t: min(3 |sin((t - 42.4) / 7.3 pi)|, 1).
float Scene3TitleLevel(float t);
// Whether t lies in the first tenth of a beat of the 1.76 s grid counted from 42.4 s.
bool Scene3OnBeat(float t);

// For frames drawn outside the show: lists the knot, the bolts, the camera's jitter and
// distance and the morph's timing in snapshot.
void Scene3KeepState(StateSnapshot& snapshot);
