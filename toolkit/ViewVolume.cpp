#include "toolkit/ViewVolume.h"

#include <GL/gl.h>

#include <cmath>

ViewVolume::ViewVolume() : planes_{} {}

ViewVolume ViewVolume::current() {
    GLfloat projection[16];
    GLfloat modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    float clip[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += static_cast<double>(projection[4 * k + r]) * modelview[4 * c + k];
            }
            clip[4 * c + r] = static_cast<float>(sum);
        }
    }
    return fromClipMatrix(clip);
}

ViewVolume ViewVolume::fromClipMatrix(const float clip[16]) {
    ViewVolume volume;
    // Row r of the matrix: (clip[r], clip[4 + r], clip[8 + r], clip[12 + r]). A point is inside
    // where -w <= x, y, z <= w, that is where (row 3 +- row r) . (p, 1) >= 0.
    auto row = [clip](int r, int c) { return static_cast<double>(clip[4 * c + r]); };
    int next = 0;
    for (int r = 0; r < 3; ++r) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Plane& plane = volume.planes_[next++];
            plane.a = row(3, 0) + sign * row(r, 0);
            plane.b = row(3, 1) + sign * row(r, 1);
            plane.c = row(3, 2) + sign * row(r, 2);
            plane.d = row(3, 3) + sign * row(r, 3);
            plane.length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
        }
    }
    volume.everything_ = false;
    return volume;
}

bool ViewVolume::outside(const Vec3& centre, float radius) const {
    if (everything_) {
        return false;
    }
    const double reach = static_cast<double>(radius) * 1.01 + 1e-3;
    for (const Plane& plane : planes_) {
        const double distance =
            plane.a * centre.x + plane.b * centre.y + plane.c * centre.z + plane.d;
        // The plane's values grow with |(a, b, c)|: the distance in object units is
        // distance / length.
        if (distance < -reach * plane.length - 1e-6 * std::fabs(plane.d)) {
            return true;
        }
    }
    return false;
}
