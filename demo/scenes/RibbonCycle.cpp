/*
 * Works out the per-vertex increments once in init(), so that step() needs just one addition per
 * vertex.
 */
#include "demo/scenes/RibbonCycle.h"

#include "toolkit/StateSnapshot.h"

void RibbonCycle::init(const Vector3* s0, const Vector3* s1, const Vector3* s2) {
    for (int k = 0; k < kRibbonVertexCount; ++k) {
        current_[k] = s0[k];
        steps_[0][k] = DivideVector(SubtractVectors(s1[k], s0[k]), 100.0f);
        steps_[1][k] = DivideVector(SubtractVectors(s1[k], s2[k]), 100.0f);
        steps_[2][k] = DivideVector(SubtractVectors(s0[k], s1[k]), 100.0f);
    }
    phase_ = 0;
    stepCount_ = 0;
}

void RibbonCycle::step() {
    const Vector3* d = steps_[phase_];
    for (int k = 0; k < kRibbonVertexCount; ++k) {
        current_[k] = AddVectors(current_[k], d[k]);
    }
    // The step that raises the counter from 139 to 140 still uses the old phase; the next call
    // uses the new one.
    if (++stepCount_ == kStepsPerPhase) {
        stepCount_ = 0;
        phase_ = (phase_ + 1) % 3;
    }
}

void RibbonCycle::keepState(StateSnapshot& snapshot) {
    // The increments are left out because only init() writes them.
    snapshot.keep(current_, kRibbonVertexCount);
    snapshot.keep(phase_);
    snapshot.keep(stepCount_);
}
