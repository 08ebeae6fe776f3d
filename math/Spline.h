// A Catmull-Rom spline through a list of Vec3 points: n points give n - 1 cubic Hermite
// segments with tangents (P[i+1] - P[i-1]) / 2 (one-sided at the ends). The spline either
// refers to its caller's points or owns a copy. It needs at least two points to evaluate.
#pragma once

#include <cstdint>

#include "math/Vec3.h"

class Spline {
public:
    // The cleared state: no points, count 0, not owning.
    Spline() = default;
    // init(count, points, nullptr, copy, reverse).
    Spline(uint32_t count, const Vec3* points, bool copy, bool reverse);
    ~Spline();
    Spline(const Spline&) = delete;
    Spline& operator=(const Spline&) = delete;

    // Takes count points. Without copy the spline refers to points directly; with copy it owns
    // an array filled from points[indices[k]] when indices are given, else in reverse order
    // when reverse is set, else in order. Releases any array owned before.
    void init(uint32_t count, const Vec3* points, const uint32_t* indices, bool copy, bool reverse);
    // Back to the cleared state (an owned array is released).
    void clear();

    // The point at global parameter t: 0 the first point, 1 the last; above 1 the last point,
    // below 0 an extrapolation along the first segment.
    Vec3 evaluate(float t) const;
    // The point on segment i (from point i to point i + 1) at local parameter u.
    Vec3 segmentPoint(uint32_t i, float u) const;
    Vec3 tangent(uint32_t i) const;

    uint32_t count() const { return count_; }
    const Vec3* points() const { return points_; }
    bool ownsPoints() const { return owned_; }

private:
    const Vec3* points_ = nullptr;
    uint32_t count_ = 0;
    bool owned_ = false;
};
