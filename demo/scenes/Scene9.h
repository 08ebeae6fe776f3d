// Scene 9 (music time 177.7 s to 199 s): over a flat backdrop a large sphere-mapped model
// tumbles, an additive ripple sheet glows far to the right, and the scanner display unfolds
// over the screen. Its lenses are windows: inside the first three the picture puzzle cube
// reassembles its six pictures and scene 7's follower ellipsoid spins; inside the fourth the
// model turns as a white wireframe. Faint scan lines drift over both. No first-frame step.
// Needs: the follower display list of scene 7 and the compiled vertex array entry points.
// Sets every client array it draws with (earlier scenes may leave some enabled).
// Leaves: face culling, blending, lighting and the stencil test off, texturing on, the
// perspective projection of its first step.
#pragma once

class StateSnapshot;

// Loads the nine pictures (pack entries 10, 8, 27, 11, 12, 13, 14, 15, 18), prepares the
// scanner display, loads the model (entry 6; a failure leaves it empty) and scrambles the
// cube. False, with LastErrorText set to the load-failure text of the picture, when a picture
// cannot be loaded.
bool Scene9Load();
void Scene9Draw();

// For frames drawn outside the show: lists the puzzle cube, the ripple, the scanner, the scan
// lines and the script in snapshot.
void Scene9KeepState(StateSnapshot& snapshot);
