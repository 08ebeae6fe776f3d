// The view volume of the GL's current projection and modelview matrices, as six planes in the
// space the modelview matrix maps from: whether a sphere there lies wholly outside it. What
// lies wholly outside one plane of the clip volume is clipped away whole, so it adds no
// fragment and no value to the frame: drawing it or not gives the same pixels. The test keeps
// a margin, so a sphere is called outside only when it is clearly so.
#pragma once

#include "math/Vec3.h"

class ViewVolume {
public:
    // Everything is inside.
    ViewVolume();

    // The volume of the current matrices (glGetFloatv of both).
    static ViewVolume current();
    // The volume of a projection x modelview product given column-major, as GL keeps it.
    static ViewVolume fromClipMatrix(const float clip[16]);

    // True when the sphere lies wholly beyond one of the six planes, with a margin of 1 %
    // of the radius plus a small amount in each plane's units.
    bool outside(const Vec3& centre, float radius) const;

private:
    struct Plane {
        double a;
        double b;
        double c;
        double d;
        double length; // |(a, b, c)|
    };
    Plane planes_[6];
    bool everything_ = true;
};
