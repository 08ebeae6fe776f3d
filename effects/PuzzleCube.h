// The picture puzzle cube of scene 9: a cube of size S cut into N x N x N cubelets with gaps G
// between them, each outer side carrying one whole picture spread over its N x N cubelet faces.
// Whole layers turn by quarter turns about X, Y or Z, and two parallel layers trade places by
// lifting out, sliding across and dropping back in. A move changes the logical model (which
// cubelet sits in which cell) at once, when it starts; the cubelets then follow it over the
// next frames.
//
// Cubelet (x, y, z) has index x + y N + z N^2; x grows to +X, y to -Y and z to -Z, so cubelet 0
// is at the top-left-front corner. Its 24 vertices are its own (local unit-cube coordinates,
// six faces of four), and turns rotate them in place, so an orientation accumulates in them.
//
// The moves and update are CPU work (no GL). draw needs a current context with the compiled
// vertex array entry points fetched (InitializeGraphics); it draws in the current modelview
// space with the current colour, depth and blending state, and leaves the vertex, normal and
// texture-coordinate client arrays disabled and the last face texture bound.
#pragma once

#include "math/MeshVertex.h"
#include "math/Vec3.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

class StateSnapshot;

class PuzzleCube {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    static constexpr int kFaces = 6;
    static constexpr int kVerticesPerCubelet = 24;

    // The motion of one layer number, shared by the three axes (the axis locks keep two axes
    // from using it at once).
    struct LayerMotion {
        float turnSpeed = 0.0f;        // quarter turns per frame, signed; 0 when not turning
        float progress = 0.0f;         // quarter turns left for a turn; 1 -> 0 for a swap
        float moveSpeed = 0.0f;        // swap progress per frame, signed; 0 when not swapping
        Vec3 lift{0.0f, 0.0f, 0.0f};   // per-frame direction of lifting out and dropping back
        Vec3 across{0.0f, 0.0f, 0.0f}; // from this layer's place to the other layer's place
    };

    // Cubelet size c = (size - (cells - 1) gap) / cells; every cubelet at its home cell, no
    // motion, all locks 0. cells must be at least 1.
    PuzzleCube(float size, unsigned cells, float gap);
    PuzzleCube(const PuzzleCube&) = delete;
    PuzzleCube& operator=(const PuzzleCube&) = delete;

    // Starts turning layer L of the axis by quarterTurns at speed quarter turns per frame.
    // Refused (false, nothing changed) while a turn about another axis or a swap runs; turns
    // of other layers about the same axis run at the same time.
    bool turnLayer(Axis axis, unsigned layer, float speed, int quarterTurns);
    bool turnLayerX(unsigned layer, float speed, int quarterTurns);
    bool turnLayerY(unsigned layer, float speed, int quarterTurns);
    bool turnLayerZ(unsigned layer, float speed, int quarterTurns);

    // Starts layers first and second of the axis trading places, at speeds speedFirst and
    // speedSecond of progress per frame, lifting out along the axis the lift mode picks (X: 0
    // Y, 1 Z; Y: 0 X, 1 Z; Z: 0 Y, 1 X; another mode keeps the lift vectors the layers had).
    // Refused (false, nothing changed) while any move runs.
    bool swapLayers(Axis axis, unsigned first, unsigned second, float speedFirst, float speedSecond,
                    int liftMode);
    bool swapLayersX(unsigned first, unsigned second, float speedFirst, float speedSecond,
                     int liftMode);
    bool swapLayersY(unsigned first, unsigned second, float speedFirst, float speedSecond,
                     int liftMode);
    bool swapLayersZ(unsigned first, unsigned second, float speedFirst, float speedSecond,
                     int liftMode);

    // One frame: advances every motion, releases those that have finished, and turns or
    // slides the cubelets they move.
    void update();

    // Draws every cubelet (inner faces too), face k with faceTextures[k]. The faces are drawn
    // grouped by texture, one bind and one draw per texture, the cubelets' vertices taken into
    // the cube's space on the CPU; the cubelets keep their order within each face, so the
    // picture is the one drawCubeletByCubelet gives (within rounding of the transforms and of
    // depth ties on cubelet silhouettes: faces turned away from the eye are culled). The
    // enable and polygon state is kept.
    void draw(const std::array<GLuint, kFaces>& faceTextures) const;
    // Whether face k of the cubelets runs counter-clockwise seen from outside its cubelet.
    bool faceWindsOutward(int face) const;
    // The same picture drawn cubelet after cubelet, binding each face's texture as it comes
    // (six binds per cubelet).
    void drawCubeletByCubelet(const std::array<GLuint, kFaces>& faceTextures) const;
    // update, then draw.
    void updateAndDraw(const std::array<GLuint, kFaces>& faceTextures);

    unsigned cells() const { return cells_; }
    float size() const { return size_; }
    float cubeletSize() const { return cubeletSize_; }
    unsigned cubeletCount() const { return cells_ * cells_ * cells_; }

    // The cubelet now in cell (a, b, d).
    uint32_t occupant(unsigned a, unsigned b, unsigned d) const;
    // The cubelet at row, column of layer of the axis's view: X layer o is cell
    // (o, row, N - 1 - column), Y layer o is cell (column, N - 1 - o, row), Z layer o is cell
    // (column, row, o).
    uint32_t layerEntry(Axis axis, unsigned layer, unsigned row, unsigned column) const;
    // Where cubelet (x, y, z) is built.
    Vec3 homePosition(unsigned x, unsigned y, unsigned z) const;

    const Vec3& position(uint32_t cubelet) const { return positions_[cubelet]; }
    const MeshVertex* vertices(uint32_t cubelet) const {
        return &vertices_[static_cast<std::size_t>(cubelet) * kVerticesPerCubelet];
    }
    // The layer number whose motion moves the cubelet, or -1.
    int activeMotion(uint32_t cubelet) const { return active_[cubelet]; }
    const LayerMotion& motion(unsigned layer) const { return motions_[layer]; }
    int axisLock(Axis axis) const { return axisLocks_[static_cast<int>(axis)]; }
    bool animating() const { return animating_; }

    // Lists every cubelet's place, vertices and motion, the cells, the layer motions, the
    // locks and whether the cube moves in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    std::size_t cellIndex(unsigned a, unsigned b, unsigned d) const {
        return a + static_cast<std::size_t>(cells_) * (b + static_cast<std::size_t>(cells_) * d);
    }
    std::size_t viewCell(Axis axis, unsigned layer, unsigned row, unsigned column) const;
    void buildCubelet(unsigned x, unsigned y, unsigned z);
    void turnCubelet(uint32_t cubelet, double angle);
    void slideCubelet(uint32_t cubelet, const LayerMotion& m);
    void drawFinish() const;
    void pushCubeletSpace(uint32_t cubelet) const;

    float size_;
    unsigned cells_;
    float gap_;
    float cubeletSize_;

    std::vector<Vec3> positions_;
    std::vector<MeshVertex> vertices_;
    mutable std::vector<MeshVertex> faceMajor_; // draw's vertices, face after face
    std::vector<int> active_;
    std::vector<uint32_t> cellOccupants_; // cell (a, b, d) at a + b N + d N^2
    std::vector<LayerMotion> motions_;
    std::array<int8_t, 3> axisLocks_{};
    bool animating_ = false;
};
