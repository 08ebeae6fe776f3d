/*
 * Builds each result component by component from operands passed by value. The integer variants
 * convert n to float first. The two divide functions do not test their divisor, so zero gives
 * infinities or NaNs, whereas NormalizeVector handles zero length itself.
 */
#include "math/Vector3.h"

#include <cmath>

Vector3 MakeVector(float x, float y, float z) {
    return Vector3{x, y, z};
}

Vector3 ZeroVector(Vector3 /*v*/) {
    return Vector3{0.0f, 0.0f, 0.0f};
}

Vector3 AddVectors(Vector3 a, Vector3 b) {
    return Vector3{a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector3 SubtractVectors(Vector3 a, Vector3 b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 ScaleVector(Vector3 v, float s) {
    return Vector3{v.x * s, v.y * s, v.z * s};
}

Vector3 ScaleVectorByInt(Vector3 v, int n) {
    const float s = static_cast<float>(n);
    return Vector3{v.x * s, v.y * s, v.z * s};
}

Vector3 DivideVector(Vector3 v, float s) {
    return Vector3{v.x / s, v.y / s, v.z / s};
}

Vector3 DivideVectorByInt(Vector3 v, int n) {
    const float s = static_cast<float>(n);
    return Vector3{v.x / s, v.y / s, v.z / s};
}

Vector3 CrossProduct(Vector3 a, Vector3 b) {
    return Vector3{b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z, b.x * a.y - b.y * a.x};
}

Vector3 NormalizeVector(Vector3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // also ends in the zero vector.
    if (!(length > 0.0f)) {
        return Vector3{0.0f, 0.0f, 0.0f};
    }
    return Vector3{v.x / length, v.y / length, v.z / length};
}
