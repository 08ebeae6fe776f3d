#define GL_GLEXT_PROTOTYPES 1
#include "effects/RippleSurface.h"

#include "toolkit/StateSnapshot.h"
#include "toolkit/ViewVolume.h"

#include <GL/gl.h>
#include <GL/glext.h>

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
    // Row pair i as one quad strip: (j, i + 1) then (j, i) for every column.
    strips_.reserve(static_cast<size_t>(rows_ - 1) * columns_ * 2);
    for (uint32_t i = 0; i + 1 < rows_; ++i) {
        for (uint32_t j = 0; j < columns_; ++j) {
            strips_.push_back(j + (i + 1) * columns_);
            strips_.push_back(j + i * columns_);
        }
    }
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

void RippleSurface::visibleStrips() {
    // The sheet in pieces of a row pair by kChunkQuads quads: each row's box over a piece's
    // columns, then the piece's sphere over its two rows. A piece wholly outside the view adds
    // nothing; the seen pieces of a row pair, joined where they meet, are drawn as quad strips
    // over their columns, which are the quads of the whole strip.
    const ViewVolume view = ViewVolume::current();
    const uint32_t quads = columns_ - 1;
    const uint32_t chunks = (quads + kChunkQuads - 1) / kChunkQuads;
    std::vector<Vec3> low(static_cast<size_t>(rows_) * chunks);
    std::vector<Vec3> high(low.size());
    for (uint32_t i = 0; i < rows_; ++i) {
        for (uint32_t c = 0; c < chunks; ++c) {
            const uint32_t first = c * kChunkQuads;
            const uint32_t last = std::min(first + kChunkQuads, quads);
            Vec3 a = positions_[first + i * columns_];
            Vec3 b = a;
            for (uint32_t j = first + 1; j <= last; ++j) {
                const Vec3& p = positions_[j + i * columns_];
                a.set(std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z));
                b.set(std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z));
            }
            low[i * chunks + c] = a;
            high[i * chunks + c] = b;
        }
    }
    stripCounts_.clear();
    stripStarts_.clear();
    for (uint32_t i = 0; i + 1 < rows_; ++i) {
        uint32_t runStart = 0;
        uint32_t runEnd = 0; // quads [runStart, runEnd) seen so far, not yet added
        for (uint32_t c = 0; c <= chunks; ++c) {
            bool seen = false;
            if (c < chunks) {
                const Vec3& la = low[i * chunks + c];
                const Vec3& lb = low[(i + 1) * chunks + c];
                const Vec3& ha = high[i * chunks + c];
                const Vec3& hb = high[(i + 1) * chunks + c];
                const Vec3 a(std::min(la.x, lb.x), std::min(la.y, lb.y), std::min(la.z, lb.z));
                const Vec3 b(std::max(ha.x, hb.x), std::max(ha.y, hb.y), std::max(ha.z, hb.z));
                const Vec3 middle = (a + b) * 0.5f;
                seen = !view.outside(middle, (b - middle).length());
            }
            const uint32_t first = c * kChunkQuads;
            if (seen && runEnd == first && runEnd > runStart) {
                runEnd = std::min(first + kChunkQuads, quads);
                continue;
            }
            if (runEnd > runStart) {
                stripCounts_.push_back(static_cast<GLsizei>(2 * (runEnd - runStart + 1)));
                stripStarts_.push_back(strips_.data() + static_cast<size_t>(i) * 2 * columns_ +
                                       2 * runStart);
            }
            runStart = first;
            runEnd = seen ? std::min(first + kChunkQuads, quads) : first;
        }
    }
}

void RippleSurface::draw(float musicTime) {
    update();
    visibleStrips();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    // The strips from the arrays in one call: the renderer takes the vertices in one go
    // instead of call by call.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vec3), positions_.data());
    glNormalPointer(GL_FLOAT, sizeof(Vec3), normals_.data());
    if (!stripCounts_.empty()) {
        glMultiDrawElements(GL_QUAD_STRIP, stripCounts_.data(), GL_UNSIGNED_INT,
                            reinterpret_cast<const void* const*>(stripStarts_.data()),
                            static_cast<GLsizei>(stripCounts_.size()));
    }
    glPopClientAttrib();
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
