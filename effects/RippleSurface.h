// A flat grid of vertices in the XZ plane whose heights follow one circular wave spreading from
// the grid's centre vertex, drawn as a sphere-mapped, additively blended sheet. The amplitude
// falls off as 1 / distance, so the centre rises to a tall spike and the rings flatten outwards.
// Scenes 9 and 11 each own one and bind its texture before drawing it.
//
// update is CPU work (heights and normals for the current phase); draw needs a current context:
// it updates, draws in the current modelview space and advances the phase from the music time.
#pragma once

#include "math/Vec3.h"

#include <cstdint>
#include <vector>

class StateSnapshot;

class RippleSurface {
public:
    // columns x rows vertices dx and dz apart, vertex (j, i) starting at
    // ((j - columns / 2) dx, 0, (i - rows / 2) dz) with normal (0, 1, 0); the wave has
    // amplitude, wavelength, a starting phase of -phase0 and moves with speed. Both counts are
    // taken as at least 2.
    RippleSurface(uint32_t columns, uint32_t rows, float dx, float dz, float amplitude,
                  float wavelength, float phase0, float speed);
    RippleSurface(const RippleSurface&) = delete;
    RippleSurface& operator=(const RippleSurface&) = delete;

    // Sets every vertex's y to height(j, i) and rebuilds the normals of every vertex but those
    // of the last column and the last row (which keep theirs): vertex (j, i) gets
    // ((y(j+1, i) - y(j, i)) dz, -dx dz, (y(j, i+1) - y(j, i)) dx), made unit length, which
    // points to -Y for a flat sheet.
    void update();
    // sin(k e - phase) A / e, with e the distance entry of (|cx - j|, |cy - i|) and
    // k = 2 pi / wavelength.
    float height(uint32_t j, uint32_t i) const;
    // phase = musicTime x speed x 30 (used by the next update).
    void advance(float musicTime);

    // update; glBlendFunc(GL_SRC_ALPHA, GL_ONE) (the caller enables blending); depth test off,
    // sphere-map texture generation for S and T on; one GL_QUAD_STRIP per row pair, emitting
    // normal and position of (j, i + 1) then (j, i), all from arrays in one multi-draw, the
    // pieces of 8 quads wholly outside the view left out (the frame is the same); texture
    // generation off, depth test on again; advance(musicTime). The client array state is kept.
    void draw(float musicTime);

    uint32_t columns() const { return columns_; }
    uint32_t rows() const { return rows_; }
    uint32_t centreColumn() const { return centreColumn_; }
    uint32_t centreRow() const { return centreRow_; }
    float phase() const { return phase_; }
    const Vec3& position(uint32_t j, uint32_t i) const { return positions_[j + i * columns_]; }
    const Vec3& normal(uint32_t j, uint32_t i) const { return normals_[j + i * columns_]; }
    // The distance table entry j + i columns.
    double distance(uint32_t j, uint32_t i) const { return distances_[j + i * columns_]; }

    // Lists the phase, the positions and the normals in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    // The quad strips of the parts of the row pairs that can be seen, for glMultiDrawElements.
    void visibleStrips();
    static constexpr uint32_t kChunkQuads = 8;

    uint32_t columns_;
    uint32_t rows_;
    float dx_;
    float dz_;
    float amplitude_;
    float phase_;
    uint32_t centreColumn_;
    uint32_t centreRow_;
    float speed_;
    float waveNumber_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<double> distances_;
    std::vector<uint32_t> strips_; // every row pair's quad strip, 2 x columns indices each
    std::vector<int> stripCounts_;
    std::vector<const uint32_t*> stripStarts_;
};
