// The lightning bolts of scene 3: twenty strips of textured quads between fixed points of the
// scene, twelve from the corners of three squares (y = 0, 38 and -38) to the centre and eight
// vertical ones on a circle of radius 10 around it. The inner points of every bolt are
// jittered afresh each frame; the quads are widened along x in eye space, so they face the
// viewer.
//
// buildEndpoints and update are CPU work: update takes the model-view matrix, moves every end
// point into eye space and lays out all quads. draw needs a current context: it binds the
// texture and draws the quads with the current transform cancelled (pushing and popping the
// model-view matrix); colour, blending, fog and depth state are the caller's.
#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

#include <cstdint>

class StateSnapshot;

// One quad of a bolt strip: its corners in drawing order and their texture coordinates
// (0, 0), (0, 1), (1, 1), (1, 0).
struct BoltQuad {
    Vector3 corners[4];
};

// DrawBolt's layout of one bolt from a to b: `segments` quads, each from the previous point
// to the next, widened by +-halfWidth along x. The inner point i (1 .. segments - 1) is
// a + i (b - a) / segments plus a jitter whose components are each (rand() / 65534 - 0.4)
// jitter, drawn x, y, z (from -0.4 jitter to 0.1 jitter, CrtRand); the last quad ends at b
// exactly. Writes `segments` quads to out (segments >= 1).
void LayOutBolt(Vector3 a, Vector3 b, int segments, float halfWidth, float jitter, BoltQuad* out);

class BoltStrips {
public:
    static constexpr int kBolts = 20;
    static constexpr int kSegments = 35;
    static constexpr float kHalfWidth = 0.8f;
    static constexpr float kJitter = 2.0f;

    // Every end point at the origin.
    BoltStrips();
    BoltStrips(const BoltStrips&) = delete;
    BoltStrips& operator=(const BoltStrips&) = delete;

    // BuildBoltEndpoints: the table of the twenty (start, end) pairs in world coordinates.
    void buildEndpoints();
    // The eye-space end points (TransformPoint by modelView) and every bolt's quads.
    void update(const Matrix4& modelView);
    // Binds texture; per bolt: pushes the model-view matrix, multiplies it by its own inverse,
    // draws the bolt's quads as one GL_QUADS block and pops.
    void draw(uint32_t texture) const;

    Vector3 start(int bolt) const { return starts_[bolt]; }
    Vector3 end(int bolt) const { return ends_[bolt]; }
    Vector3 eyeStart(int bolt) const { return eyeStarts_[bolt]; }
    Vector3 eyeEnd(int bolt) const { return eyeEnds_[bolt]; }
    const BoltQuad& quad(int bolt, int segment) const { return quads_[bolt][segment]; }

    // Lists the end points and the quads in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    Vector3 starts_[kBolts];
    Vector3 ends_[kBolts];
    Vector3 eyeStarts_[kBolts];
    Vector3 eyeEnds_[kBolts];
    BoltQuad quads_[kBolts][kSegments];
};
