/*
 * Evaluates a smooth curve through a list of points. evaluate turns the global parameter into a
 * segment and a local parameter, and segmentPoint blends the two end points with their tangents.
 * init decides whether the array is borrowed or owned, and clear deletes it only when owned_ is
 * set.
 */
#include "math/Spline.h"

Spline::Spline(uint32_t count, const Vec3* points, bool copy, bool reverse) {
    init(count, points, nullptr, copy, reverse);
}

Spline::~Spline() {
    clear();
}

void Spline::init(uint32_t count, const Vec3* points, const uint32_t* indices, bool copy,
                  bool reverse) {
    clear();
    if (!copy) {
        points_ = points;
        count_ = count;
        return;
    }
    Vec3* own = new Vec3[count];
    for (uint32_t k = 0; k < count; ++k) {
        if (indices != nullptr) {
            own[k] = points[indices[k]];
        } else if (reverse) {
            own[k] = points[count - 1 - k];
        } else {
            own[k] = points[k];
        }
    }
    points_ = own;
    count_ = count;
    owned_ = true;
}

void Spline::clear() {
    if (owned_) {
        delete[] points_;
    }
    points_ = nullptr;
    count_ = 0;
    owned_ = false;
}

Vec3 Spline::tangent(uint32_t i) const {
    const Vec3* p = points_;
    if (i == 0) {
        return (p[1] - p[0]) * 0.5f;
    }
    if (i == count_ - 1) {
        return (p[count_ - 1] - p[count_ - 2]) * 0.5f;
    }
    return (p[i + 1] - p[i - 1]) * 0.5f;
}

Vec3 Spline::segmentPoint(uint32_t i, float u) const {
    const float u2 = u * u;
    const float u3 = u2 * u;
    const Vec3& a = points_[i];
    const Vec3& b = points_[i + 1];
    // The Hermite weights of a and b sum to 1, so they fold into one factor on a - b: 0 at u = 0
    // gives a, -1 at u = 1 gives b.
    return a + (a - b) * (2.0f * u3 - 3.0f * u2) + tangent(i) * (u3 - 2.0f * u2 + u) +
           tangent(i + 1) * (u3 - u2);
}

Vec3 Spline::evaluate(float t) const {
    const uint32_t segments = count_ - 1;
    // With 5 points and t = 0.6, b is 2.4; the loop rejects d = 2.4 and 1.4 and evaluates segment
    // 2 at 0.4.
    const float b = static_cast<float>(segments) * t;
    for (uint32_t i = 0; i < segments; ++i) {
        const float d = b - static_cast<float>(i);
        if (d <= 1.0f) {
            return segmentPoint(i, d);
        }
    }
    return segmentPoint(count_ - 2, 1.0f);
}
