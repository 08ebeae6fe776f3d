// Scene 4 (music time 71 to 85.4 s): over a full-screen picture, a bundle of translucent,
// slowly tumbling ribbons changes its shape in an endless three-phase cycle; beside it the
// metaball blob merges and splits and at random moments jolts upwards in a short vertical
// stretch; a small tilted panel in front shows a live, darkened copy of the ribbons, rendered
// into a 256 x 256 texture every frame. Textures replace the vertex colours throughout.
// Needs: GL_TEXTURE_2D on, the sphere-map texture generation mode of scene 1, lighting and fog
// off (as scene 3 leaves them); "data.zpk" current for the load step. Leaves: the texture
// environment GL_MODULATE (each frame draws with GL_REPLACE and hands the modulating mode
// back), the 45-degree projection, the letter-box viewport, blending off with the blend
// function (GL_SRC_COLOR, GL_ONE), the depth test on, depth writes on, texture generation off;
// never enables lighting or fog.
#pragma once

class StateSnapshot;

class Metaballs;
class RibbonCycle;

// Builds the metaball grid (a = 2.2) and the ribbon cycle, loads pack pictures 26, 27, 28
// (mipmapped), 29, 30 and 31 and creates the panel's 256 x 256 render target. Always true.
bool Scene4Load();
// Projection gluPerspective(45, 1.33, 0.1, 100).
void Scene4FirstFrame();
void Scene4Draw();

// The scene's objects as the last frame left them (for checks of the scene's state).
const Metaballs& Scene4Blob();
const RibbonCycle& Scene4Ribbons();
// The stretch d the last frame drew the blob with.
float Scene4LastJoltStretch();

// For frames drawn outside the show: lists the ribbon cycle, the blob's jolt and its last
// stretch in snapshot (the blob itself is made afresh from the clock every frame, and the
// panel's copy before every use).
void Scene4KeepState(StateSnapshot& snapshot);
