/*
 * Shapes one core bolt and a set of arcs on the CPU, then draws them as additive light. A single
 * arc_ bolt is reshaped for each strike and its points are copied into strikes_, which update
 * fills from the last set to the first. drawArcs walks that list with one running index, so both
 * loops must visit the sets in the same order.
 */
#include "effects/LightningArcs.h"

#include "toolkit/StateSnapshot.h"

#include "common/SystemServices.h"
#include "toolkit/GraphicsSetup.h"
#include "effects/PathFollowers.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr float kCoreScatter = 0.016f;
constexpr float kFlareStep = 1.1f;

float scatter() {
    // The masked value less 16 runs from -16 to 15, giving offsets from -0.256 to 0.24.
    return static_cast<float>((CrtRand() & 31) - 16) * kCoreScatter;
}

} // namespace

LightningArcs::LightningArcs() : core_(kNodes, kCoreRadius), arc_(kNodes, kArcRadius) {}

bool LightningArcs::updateCore(const Vec3& centre) {
    // Separate statements fix the order of the three random draws; as constructor arguments their
    // order would be unspecified.
    const float x = scatter();
    const float y = scatter();
    const float z = scatter();
    coreTip_ = centre + Vec3(x, y, z);
    const float length = (coreTip_ - centre).length();
    return core_.shape(coreTip_, centre, length, true);
}

void LightningArcs::update(PathFollowers* sets, uint32_t setCount, const Vec3& centre) {
    strikeCount_ = 0;
    updateCore(centre);
    for (uint32_t s = setCount; s-- > 0;) {
        PathFollowers& followers = sets[s];
        const Vec3* positions = followers.positions();
        uint8_t* charge = followers.charge();
        for (uint32_t i = 0; i < followers.count(); ++i) {
            const Vec3 p = positions[i];
            const Vec3 d = p - centre;
            const float q = dot(d, d);
            // An offset of (3, 1, 0) has q = 10 and is struck, while (3, 1, 1) gives 11 and is
            // not. The negated test also skips a q that is not a number.
            if (charge[i] >= kMaxCharge || !(q < kReach)) {
                continue;
            }
            // Entries from the last frame are reused along with their vectors' storage;
            // strikeCount_ tells how many are current until the final resize drops the rest.
            if (strikeCount_ == strikes_.size()) {
                strikes_.emplace_back();
            }
            Strike& strike = strikes_[strikeCount_++];
            strike.set = s;
            strike.follower = i;
            strike.target = p;
            strike.nodes.clear();
            strike.finPoints.clear();
            // A failed shape leaves both lists empty, yet the strike still charges the follower
            // and gets a flare.
            if (arc_.shape(p, centre, q, false)) {
                strike.nodes.assign(arc_.nodes(), arc_.nodes() + kNodes);
                strike.finPoints.assign(arc_.finPoints(), arc_.finPoints() + 3 * kNodes);
            }
            charge[i] = static_cast<uint8_t>(charge[i] + 1);
            // The size is 0, 1.1, 2.2 or 3.3; at 0 the flare shrinks to nothing.
            strike.flareSize = static_cast<float>(CrtRand() & 3) * kFlareStep;
        }
    }
    strikes_.resize(strikeCount_);
}

void LightningArcs::emitCore(bool shaped) {
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_TRUE);
    glDisable(GL_LIGHTING);
    if (shaped) {
        core_.emit();
    }
    // GL_ENABLE_BIT covers the blend and lighting switches but not the depth mask, so the mask is
    // set by hand and remains off afterwards.
    glDepthMask(GL_FALSE);
    glPopAttrib();
}

void LightningArcs::drawCoreBolt(const Vec3& centre) {
    emitCore(updateCore(centre));
}

void LightningArcs::drawArcs(PathFollowers* sets, uint32_t setCount, const Vec3& centre,
                             const Mat4& orientation) {
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    update(sets, setCount, centre);
    const Vec3 tip = coreTip_ - centre;
    // update drops updateCore's result, so whether the core has any length is worked out again
    // from its tip.
    emitCore(tip.x != 0.0f || tip.y != 0.0f || tip.z != 0.0f);

    std::size_t next = 0;
    for (uint32_t s = setCount; s-- > 0;) {
        glPushAttrib(GL_ENABLE_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDisable(GL_LIGHTING);
        for (; next < strikes_.size() && strikes_[next].set == s; ++next) {
            const Strike& strike = strikes_[next];
            if (!strike.nodes.empty()) {
                LightningBolt::emitStrips(strike.nodes.data(), strike.finPoints.data(), kNodes);
            }
            const float m = strike.flareSize;
            glPushMatrix();
            glTranslatef(strike.target.x, strike.target.y, strike.target.z);
            // The scale is applied to the quad first, then the turn, then the move to the target.
            orientation.apply();
            glScalef(m, m, m);
            glCallList(FlareQuadList);
            glPopMatrix();
        }
        glPopAttrib();
    }
}

void LightningArcs::keepState(StateSnapshot& snapshot) {
    core_.keepState(snapshot);
    arc_.keepState(snapshot);
    snapshot.keep(coreTip_);
}
