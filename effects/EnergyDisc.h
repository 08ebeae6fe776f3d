// A glowing round sprite whose rim wobbles: a triangle fan (centre, then the rim, the last rim
// vertex repeating the first) of radius 0.6 textured with EnergyTexture and drawn additively.
// Every frame each rim vertex is pushed in or out along its direction by a sine with a
// per-vertex random phase; the pushes accumulate, swinging the rim around its first circle.
//
// update is CPU work; draw needs a current context and leaves depth writes on and blending off.
#pragma once

#include "math/MeshVertex.h"

#include <cstdint>
#include <memory>

class StateSnapshot;

class EnergyDisc {
public:
    // rimCount rim vertices (at least 3), wobble amplitude, phase factors
    // (CrtRand() % 20) x phaseStep, phase offset; the fan a circle of radius 0.6 in the XY plane.
    EnergyDisc(uint32_t rimCount, float amplitude, float phaseStep, float phaseOffset);
    EnergyDisc(const EnergyDisc&) = delete;
    EnergyDisc& operator=(const EnergyDisc&) = delete;

    // Each rim vertex moves along its direction by 0.28 x amplitude x sin(phase x 2 pi x s +
    // s x pi + phase offset), with s the wobble time set by the update before (0 at first);
    // the closing vertex follows the first; then s = a x 0.05.
    void update(float a);
    // update(a), then the fan, depth writes off, blended with (GL_SRC_ALPHA, GL_ONE).
    void draw(float a);

    uint32_t rimCount() const { return rimCount_; }
    float wobbleTime() const { return wobbleTime_; }
    float phase(uint32_t i) const { return phases_[i]; }
    // Vertex 0 the centre, 1 .. rimCount + 1 the rim.
    const MeshVertex& vertex(uint32_t i) const { return vertices_[i]; }

    // Lists the fan's vertices and the wobble time in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    uint32_t rimCount_;
    std::unique_ptr<MeshVertex[]> vertices_;
    float amplitude_;
    float phaseOffset_;
    float wobbleTime_ = 0.0f;
    std::unique_ptr<float[]> phases_;
};
