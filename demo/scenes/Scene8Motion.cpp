/*
 * Turns the scene's phase into an eye position, a scroll offset and ring scales; nothing is kept
 * between calls, so equal phases give equal pictures.
 */
#include "demo/scenes/Scene8Motion.h"

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

double sinDeg(double degrees) {
    return std::sin(degrees * kDegreesToRadians);
}
double cosDeg(double degrees) {
    return std::cos(degrees * kDegreesToRadians);
}

} // namespace

Vec3 scene8Eye(float t) {
    return Vec3(static_cast<float>(1.3 * sinDeg(800.0 * t) * cosDeg(800.0 * t)),
                static_cast<float>(0.8 * sinDeg(800.0 * t) * cosDeg(900.0 * t)),
                static_cast<float>(cosDeg(1000.0 * t) + 1.8));
}

// The cap is reached 0.8 / 0.024 = 33.3 s into the scene.
float scene8Scroll(float t) {
    return t >= 0.8f ? 0.8f : t;
}

// The offsets exceed the amplitude of 1, so no scale reaches zero or mirrors a ring, which would
// upset face culling.
std::array<float, 4> scene8RingScales(float t) {
    return {static_cast<float>(sinDeg(9000.0 * t) + 2.3),
            static_cast<float>(cosDeg(13000.0 * t) + 1.4),
            static_cast<float>(cosDeg(11000.0 * t) + 2.2),
            static_cast<float>(sinDeg(17000.0 * t) + 1.8)};
}
