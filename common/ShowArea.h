// Where the 4 : 3 show sits in a frame of any size: the largest rectangle of aspect 4 : 3
// that fits, centred, with black bars left and right (a wide frame) or above and below (a
// tall one). A 4 : 3 frame is its own show area. Positions are in pixels from the bottom-left
// corner, as glViewport takes them.
#pragma once

struct ShowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The centred 4 : 3 area of a width x height frame; the whole frame when stretched is true
// or when either side is not positive.
ShowArea CentredShowArea(int width, int height, bool stretched = false);
