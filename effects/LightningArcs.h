// Scene 7's lightning: a short core bolt crackling out of a centre point (the chrome ball) in a
// random direction, tapering to nothing, and arcs struck from the centre to the path followers
// within reach (squared distance below 11), each with a spark flare where it lands. A strike
// raises the follower's charge; a follower charged 50 times is never struck again. The squared
// distance is also the arc's jitter amplitude, so farther followers get wilder arcs.
//
// update is CPU work (it shapes every bolt of the frame, raises the charges and draws the flare
// sizes from CrtRand, in the order the drawing needs them); drawCoreBolt and drawArcs need a
// current context, the shared textures and FlareQuadList. drawArcs leaves depth writes off and
// the front material's specular colour black.
#pragma once

#include "effects/LightningBolt.h"
#include "math/Mat4.h"
#include "math/Vec3.h"

#include <cstdint>
#include <vector>

class StateSnapshot;

class PathFollowers;

class LightningArcs {
public:
    static constexpr uint32_t kNodes = 100;
    static constexpr float kCoreRadius = 0.02f;
    static constexpr float kArcRadius = 0.06f;
    static constexpr uint8_t kMaxCharge = 50;
    static constexpr float kReach = 11.0f;

    // One arc of the frame: which follower of which set it struck, where, the flare's size and
    // the arc's shape (empty when the follower sat exactly on the centre).
    struct Strike {
        uint32_t set;
        uint32_t follower;
        Vec3 target;
        float flareSize;
        std::vector<Vec3> nodes;
        std::vector<Vec3> finPoints;
    };

    // The core bolt (100 nodes, fin width 0.02) and the arc bolt (100 nodes, 0.06).
    LightningArcs();

    // The core bolt's tip: centre plus ((CrtRand() & 31) - 16) x 0.016 per component; its
    // shape from the centre to the tip, tapered. False when the tip fell on the centre.
    bool updateCore(const Vec3& centre);
    // updateCore, then the strikes: sets from the last to the first, followers in order.
    void update(PathFollowers* sets, uint32_t setCount, const Vec3& centre);

    // updateCore and the core bolt drawn additively, depth writes on, unlit.
    void drawCoreBolt(const Vec3& centre);
    // Specular colour black, update, the core bolt, then for each set its arcs and flares
    // (additive, unlit), each flare turned by orientation to face the camera.
    void drawArcs(PathFollowers* sets, uint32_t setCount, const Vec3& centre,
                  const Mat4& orientation);

    const LightningBolt& coreBolt() const { return core_; }
    const LightningBolt& arcBolt() const { return arc_; }
    const Vec3& coreTip() const { return coreTip_; }
    const std::vector<Strike>& strikes() const { return strikes_; }

    // Lists both bolts and the core's tip in snapshot (the strikes are laid out afresh every
    // frame).
    void keepState(StateSnapshot& snapshot);

private:
    void emitCore(bool shaped);

    LightningBolt core_;
    LightningBolt arc_;
    Vec3 coreTip_{0.0f, 0.0f, 0.0f};
    std::vector<Strike> strikes_;
    std::size_t strikeCount_ = 0;
};
