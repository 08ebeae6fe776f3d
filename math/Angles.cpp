/*
 * Wraps the standard maths functions for float callers, adding degree-based waves with an
 * amplitude and an offset.
 */
#include "math/Angles.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

float waveSin(float deg, float amplitude, float offset) {
    // The double constant keeps the whole sum in double, rounded to float once; (90, 2, 1) gives
    // 3.
    return static_cast<float>(std::sin(deg * kRadiansPerDegree) * amplitude + offset);
}

float waveCos(float deg, float amplitude, float offset) {
    return static_cast<float>(std::cos(deg * kRadiansPerDegree) * amplitude + offset);
}

float sine(float radians) {
    return std::sin(radians);
}

float cosine(float radians) {
    return std::cos(radians);
}

float tangent(float radians) {
    return std::tan(radians);
}

float arcTangent2(float y, float x) {
    return std::atan2(y, x);
}

float absolute(float value) {
    return std::fabs(value);
}
