// Scene 5 (music time 85.4 to 106.7 s): the keyframed 3D Studio machine room plays through its
// camera path, lit by a light along the view, in black linear fog, with the logo pulsing at the
// lower right.
// Needs: "data.zpk" current for the load step; the perspective projection of the scene before.
// Leaves: fog (linear, black, 0 to 2), lighting with light 0 and colour material on, two-sided
// lighting, the letter-box viewport, texture environment GL_MODULATE, blending off, the depth
// test on and the blend function (GL_SRC_ALPHA, GL_ONE).
#pragma once

class StateSnapshot;

// Extracts pack entry 32 to a temporary file, reads it as the 3D Studio scene (scale 0.01),
// removes the file, loads the material textures, prepares the camera and every object and
// combines each object's matrix with its parent's; then sets the animation's start time and
// loads the logo (pack entry 33). False, with LastErrorText naming the pack and the entry,
// when the entry is missing, cannot be written to a temporary file, or is damaged (not a
// 3D Studio file, its main chunk cut short, chunks cut short inside it, or no object in it).
bool Scene5Load();
// Fog, lighting, the letter-box viewport and the texture environment.
void Scene5FirstFrame();
// The 3D Studio scene at the music time, then the pulsing logo.
void Scene5Draw();

// For frames drawn outside the show: lists where the 3D Studio scene's playback stands (its
// frame, the camera and target tracks, every object's matrix, increment and tracks) in
// snapshot.
void Scene5KeepState(StateSnapshot& snapshot);
