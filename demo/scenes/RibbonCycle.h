// The morphing ribbon of scene 4: a current shape C of 600 positions that walks an endless
// cycle of three phases of 140 steps each, adding one hundredth of a shape difference per step:
// phase 0 (S1 - S0) / 100, phase 1 (S1 - S2) / 100, phase 2 (S0 - S1) / 100. The three steps do
// not sum to zero, so every full cycle of 420 steps moves C by 1.4 (S1 - S2): the shape keeps
// drifting from cycle to cycle. CPU work only.
#pragma once

#include "demo/scenes/Scene4Tables.h"
#include "math/Vector3.h"

class StateSnapshot;

class RibbonCycle {
public:
    static constexpr int kStepsPerPhase = 140;

    RibbonCycle() = default;
    RibbonCycle(const RibbonCycle&) = delete;
    RibbonCycle& operator=(const RibbonCycle&) = delete;

    // InitRibbons: C = s0, the three phase steps; phase and step counter 0.
    void init(const Vector3* s0, const Vector3* s1, const Vector3* s2);
    // StepRibbons: adds the current phase's step to C; after kStepsPerPhase steps the next
    // phase (0, 1, 2, 0, ...) begins.
    void step();

    const Vector3* current() const { return current_; }
    int phase() const { return phase_; }
    int stepCount() const { return stepCount_; }

    // Lists the current shape, phase and step counter in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    Vector3 current_[kRibbonVertexCount] = {};
    Vector3 steps_[3][kRibbonVertexCount] = {};
    int phase_ = 0;
    int stepCount_ = 0;
};
