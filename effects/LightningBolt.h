// A jagged electric discharge between two points: a chain of nodes along the straight line,
// each inner node offset by a random walk that persists from one draw to the next (neighbours
// differ by at most amplitude x 0.00625 per component, every offset within +-0.5), drawn as
// three textured fins 120 degrees apart around the chain, optionally tapering to nothing at
// the end.
//
// shape is CPU work (it draws from CrtRand); emit and draw need a current context, bind
// SparkTexture and leave blending and other state to the caller.
#pragma once

#include "math/Vec3.h"

#include <cstdint>
#include <memory>

class StateSnapshot;

class LightningBolt {
public:
    // nodeCount nodes (at least 2) and fin width radius; every offset (0, 0, 0).
    LightningBolt(uint32_t nodeCount, float radius);
    LightningBolt(const LightningBolt&) = delete;
    LightningBolt& operator=(const LightningBolt&) = delete;

    // The nodes from start to end with the wandered offsets, and the fins' outer points.
    // False, changing nothing, when end and start coincide (no direction to build fins on).
    bool shape(const Vec3& end, const Vec3& start, float amplitude, bool taper);
    // The fins of the last shape (emitStrips).
    void emit() const;
    // shape, then emit when the bolt has a length.
    void draw(const Vec3& end, const Vec3& start, float amplitude, bool taper);

    // Binds SparkTexture and draws three fin quads per segment from the given nodes and fin
    // points (3 per node), inside a pushed modelview matrix: each quad the two triangles of the
    // strip fin, node, next fin, next node, all of them in one GL_TRIANGLES primitive.
    static void emitStrips(const Vec3* nodes, const Vec3* finPoints, uint32_t nodeCount);

    uint32_t nodeCount() const { return nodeCount_; }
    float radius() const { return radius_; }
    const Vec3& offset(uint32_t i) const { return offsets_[i]; }
    const Vec3& node(uint32_t i) const { return nodes_[i]; }
    const Vec3& finPoint(uint32_t i) const { return finPoints_[i]; }
    const Vec3* nodes() const { return nodes_.get(); }
    const Vec3* finPoints() const { return finPoints_.get(); }

    // Lists the wandered offsets, the nodes and the fin points in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    std::unique_ptr<Vec3[]> offsets_;
    std::unique_ptr<Vec3[]> finPoints_;
    std::unique_ptr<Vec3[]> nodes_;
    float radius_;
    Vec3 finVectors_[3];
    uint32_t nodeCount_;
    float taperStep_;
};
