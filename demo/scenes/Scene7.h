// Scene 7 (music time 113.7 s to 143 s): the camera flies through the textured hall along its
// keyframed curves; a chrome ball riding a curve of its own throws lightning at a hundred small
// ellipsoids that travel along a pulsing translucent tube; an energy disc turned to the camera
// glows at the origin, where the light sits; from camera frame 347 (about 11.2 s in) eight
// tentacles slide out of the walls, each burning a mark where it leaves the wall; from frame
// 540 the walls show their second picture.
// Needs: the shared textures and lists of InitializeGraphics, "data2.zpk" current for the
// load step. The first-frame step sets the letter-box viewport that the scenes before leave,
// so the scene keeps to the band even when it is the first one shown. Leaves: light 0 at the
// origin, GL_LIGHTING on, blending off, texturing on, the band's viewport and perspective, the
// front material's specular colour black, light-model ambient (0.2, 0.2, 0.2, 1).
#pragma once

class GrowingTube;
class StateSnapshot;

// Loads the hall and its two wall pictures, the camera curves, the followers, the pulse tube,
// the tentacle paths and the reveal pictures from "data2.zpk", and compiles the hall and the
// chrome ball into display lists (which leaves the client arrays enabled). False at the first
// failure: with the load-failure text in LastErrorText when the follower, tube or reveal
// pictures cannot be loaded, without a text of its own otherwise.
bool Scene7Load();
void Scene7FirstFrame();
void Scene7Draw();

// Whether the tentacles have started, and tentacle k (0 .. 7), for the scene's frame checks.
bool Scene7Growing();
const GrowingTube& Scene7Tentacle(int k);

// For frames drawn outside the show: lists the camera's place on its path, the followers, the
// lightning, the energy disc, the tentacles, the shared reveal texture and the growth's
// progress in snapshot (the pulse tube is laid out afresh from its angle every frame).
void Scene7KeepState(StateSnapshot& snapshot);
