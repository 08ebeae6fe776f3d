// The tentacle star of scene 2: six tapered octagonal tubes growing out of the origin along
// the six axis directions. Every ring of every tube is turned about the origin by a rotation
// that depends on the ring's index and the music time, so the arms wind into spirals. The arm
// length follows armLengthDivisor (rings 1 / (2 D) apart); all arrays are fixed-size members.
//
// build / buildRings / bend / transform are CPU work; draw needs a current context and leaves
// blending, colour and lighting to the caller.
#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

#include <GL/gl.h>

#include <cstdint>

class TentacleStar {
public:
    static constexpr int kArms = 6;
    static constexpr int kRings = 80;
    static constexpr int kSides = 8;
    static constexpr int kCorners = kArms * kRings * kSides;              // 3840
    static constexpr int kIndexCount = kArms * (kRings - 1) * kSides * 6; // 22752

    TentacleStar();
    TentacleStar(const TentacleStar&) = delete;
    TentacleStar& operator=(const TentacleStar&) = delete;

    // BuildTentacleStar: the six directions, the rings, the indices and texture coordinates.
    void build();
    // BuildTentacleRings: recomputes every base ring from armLengthDivisor.
    void buildRings();
    // BendTentacles: bend matrix m = RotationMatrix(x, x, 0) with x = bendAngle(m, musicTime).
    void bend(float musicTime);
    // TransformTentacles: the base corners through their ring's bend matrix.
    void transform();
    // DrawTentacles: binds texture and draws every triangle from the client arrays.
    void draw(GLuint texture) const;

    // (25 t - m) / 15 radians.
    static float bendAngle(int ring, float musicTime);

    float armLengthDivisor = 30.0f;

    Vector3 direction(int arm) const { return directions_[arm]; }
    Vector3 baseCorner(int arm, int ring, int corner) const {
        return baseCorners_[arm * kRings * kSides + ring * kSides + corner];
    }
    // The centre of a base ring (the mean of its corners is the same point).
    Vector3 ringCentre(int arm, int ring) const;
    Vector3 drawnCorner(int index) const { return drawnCorners_[index]; }
    const Matrix4& bendMatrix(int ring) const { return bendMatrices_[ring]; }
    const uint32_t* indices() const { return indices_; }
    const float* textureCoordinates() const { return textureCoordinates_; }

private:
    Vector3 directions_[kArms];
    Vector3 baseCorners_[kCorners];
    Matrix4 bendMatrices_[kRings];
    Vector3 drawnCorners_[kCorners];
    float textureCoordinates_[kCorners * 2];
    uint32_t indices_[kIndexCount];
};
