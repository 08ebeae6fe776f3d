/*
 * Builds a textured triangle fan and draws it additively while its rim swings. update moves the
 * rim in place, so the shape depends on every call before it. draw calls update itself; calling
 * both in one frame moves the rim twice.
 */
#include "effects/EnergyDisc.h"

#include "toolkit/StateSnapshot.h"

#include "common/SystemServices.h"
#include "toolkit/SharedTextures.h"
#include "math/Angles.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr float kRadius = 0.6f;
constexpr float kPush = 0.28f;
constexpr double kPi = 3.14159265358979323846;

} // namespace

// rimCount_ is initialised first, so both arrays get the clamped count: a request for 2 gives 3
// rim points and 5 vertices.
EnergyDisc::EnergyDisc(uint32_t rimCount, float amplitude, float phaseStep, float phaseOffset)
    : rimCount_(rimCount < 3 ? 3 : rimCount), vertices_(new MeshVertex[rimCount_ + 2]),
      amplitude_(amplitude), phaseOffset_(phaseOffset), phases_(new float[rimCount_]) {
    for (uint32_t i = 0; i < rimCount_; ++i) {
        phases_[i] = static_cast<float>(CrtRand() % 20) * phaseStep;
    }
    MeshVertex& centre = vertices_[0];
    centre.position.setAll(0.0f);
    centre.normal.setAll(0.0f);
    centre.texCoord.set(0.5f, 0.5f);
    const float step = 360.0f / static_cast<float>(rimCount_);
    // Runs one past the count to close the circle: 4 points give 0, 90, 180, 270 and 360 degrees.
    for (uint32_t i = 0; i <= rimCount_; ++i) {
        const float g = static_cast<float>(i) * step;
        MeshVertex& v = vertices_[i + 1];
        v.position.set(waveSin(g, kRadius, 0.0f), waveCos(g, kRadius, 0.0f), 0.0f);
        v.normal.setAll(0.0f);
        v.texCoord.set(waveSin(g, 0.5f, 0.5f), waveCos(g, 0.5f, 0.5f));
    }
}

void EnergyDisc::update(float a) {
    const double s = wobbleTime_;
    for (uint32_t i = 1; i <= rimCount_; ++i) {
        Vec3& p = vertices_[i].position;
        const Vec3 dir = normalized(Vec3(p.x, p.y, 0.0f));
        const float w = static_cast<float>(
            std::sin(phases_[i - 1] * 2.0 * kPi * s + s * kPi + phaseOffset_) * amplitude_);
        p += dir * (w * kPush);
    }
    // Copied, since phases_ has no entry for this vertex and a gap would open in the rim.
    vertices_[rimCount_ + 1].position = vertices_[1].position;
    wobbleTime_ = a * 0.05f;
}

void EnergyDisc::draw(float a) {
    update(a);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, EnergyTexture.name);
    // The stride of 32 bytes is 2 + 3 + 3 floats, so MeshVertex must keep texture coordinate,
    // normal, position in that order.
    glInterleavedArrays(GL_T2F_N3F_V3F, 32, vertices_.get());
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(rimCount_ + 2));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void EnergyDisc::keepState(StateSnapshot& snapshot) {
    snapshot.keep(vertices_.get(), static_cast<std::size_t>(rimCount_) + 2);
    snapshot.keep(wobbleTime_);
}
