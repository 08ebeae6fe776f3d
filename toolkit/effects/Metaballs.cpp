/*
 * Turns the summed field of a few moving point sources into a triangle mesh by marching cubes and
 * draws it with immediate-mode OpenGL. build() must come first, since it allocates the arrays and
 * lays out the grid. Per frame, move() places the sources, polygonise() samples the field and
 * extracts the surface, and draw() sends the stored vertices. Within polygonise(), each crossed
 * grid edge gets its vertex once in shared arrays, and the cubes then copy from these, so
 * neighbouring cubes meet in identical points.
 */
#include "toolkit/effects/Metaballs.h"

#include "toolkit/effects/MarchingCubesTables.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

// Grid point (x, y, z) has the number x + kStrideY * y + kStrideZ * z, so adding a stride moves
// one step along that axis.
constexpr int kStrideY = Metaballs::kGridSide;
constexpr int kStrideZ = Metaballs::kGridSide * Metaballs::kGridSide;
// Floor for squared distances, so a point lying on a source contributes at most about 10 million
// instead of dividing by zero.
constexpr float kMinimumSquaredDistance = 0.0000001f;
constexpr float kTieTolerance = 0.00001f;

// Offsets of the eight corners from the cube's lowest grid point.
constexpr int kCornerOffsets[8] = {1 + kStrideZ,
                                   1 + kStrideY + kStrideZ,
                                   kStrideY + kStrideZ,
                                   kStrideZ,
                                   1,
                                   1 + kStrideY,
                                   kStrideY,
                                   0};

// Edge e as a grid edge: the offset of its lower grid point from the cube's lowest point and
// the axis (0 x, 1 y, 2 z) it runs along from there.
struct GridEdge {
    int lowerOffset;
    int axis;
};

// The distance between the two corner numbers tells the axis. Corners 0 and 1 have offsets 1 +
// kStrideZ and 1 + kStrideY + kStrideZ: they differ by kStrideY, which gives lower offset 1 +
// kStrideZ and axis 1. Taking the lower end matters because findCrossedEdges() files each vertex
// under that point.
constexpr GridEdge EdgeOnGrid(int e) {
    const int a = kCornerOffsets[kCubeEdgeCorners[e][0]];
    const int b = kCornerOffsets[kCubeEdgeCorners[e][1]];
    const int lower = a < b ? a : b;
    const int step = a < b ? b - a : a - b;
    return {lower, step == 1 ? 0 : (step == kStrideY ? 1 : 2)};
}

// Wraps the array because a constexpr function cannot return a bare one.
struct GridEdgeTable {
    GridEdge edges[12];
};

constexpr GridEdgeTable MakeGridEdgeTable() {
    GridEdgeTable table{};
    for (int e = 0; e < 12; ++e) {
        table.edges[e] = EdgeOnGrid(e);
    }
    return table;
}

constexpr GridEdgeTable kGridEdges = MakeGridEdgeTable();

float SquaredLength(Vector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

} // namespace

Metaballs::Metaballs() = default;

// The quadric is a GLU object that no smart pointer frees; it stays null if build() never ran.
Metaballs::~Metaballs() {
    if (quadric_ != nullptr) {
        gluDeleteQuadric(quadric_);
    }
}

// May be called again with another size: the quadric and arrays are kept, the coordinates are
// rewritten and the old mesh is dropped.
void Metaballs::build(float a) {
    if (quadric_ == nullptr) {
        quadric_ = gluNewQuadric();
        gluQuadricNormals(quadric_, GLU_SMOOTH);
        gluQuadricTexture(quadric_, GL_TRUE);
    }
    if (!built()) {
        positions_.reset(new Vector3[kGridPoints]);
        values_.reset(new float[kGridPoints]());
        below_.reset(new uint8_t[kGridPoints]());
        cubes_.reset(new CubeRecord[kCubeCount]());
        crossPositions_.reset(new Vector3[kGridPoints * 3]());
        crossNormals_.reset(new Vector3[kGridPoints * 3]());
        vertexPositions_.reset(new Vector3[kMaxVertices]());
        vertexNormals_.reset(new Vector3[kMaxVertices]());
    }
    const float s = 2.0f * a / static_cast<float>(kCubeSide);
    for (int k = 0; k < kGridSide; ++k) {
        // Coordinates start one step outside -a: with s = 1 and a = 10, axis_[0] is -11 and
        // axis_[1] is -10.
        axis_[k] = -(a + s) + static_cast<float>(k) * s;
    }
    for (int z = 0; z < kGridSide; ++z) {
        for (int y = 0; y < kGridSide; ++y) {
            for (int x = 0; x < kGridSide; ++x) {
                positions_[(z * kGridSide + y) * kGridSide + x] =
                    MakeVector(axis_[x], axis_[y], axis_[z]);
            }
        }
    }
    int index = 0;
    for (int z = 0; z < kCubeSide; ++z) {
        for (int y = 0; y < kCubeSide; ++y) {
            for (int x = 0; x < kCubeSide; ++x, ++index) {
                const int b = x + kStrideY * y + kStrideZ * z;
                for (int k = 0; k < 8; ++k) {
                    // Point numbers must fit 16 bits, which allows a kGridSide of 40 (64000
                    // points) but not 41 (68921).
                    cubes_[index].corners[k] = static_cast<uint16_t>(b + kCornerOffsets[k]);
                }
            }
        }
    }
    vertexCount_ = 0;
}

// Positions depend on the given time alone, not on the previous call, so frames may be skipped or
// repeated. Every coordinate is a sine, a cosine or zero and so stays within -1 to 1.
void Metaballs::move(uint32_t tickMilliseconds) {
    const double t = static_cast<double>(tickMilliseconds);
    const auto f = [](double v) { return static_cast<float>(v); };
    sources_[0] = MakeVector(f(std::cos(0.3 * t / 680.0)), f(std::cos(t / 700.0)), 0.0f);
    sources_[1] = MakeVector(0.0f, f(std::cos(t / 600.0)), f(std::sin(1.7 * t / 780.0 + 1.0)));
    sources_[2] =
        MakeVector(f(std::cos(t / 680.0)), f(std::sin(0.5 * t / 680.0)), f(std::sin(t / 680.0)));
    sources_[3] = MakeVector(f(std::cos(2.0 * t / 780.0 + 1.0)), f(std::cos(t / 780.0)),
                             f(std::sin(2.0 * t / 780.0 + 1.0)));
}

// Sum of the inverse squared distances to the sources, so the value rises towards them and the
// surface encloses the region at or above kThreshold.
float Metaballs::fieldValue(Vector3 p) const {
    float sum = 0.0f;
    for (const Vector3& b : sources_) {
        sum += 1.0f / std::max(SquaredLength(SubtractVectors(p, b)), kMinimumSquaredDistance);
    }
    return sum;
}

void Metaballs::polygonise() {
    sampleField();
    march();
}

void Metaballs::sampleField() {
    // The squared distance splits into per-axis squares, added in the order fieldValue adds
    // them, so every value is the one fieldValue gives for the grid point.
    float squares[3][kSourceCount][kGridSide];
    for (int i = 0; i < kSourceCount; ++i) {
        for (int k = 0; k < kGridSide; ++k) {
            const float dx = axis_[k] - sources_[i].x;
            const float dy = axis_[k] - sources_[i].y;
            const float dz = axis_[k] - sources_[i].z;
            squares[0][i][k] = dx * dx;
            squares[1][i][k] = dy * dy;
            squares[2][i][k] = dz * dz;
        }
    }
    float* value = values_.get();
    for (int z = 0; z < kGridSide; ++z) {
        for (int y = 0; y < kGridSide; ++y) {
            float sy[kSourceCount];
            float sz[kSourceCount];
            for (int i = 0; i < kSourceCount; ++i) {
                sy[i] = squares[1][i][y];
                sz[i] = squares[2][i][z];
            }
            for (int x = 0; x < kGridSide; ++x) {
                float sum = 0.0f;
                for (int i = 0; i < kSourceCount; ++i) {
                    // Keep the order x, y, z: float addition rounds differently in another order,
                    // and the values would stop matching SquaredLength().
                    const float d = squares[0][i][x] + sy[i] + sz[i];
                    sum += 1.0f / std::max(d, kMinimumSquaredDistance);
                }
                value[x] = sum;
            }
            value += kGridSide;
        }
    }
}

// Bit k is set when corner k lies below the threshold, so corners 0 and 3 alone give 1 + 8 = 9. It
// reads values_ directly and needs only sampleField() to have run, whereas march() builds the same
// number from below_.
int Metaballs::cubeIndex(int cube) const {
    const uint16_t* corners = cubes_[cube].corners;
    int index = 0;
    for (int k = 0; k < 8; ++k) {
        index |= (values_[corners[k]] < kThreshold ? 1 : 0) << k;
    }
    return index;
}

// Places the vertex where the field, taken as linear between the two points, reaches the
// threshold. The normal sums the offsets from the sources, each divided by its squared distance,
// so it points away from them and the nearest counts most.
void Metaballs::edgeVertex(int p1, int p2, Vector3& position, Vector3& normal) const {
    const float f1 = values_[p1];
    const float f2 = values_[p2];
    const Vector3 a = positions_[p1];
    const Vector3 b = positions_[p2];
    // An end that practically sits on the threshold is used as it is. The third test catches
    // nearly equal ends, which would make the division below blow up.
    if (std::fabs(kThreshold - f1) < kTieTolerance) {
        position = a;
    } else if (std::fabs(kThreshold - f2) < kTieTolerance) {
        position = b;
    } else if (std::fabs(f1 - f2) < kTieTolerance) {
        position = a;
    } else {
        // With f1 one below the threshold and f2 three above it, mu is 1 / 4, a quarter of the way
        // from a to b.
        const float mu = (kThreshold - f1) / (f2 - f1);
        position = AddVectors(a, ScaleVector(SubtractVectors(b, a), mu));
    }
    Vector3 sum = MakeVector(0.0f, 0.0f, 0.0f);
    for (const Vector3& source : sources_) {
        const Vector3 d = SubtractVectors(position, source);
        sum = AddVectors(sum, DivideVector(d, std::max(SquaredLength(d), kMinimumSquaredDistance)));
    }
    normal = NormalizeVector(sum);
}

// Classifies every grid point, then computes one vertex per crossed edge, stored at lower point *
// 3 + axis. Slots of uncrossed edges keep whatever an earlier frame left there.
void Metaballs::findCrossedEdges() {
    uint8_t* below = below_.get();
    for (int p = 0; p < kGridPoints; ++p) {
        below[p] = values_[p] < kThreshold ? 1 : 0;
    }
    const int strides[3] = {1, kStrideY, kStrideZ};
    int p = 0;
    for (int z = 0; z < kGridSide; ++z) {
        for (int y = 0; y < kGridSide; ++y) {
            for (int x = 0; x < kGridSide; ++x, ++p) {
                const bool inside[3] = {x + 1 < kGridSide, y + 1 < kGridSide, z + 1 < kGridSide};
                for (int axis = 0; axis < 3; ++axis) {
                    const int q = p + strides[axis];
                    // The inside test must come first: at the last point of a row q would belong
                    // to the next row, and at the end of the grid it would lie past the array.
                    if (inside[axis] && below[p] != below[q]) {
                        edgeVertex(p, q, crossPositions_[p * 3 + axis],
                                   crossNormals_[p * 3 + axis]);
                    }
                }
            }
        }
    }
}

void Metaballs::march() {
    vertexCount_ = 0;
    findCrossedEdges();
    const uint8_t* below = below_.get();
    Vector3* outPositions = vertexPositions_.get();
    Vector3* outNormals = vertexNormals_.get();
    for (int c = 0; c < kCubeCount; ++c) {
        CubeRecord& cube = cubes_[c];
        int index = 0;
        for (int k = 0; k < 8; ++k) {
            index |= below[cube.corners[k]] << k;
        }
        // All corners on the same side of the threshold means that no surface passes through this
        // cube.
        if (index == 0 || index == 255) {
            continue;
        }
        // Corner 7 has offset 0, so it is the cube's lowest grid point, from which the edge
        // offsets are counted.
        const int base = cube.corners[7];
        const uint16_t mask = kCubeEdges.masks[index];
        for (int e = 0; e < 12; ++e) {
            if ((mask & (1u << e)) != 0) {
                const GridEdge& edge = kGridEdges.edges[e];
                const int slot = (base + edge.lowerOffset) * 3 + edge.axis;
                cube.edgePositions[e] = crossPositions_[slot];
                cube.edgeNormals[e] = crossNormals_[slot];
            }
        }
        const int8_t* row = kCubeTriangles[index];
        // Each row lists edge numbers in threes, one triangle per group, and ends with -1.
        for (int t = 0; row[t] != -1; t += 3) {
            // When the output is full the remaining cubes are dropped; testing for three free
            // places keeps the last triangle whole.
            if (vertexCount_ + 3 > kMaxVertices) {
                return;
            }
            for (int k = 0; k < 3; ++k) {
                outNormals[vertexCount_] = cube.edgeNormals[row[t + k]];
                outPositions[vertexCount_] = cube.edgePositions[row[t + k]];
                ++vertexCount_;
            }
        }
    }
}

// The vertices are stored in triples, so GL_TRIANGLES shows the surface itself.
void Metaballs::draw(GLenum primitive) const {
    glBegin(primitive);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < vertexCount_; ++i) {
        const Vector3 n = vertexNormals_[i];
        // Maps normal components from -1..1 to 0..1, so the normal picks the texel as in a sphere
        // map. The stored normal is used without the modelview rotation, so the picture stays
        // fixed to the object's axes.
        glTexCoord2f(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f);
        // Reads three floats from x onwards, so Vector3 must keep x, y and z adjacent and in this
        // order.
        glVertex3fv(&vertexPositions_[i].x);
    }
    glEnd();
}
