// Geometry that drawing tests share.
#pragma once

// A quad over (-1, -1)..(1, 1) in object space, counter-clockwise, with texture coordinates
// from (0, 0) at its bottom left to (1, 1) at its top right; with identity matrices it
// covers the viewport.
void drawUnitQuad();
