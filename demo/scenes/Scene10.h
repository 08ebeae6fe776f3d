// Scene 10 (music time 199 s to 213.5 s): the view from inside the tumbling mirror sphere,
// whose inner surface reflects scene 7's hall through the rippling normal map, in a letter-box
// band across the middle 70 % of the screen height. No load step: it uses the reflection
// effect that scene 8 loads and the hall that scene 7 builds; its cube map is captured once,
// on the first frame, from the hall faces the effect kept on the first such pass (the start-up
// warm-up's in the show). The eye position handed to the sphere is the one scene 8 left.
// Needs: face culling, blending and lighting off (as scene 9 leaves them).
// Leaves: the band viewport and its perspective projection.
#pragma once

void Scene10FirstFrame();
void Scene10Draw();
