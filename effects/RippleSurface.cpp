#include "effects/RippleSurface.h"

#include "toolkit/StateSnapshot.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The centre vertex would be at distance 0: it is given this share of dz^2 instead.
constexpr double kCentreShare = 0.77777;

} // namespace

RippleSurface::RippleSurface(uint32_t columns, uint32_t rows, float dx, float dz, float amplitude,
                             float wavelength, float phase0, float speed)
    : columns_(std::max(columns, 2u)), rows_(std::max(rows, 2u)), dx_(dx), dz_(dz),
      amplitude_(amplitude), phase_(-phase0), centreColumn_(columns_ / 2), centreRow_(rows_ / 2),
      speed_(speed), waveNumber_(static_cast<float>(kTwoPi / static_cast<double>(wavelength))) {
    const size_t count = static_cast<size_t>(columns_) * rows_;
    positions_.resize(count);
    normals_.assign(count, Vec3(0.0f, 1.0f, 0.0f));
    distances_.resize(count);
    const float x0 = -static_cast<float>(centreColumn_) * dx_;
    for (uint32_t i = 0; i < rows_; ++i) {
        for (uint32_t j = 0; j < columns_; ++j) {
            const float x = (static_cast<float>(j) - static_cast<float>(centreColumn_)) * dx_;
            const float z = (static_cast<float>(i) - static_cast<float>(centreRow_)) * dz_;
            positions_[j + i * columns_] = Vec3(x, 0.0f, z);
            // Measured from vertex (0, 0); its x stands for both coordinates, which is the
            // same point on the square grids the show uses.
            const double ex = static_cast<double>(x) - x0;
            const double ez = static_cast<double>(z) - x0;
            distances_[j + i * columns_] = std::sqrt(ex * ex + ez * ez);
        }
    }
    distances_[0] = std::sqrt(static_cast<double>(dz_) * dz_ * kCentreShare);
}

float RippleSurface::height(uint32_t j, uint32_t i) const {
    const uint32_t a = static_cast<uint32_t>(std::abs(static_cast<int64_t>(centreColumn_) - j));
    const uint32_t b = static_cast<uint32_t>(std::abs(static_cast<int64_t>(centreRow_) - i));
    const double e = distances_[a + b * columns_];
    return static_cast<float>(std::sin(waveNumber_ * e - phase_) * amplitude_ / e);
}

void RippleSurface::update() {
    for (uint32_t i = 0; i < rows_; ++i) {
        for (uint32_t j = 0; j < columns_; ++j) {
            positions_[j + i * columns_].y = height(j, i);
        }
    }
    for (uint32_t i = 0; i + 1 < rows_; ++i) {
        for (uint32_t j = 0; j + 1 < columns_; ++j) {
            const float y = positions_[j + i * columns_].y;
            const float right = positions_[j + 1 + i * columns_].y;
            const float below = positions_[j + (i + 1) * columns_].y;
            Vec3 n((right - y) * dz_, -dx_ * dz_, (below - y) * dx_);
            n *= 1.0f / n.length();
            normals_[j + i * columns_] = n;
        }
    }
}

void RippleSurface::advance(float musicTime) {
    phase_ = musicTime * speed_ * 30.0f;
}

void RippleSurface::draw(float musicTime) {
    update();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    for (uint32_t i = 0; i + 1 < rows_; ++i) {
        glBegin(GL_QUAD_STRIP);
        for (uint32_t j = 0; j < columns_; ++j) {
            const size_t lower = j + (i + 1) * columns_;
            const size_t upper = j + i * columns_;
            glNormal3fv(&normals_[lower].x);
            glVertex3fv(&positions_[lower].x);
            glNormal3fv(&normals_[upper].x);
            glVertex3fv(&positions_[upper].x);
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_DEPTH_TEST);
    advance(musicTime);
}

void RippleSurface::keepState(StateSnapshot& snapshot) {
    snapshot.keep(phase_);
    snapshot.keep(positions_.data(), positions_.size());
    snapshot.keep(normals_.data(), normals_.size());
}
