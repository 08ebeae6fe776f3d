// Scene 8 (music time 143 s to 177.7 s): the mirror sphere inside twelve spinning translucent
// ring segments, in front of a wide picture panning sideways, seen from a swinging eye; the
// sphere's cube map is re-rendered every frame from a large textured sphere and an enlarged
// copy of the rings.
// Needs: the display lists and NormalRefmapTexture of InitializeGraphics.
// Leaves: GL_COLOR_MATERIAL on, lighting off, the scene's perspective projection, and
// reflectionEye (reused by scene 10).
#pragma once

// Loads the background picture (pack entry 7) and the reflection effect. False, with
// LastErrorText set, when the picture cannot be loaded; the effect reports its own errors.
bool Scene8Load();
void Scene8FirstFrame();
void Scene8Draw();
