// Small vector helpers for building the show's models. P3 is a point or direction in whatever
// space the builder works in; the writers convert to each file's own coordinates.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

struct P3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline P3 operator+(P3 a, P3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline P3 operator-(P3 a, P3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline P3 operator*(P3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float dot(P3 a, P3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline P3 cross(P3 a, P3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(P3 a) {
    return std::sqrt(dot(a, a));
}
inline P3 normalized(P3 a) {
    const float l = length(a);
    return l > 0.0f ? a * (1.0f / l) : a;
}
inline P3 lerp(P3 a, P3 b, float t) {
    return a + (b - a) * t;
}

struct Triangle {
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
};

// The face normal the show's LightWave reader computes for triangle (a, b, c): (c - a) x (b - a).
// It points to the side from which the triangle is seen clockwise.
inline P3 readerNormal(P3 a, P3 b, P3 c) {
    return cross(c - a, b - a);
}

// A point on the Catmull-Rom curve through points (tangents (P[i+1] - P[i-1]) / 2, one-sided
// at the ends) at global parameter t in 0..1, spread evenly over the segments.
inline P3 catmullRom(const std::vector<P3>& p, float t) {
    const size_t segments = p.size() - 1;
    const float b = t * static_cast<float>(segments);
    size_t i = b <= 0.0f ? 0 : static_cast<size_t>(b);
    if (i >= segments) {
        i = segments - 1;
    }
    const float u = b - static_cast<float>(i);
    auto tangent = [&](size_t k) {
        if (k == 0) {
            return (p[1] - p[0]) * 0.5f;
        }
        if (k == p.size() - 1) {
            return (p[k] - p[k - 1]) * 0.5f;
        }
        return (p[k + 1] - p[k - 1]) * 0.5f;
    };
    const float u2 = u * u;
    const float u3 = u2 * u;
    return p[i] * (2 * u3 - 3 * u2 + 1) + p[i + 1] * (3 * u2 - 2 * u3) +
           tangent(i) * (u3 - 2 * u2 + u) + tangent(i + 1) * (u3 - u2);
}

// count points along curve(s), s in 0..1, spaced evenly by arc length (measured on a fine
// sampling of the curve), first and last points included.
template <class Curve> std::vector<P3> evenlySpaced(Curve curve, size_t count) {
    constexpr size_t kFine = 4000;
    std::vector<P3> fine(kFine + 1);
    std::vector<float> along(kFine + 1, 0.0f);
    for (size_t i = 0; i <= kFine; ++i) {
        fine[i] = curve(static_cast<float>(i) / kFine);
        if (i > 0) {
            along[i] = along[i - 1] + length(fine[i] - fine[i - 1]);
        }
    }
    std::vector<P3> out;
    size_t j = 0;
    for (size_t k = 0; k < count; ++k) {
        const float want = along[kFine] * static_cast<float>(k) / static_cast<float>(count - 1);
        while (j + 1 < kFine && along[j + 1] < want) {
            ++j;
        }
        const float span = along[j + 1] - along[j];
        const float f = span > 0.0f ? (want - along[j]) / span : 0.0f;
        out.push_back(lerp(fine[j], fine[j + 1], std::fmin(1.0f, std::fmax(0.0f, f))));
    }
    return out;
}

// Volume enclosed by a closed triangle mesh, positive when the reader normals of its triangles
// point outwards (negative when they point into the enclosed space).
inline double readerVolume(const std::vector<P3>& p, const std::vector<Triangle>& tris) {
    double v = 0.0;
    for (const Triangle& t : tris) {
        v += static_cast<double>(dot(p[t.a], cross(p[t.c], p[t.b])));
    }
    return v / 6.0;
}
