// The morphing knot tube of scene 3: a closed tube of 360 rings of 12 corners laid around the
// closed curve of two integers p and q. A morph eases the tube, over one second, from the
// shape it had when the morph began into the tube around a new curve. All arrays are
// fixed-size members; rings and corners wrap (ring 359 is followed by ring 0, corner 11 by
// corner 0).
//
// setCrossSection / morphToKnot / buildTube / stepMorph are CPU work. draw needs a current
// context; it sends normals and positions only (the caller enables sphere-map texture
// generation, lighting and the texture) and leaves every state as it was.
#pragma once

#include "math/Vector3.h"

#include <cstdint>

class StateSnapshot;

class KnotTube {
public:
    static constexpr int kRings = 360;
    static constexpr int kCorners = 12;
    static constexpr int kPoints = kRings * kCorners; // 4320
    static constexpr int kQuadIndexCount = kPoints * 4;

    // Every array zero.
    KnotTube();
    KnotTube(const KnotTube&) = delete;
    KnotTube& operator=(const KnotTube&) = delete;

    // SetKnotCrossSection: corner j = (cos(j 3.14 / 6) r, sin(j 3.14 / 6) r), j = 0 .. 11.
    void setCrossSection(float radius);
    // MorphToKnot: commits the previous morph (base = base + 100 delta, drawn = base, whether
    // or not that morph ran to its end), lays the path around the curve (p, q) and sets delta
    // to a hundredth of the way from the committed shape to the tube around the new path.
    void morphToKnot(int p, int q);
    // BuildKnotTube: the tube around the current path written straight into the drawn shape.
    void buildTube();
    // StepKnotMorph: drawn = base + sin(x pi / 2) 100 delta for the progress x (seconds since
    // the morph began, 0 <= x < 1), then every corner's normal: the unit direction from the
    // opposite corner of its ring.
    void stepMorph(float progress);
    // DrawKnotTube: kPoints quads (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j) in ring and
    // corner order, each corner as its normal and its drawn position, drawn from the arrays
    // in one call (the client array state is saved and restored around it).
    void draw() const;
    // The corner indices of the quads in drawing order, four per quad.
    const uint32_t* quadIndices() const { return quadIndices_; }

    Vector3 pathPoint(int ring) const { return path_[ring]; }
    float crossSectionX(int corner) const { return crossX_[corner]; }
    float crossSectionY(int corner) const { return crossY_[corner]; }
    Vector3 drawn(int ring, int corner) const { return drawn_[ring * kCorners + corner]; }
    Vector3 base(int ring, int corner) const { return base_[ring * kCorners + corner]; }
    Vector3 delta(int ring, int corner) const { return delta_[ring * kCorners + corner]; }
    Vector3 normal(int ring, int corner) const { return normals_[ring * kCorners + corner]; }

    // The curve point of ring i of the knot (p, q): with c = i 3.14 / 180 and
    // r = (sin(q c) + 2) 5, (cos(p c) r / 4, cos(q c) r / 4, sin(p c) r / 4).
    static Vector3 knotPoint(int p, int q, int ring);

    // Lists the path, cross-section and the drawn, base, delta and normal arrays in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    // Corner j of ring i of the tube around the current path.
    void ringCorners(int ring, Vector3* corners) const;

    Vector3 path_[kRings];
    float crossX_[kCorners];
    float crossY_[kCorners];
    Vector3 drawn_[kPoints];
    Vector3 base_[kPoints];
    Vector3 delta_[kPoints];
    Vector3 normals_[kPoints];
    uint32_t quadIndices_[kQuadIndexCount];
};
