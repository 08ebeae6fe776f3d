// Scene 6 (music time 106.7 to 113.7 s): two fans of glowing rays spin around the viewer, one
// along a turning helix, the other out to the particles on rotating spheres (most of them far
// beyond the far plane), six light bars flicker across the right half of the picture and
// thirty-five thin random bars jitter on the left; a white flash fades out over the first
// second. The projection's aspect is drawn at random every frame, so the image shudders
// sideways.
// Needs: the particle field's scalars and angle rates left by scenes 2 and 3 (their
// first-frame steps), the letter-box viewport; "data.zpk" current for the load step.
// Leaves: additive blending (GL_SRC_COLOR, GL_ONE) on, the depth test, fog and lighting off,
// colour material and 2D texturing on.
#pragma once

// Loads pack pictures 9, 45 and 46. Always true.
bool Scene6Load();
// Particle count 200 (nothing else of the field changes) and the scene's render state.
void Scene6FirstFrame();
void Scene6Draw();

// The projection's aspect for the random value r (0 .. 32767): r / 32767 x 0.63 + 0.7.
float Scene6Aspect(int r);

// One of the six light bars at music time t: left edge x and width (negative: drawn to the
// left of x).
struct Scene6Bar {
    float x;
    float width;
};
Scene6Bar Scene6LightBar(int bar, float t);
