// The metaball blob of scene 4: four moving point sources define the field
// sum_i 1 / max(|p - B_i|^2, 1e-7), which is sampled every frame on a fixed 35 x 35 x 35 grid
// and turned into triangles by marching cubes at the threshold 5.2 (a single source alone
// reaches it at a distance of about 0.4385). The surface is drawn unlit with texture
// coordinates taken from its normals, a cheap environment-mapped look.
//
// Grid: along each axis c_k = -(a + s) + k s, k = 0 .. 34, s = 2 a / 34, so the grid runs from
// -(a + s) to a - s (not symmetric). Point index (k_z 35 + k_y) 35 + k_x. One cube record per
// cell (34^3, z slowest, x fastest) holds its eight corner indices; polygonise copies the
// positions and normals of the edges the surface crosses into the cell's own vertices while it
// works on the cell. The triangle list holds at most kMaxVertices vertices; a frame that would
// make more stops appending at the limit.
//
// build allocates everything once (about 14 MB, of which the 8.6 MB triangle list is touched
// only as far as the surfaces fill it) and creates a GLU quadric that nothing draws
// with; move, sampleField, march and polygonise are CPU work without allocation; draw needs a
// current context, binds nothing and leaves the colour white.
#pragma once

#include "math/Vector3.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>

struct GLUquadric;

class Metaballs {
public:
    static constexpr int kGridSide = 35;
    static constexpr int kGridPoints = kGridSide * kGridSide * kGridSide; // 42875
    static constexpr int kCubeSide = kGridSide - 1;
    static constexpr int kCubeCount = kCubeSide * kCubeSide * kCubeSide; // 39304
    static constexpr int kSourceCount = 4;
    static constexpr int kMaxVertices = 360000;
    static constexpr float kThreshold = 5.2f;

    // One grid cell: corners in the numbering of MarchingCubesTables.h. The vertices on a
    // cell's crossed edges live only while polygonise works on that cell, so the records stay
    // at 16 bytes each (0.6 MB) instead of carrying 288 bytes of edge copies (11.3 MB more).
    struct CubeRecord {
        uint16_t corners[8];
    };
    static_assert(sizeof(CubeRecord) == 16, "eight 16-bit corner indices");

    // Empty: nothing allocated until build.
    Metaballs();
    ~Metaballs();
    Metaballs(const Metaballs&) = delete;
    Metaballs& operator=(const Metaballs&) = delete;

    // BuildMetaballGrid: creates the quadric, allocates and fills the grid positions and the
    // cube records for the half-extent a. Calling it again rebuilds the grid in place.
    void build(float a);
    bool built() const { return positions_ != nullptr; }

    // MoveMetaballs: the four sources at GetTickCount time tick (milliseconds).
    void move(uint32_t tickMilliseconds);
    // Places source i (0 .. 3) directly.
    void setSource(int i, Vector3 position) { sources_[i] = position; }
    Vector3 source(int i) const { return sources_[i]; }

    // FieldValue: the field of the current sources at p.
    float fieldValue(Vector3 p) const;

    // PolygoniseMetaballs: sampleField, then march.
    void polygonise();
    // The field of the current sources at every grid point.
    void sampleField();
    // Marching cubes over the current grid values into the triangle list (vertex count 0
    // first). Edge vertices and normals are computed once per crossed grid edge and copied
    // into the records of the cubes that share it, so the surface is closed with bit-identical
    // shared vertices. Stops appending at kMaxVertices (always whole triangles).
    void march();

    // DrawMetaballs: glBegin(primitive), colour (1, 1, 1), then per vertex the texture
    // coordinate (n.x 0.5 + 0.5, n.y 0.5 + 0.5) of its normal n and its position; glEnd.
    void draw(GLenum primitive) const;

    // Grid values can be set directly (after sampleField or instead of it) before march.
    float value(int point) const { return values_[point]; }
    void setValue(int point, float v) { values_[point] = v; }
    Vector3 gridPosition(int point) const { return positions_[point]; }
    const CubeRecord& cube(int index) const { return cubes_[index]; }
    // The cube index of a record for the current values (bit k: corner k below kThreshold).
    int cubeIndex(int cube) const;

    int vertexCount() const { return vertexCount_; }
    Vector3 vertexPosition(int i) const { return vertexPositions_[i]; }
    Vector3 vertexNormal(int i) const { return vertexNormals_[i]; }
    const GLUquadric* quadric() const { return quadric_; }

private:
    // The surface vertex on one grid edge, and the march in which it was last computed.
    struct CrossedEdge {
        Vector3 position;
        Vector3 normal;
        uint32_t frame;
    };

    // Position and normal of the surface on the grid edge from point p1 to p2 (p2 > p1).
    void edgeVertex(int p1, int p2, Vector3& position, Vector3& normal) const;
    // The below-threshold flag of every point and their squares of four.
    void classify();
    // The vertex of grid edge slot (point x 3 + axis), computed once per march.
    const CrossedEdge& crossedEdge(int slot);

    GLUquadric* quadric_ = nullptr;
    Vector3 sources_[kSourceCount] = {};
    float axis_[kGridSide] = {};
    std::unique_ptr<Vector3[]> positions_;
    std::unique_ptr<float[]> values_;
    std::unique_ptr<uint8_t[]> below_;
    std::unique_ptr<CubeRecord[]> cubes_;
    std::unique_ptr<uint8_t[]> squares_;
    // Per grid point and axis (x, y, z): the surface vertex on the edge to the next point.
    std::unique_ptr<CrossedEdge[]> crossed_;
    uint32_t frame_ = 0;
    int vertexCount_ = 0;
    std::unique_ptr<Vector3[]> vertexPositions_;
    std::unique_ptr<Vector3[]> vertexNormals_;
};
