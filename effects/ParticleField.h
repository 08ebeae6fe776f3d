// The particle field of the function-style scenes: up to 250 particles that a scene sets up
// with one of several modes, moves with one of four placement rules and draws either as
// camera-facing sprites or as a fan of fading rays from the origin. Scenes 1, 2, 3 and 6 share
// one field (demo/scenes/SharedObjects.h); a mode writes only some of the arrays, the rest keep
// what earlier scenes left there.
//
// The placement rules take the clock they follow as an argument (music time in seconds, or
// GetTickCount milliseconds), so the CPU side runs without GL; the two draw operations need a
// current context and leave texture, blending and colour to the caller.
#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

#include <cstdint>

class ParticleField {
public:
    static constexpr int kCapacity = 250;

    // Zero positions, scalars and angle rates, identity step rotations, count 0.
    ParticleField();
    // Copyable: the particles are plain values, which the start-up warm-up keeps and puts
    // back around its frames.
    ParticleField(const ParticleField&) = default;
    ParticleField& operator=(const ParticleField&) = default;

    // Stores the count (at most kCapacity; larger counts are cut to it), then per particle:
    //   mode 2: a random position on a shell of radius (0.8 .. 0.925) x parameter and a random
    //           step rotation of 0 to 5 degrees per angle;
    //   mode 3: stores the parameter; scalar = a random phase 0 .. 32767;
    //   mode 4: stores the parameter; random angle rates 0 .. 0.87 rad/s and scalar (radius)
    //           0.8 .. 0.925;
    //   any other mode: nothing besides the count.
    // Random numbers come from CrtRand.
    void init(uint16_t mode, int16_t count, float parameter);

    // Every particle's position turned by its step rotation.
    void stepOrbits();
    // Helix of radius 1 along z from -1 to 1, spinning at 1.2 rad per second of musicTime.
    void placeOnHelix(float musicTime);
    // A ring of radius parameter turning with tick / 3000 rad; each particle climbs from y = -5
    // to 5 in 4 s of tick time with its own phase (its scalar) and jumps back.
    void placeRising(uint32_t tickMilliseconds);
    // Each particle at distance scalar from the origin, turned by its angle rates x musicTime.
    void placeOnSpheres(float musicTime);

    // One camera-facing quad of half-size halfSize per particle, at scale x position, drawn in
    // the x-y plane of the inverted model-view rotation. Leaves the matrix as it was.
    void drawSprites(float scale, float halfSize) const;
    // rayTriangleCount() triangles in one glBegin/glEnd: the origin (white, opaque,
    // texture (0.5, 0.5)) to particles i and i + 1 (transparent black, texture (0, 0) and
    // (1, 0)).
    void drawRays() const;
    // The same fan without the triangles whose outer edge (the segment from particle i to
    // particle i + 1) lies at least reach from the origin; drawRays() when reach is infinite.
    void drawRays(float reach) const;
    // The ray triangles' picture seen from their origin: a fragment at weight w of the origin
    // has colour w and reads the picture at (s, t) with t = w / 2 and s between w / 2 and
    // 1 - w / 2, so the far part of a very long ray reads only the texels around the centre.
    // The largest span d for which every fragment with w >= 1 - d, drawn with that picture
    // (GL_MODULATE, linear filtering) and the additive blend (GL_SRC_COLOR, GL_ONE), adds less
    // than half a level of an 8-bit channel (colour c adds c x c; c x c < 0.5 / 255). rgb:
    // width x height texels of 3 bytes, rows upwards as GL stores them; 0 when even the centre
    // adds a level. A point of a triangle whose outer edge lies at distance h from the origin
    // has w >= 1 - (its distance from the origin) / h, so a ray triangle whose visible part
    // lies within distance D of the origin adds nothing when h >= D / span.
    static float darkRaySpan(const uint8_t* rgb, int width, int height);
    // count - 1 for count >= 2; 1 (the pair 0, 1) for count 0 or 1.
    int rayTriangleCount() const;

    int count() const { return count_; }
    float parameter() const { return parameter_; }
    Vector3 position(int i) const { return positions_[i]; }
    float scalar(int i) const { return scalars_[i]; }
    Vector3 angleRates(int i) const { return angleRates_[i]; }
    const Matrix4& stepRotation(int i) const { return stepRotations_[i]; }

private:
    uint16_t count_ = 0;
    float parameter_ = 0.0f;
    Vector3 positions_[kCapacity];
    Matrix4 stepRotations_[kCapacity];
    float scalars_[kCapacity];
    Vector3 angleRates_[kCapacity];
};
