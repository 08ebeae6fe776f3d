#include "effects/Metaballs.h"

#include "effects/MarchingCubesTables.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStrideY = Metaballs::kGridSide;
constexpr int kStrideZ = Metaballs::kGridSide * Metaballs::kGridSide;
constexpr float kMinimumSquaredDistance = 0.0000001f;
constexpr float kTieTolerance = 0.00001f;
// The flag and square passes run over whole vector steps: the per-point arrays carry padding
// beyond the last grid point (values 0, never part of a cube).
constexpr int kPaddedPoints = (Metaballs::kGridPoints + 15) / 16 * 16;
constexpr int kFlagPoints = kPaddedPoints + 64;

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

constexpr GridEdge EdgeOnGrid(int e) {
    const int a = kCornerOffsets[kCubeEdgeCorners[e][0]];
    const int b = kCornerOffsets[kCubeEdgeCorners[e][1]];
    const int lower = a < b ? a : b;
    const int step = a < b ? b - a : a - b;
    return {lower, step == 1 ? 0 : (step == kStrideY ? 1 : 2)};
}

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

Metaballs::~Metaballs() {
    if (quadric_ != nullptr) {
        gluDeleteQuadric(quadric_);
    }
}

void Metaballs::build(float a) {
    if (quadric_ == nullptr) {
        quadric_ = gluNewQuadric();
        gluQuadricNormals(quadric_, GLU_SMOOTH);
        gluQuadricTexture(quadric_, GL_TRUE);
    }
    if (!built()) {
        positions_.reset(new Vector3[kGridPoints]);
        values_.reset(new float[kPaddedPoints]());
        below_.reset(new uint8_t[kFlagPoints]());
        cubes_.reset(new CubeRecord[kCubeCount]());
        squares_.reset(new uint8_t[kFlagPoints]());
        crossed_.reset(new CrossedEdge[kGridPoints * 3]());
        // Left uninitialised: each frame writes the vertices it draws before reading them,
        // and the pages past the largest surface are never touched.
        vertexPositions_.reset(new Vector3[kMaxVertices]);
        vertexNormals_.reset(new Vector3[kMaxVertices]);
    }
    const float s = 2.0f * a / static_cast<float>(kCubeSide);
    for (int k = 0; k < kGridSide; ++k) {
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
                    cubes_[index].corners[k] = static_cast<uint16_t>(b + kCornerOffsets[k]);
                }
            }
        }
    }
    vertexCount_ = 0;
}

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
    // Rows are padded to a multiple of four points so that the inner loop runs in whole
    // vector steps; the padding point's value is never stored.
    constexpr int kPadded = (kGridSide + 3) / 4 * 4;
    float squares[3][kSourceCount][kPadded];
    for (int i = 0; i < kSourceCount; ++i) {
        for (int k = 0; k < kPadded; ++k) {
            const float c = axis_[std::min(k, kGridSide - 1)];
            const float dx = c - sources_[i].x;
            const float dy = c - sources_[i].y;
            const float dz = c - sources_[i].z;
            squares[0][i][k] = dx * dx;
            squares[1][i][k] = dy * dy;
            squares[2][i][k] = dz * dz;
        }
    }
    float* value = values_.get();
    for (int z = 0; z < kGridSide; ++z) {
        for (int y = 0; y < kGridSide; ++y) {
            float row[kPadded] = {};
            for (int i = 0; i < kSourceCount; ++i) {
                const float* sx = squares[0][i];
                const float sy = squares[1][i][y];
                const float sz = squares[2][i][z];
                for (int x = 0; x < kPadded; ++x) {
                    row[x] += 1.0f / std::max(sx[x] + sy + sz, kMinimumSquaredDistance);
                }
            }
            std::copy(row, row + kGridSide, value);
            value += kGridSide;
        }
    }
}

int Metaballs::cubeIndex(int cube) const {
    const uint16_t* corners = cubes_[cube].corners;
    int index = 0;
    for (int k = 0; k < 8; ++k) {
        index |= (values_[corners[k]] < kThreshold ? 1 : 0) << k;
    }
    return index;
}

void Metaballs::edgeVertex(int p1, int p2, Vector3& position, Vector3& normal) const {
    const float f1 = values_[p1];
    const float f2 = values_[p2];
    const Vector3 a = positions_[p1];
    const Vector3 b = positions_[p2];
    if (std::fabs(kThreshold - f1) < kTieTolerance) {
        position = a;
    } else if (std::fabs(kThreshold - f2) < kTieTolerance) {
        position = b;
    } else if (std::fabs(f1 - f2) < kTieTolerance) {
        position = a;
    } else {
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

void Metaballs::classify() {
    uint8_t* below = below_.get();
    const float* value = values_.get();
    for (int p = 0; p < kPaddedPoints; ++p) {
        below[p] = value[p] < kThreshold ? 1 : 0;
    }
    // Each point's square of four below-flags in its x-y layer: bit 0 (x, y), bit 1 (x+1, y),
    // bit 2 (x, y+1), bit 3 (x+1, y+1); points on the far sides have no full square.
    uint8_t* square = squares_.get();
    for (int p = 0; p < kPaddedPoints; ++p) {
        square[p] = static_cast<uint8_t>(below[p] | below[p + 1] << 1 | below[p + kStrideY] << 2 |
                                         below[p + kStrideY + 1] << 3);
    }
}

const Metaballs::CrossedEdge& Metaballs::crossedEdge(int slot) {
    CrossedEdge& edge = crossed_[slot];
    if (edge.frame != frame_) {
        const int p1 = slot / 3;
        const int strides[3] = {1, kStrideY, kStrideZ};
        edgeVertex(p1, p1 + strides[slot % 3], edge.position, edge.normal);
        edge.frame = frame_;
    }
    return edge;
}

void Metaballs::march() {
    vertexCount_ = 0;
    if (++frame_ == 0) {
        // The frame counter wrapped: forget every cached edge.
        for (int slot = 0; slot < kGridPoints * 3; ++slot) {
            crossed_[slot].frame = 0;
        }
        frame_ = 1;
    }
    classify();
    // A square of four flags (see classify) as the four corner bits of its layer: (x+1, y),
    // (x+1, y+1), (x, y+1), (x, y) in this order.
    static constexpr uint8_t kLayerBits[16] = {0, 8,  1, 9,  4, 12, 5, 13,
                                               2, 10, 3, 11, 6, 14, 7, 15};
    const uint8_t* square = squares_.get();
    Vector3* outPositions = vertexPositions_.get();
    Vector3* outNormals = vertexNormals_.get();
    int c = 0;
    for (int z = 0; z < kCubeSide; ++z) {
        for (int y = 0; y < kCubeSide; ++y) {
            const int rowBase = kStrideY * y + kStrideZ * z;
            for (int x = 0; x < kCubeSide; ++x, ++c) {
                const int base = rowBase + x;
                const int index = kLayerBits[square[base + kStrideZ]] | kLayerBits[square[base]]
                                                                            << 4;
                if (index == 0 || index == 255) {
                    continue;
                }
                Vector3 edgePositions[12];
                Vector3 edgeNormals[12];
                const uint16_t mask = kCubeEdges.masks[index];
                for (int e = 0; e < 12; ++e) {
                    if ((mask & (1u << e)) != 0) {
                        const GridEdge& edge = kGridEdges.edges[e];
                        const CrossedEdge& crossed =
                            crossedEdge((base + edge.lowerOffset) * 3 + edge.axis);
                        edgePositions[e] = crossed.position;
                        edgeNormals[e] = crossed.normal;
                    }
                }
                const int8_t* row = kCubeTriangles[index];
                for (int t = 0; row[t] != -1; t += 3) {
                    if (vertexCount_ + 3 > kMaxVertices) {
                        return;
                    }
                    for (int k = 0; k < 3; ++k) {
                        outNormals[vertexCount_] = edgeNormals[row[t + k]];
                        outPositions[vertexCount_] = edgePositions[row[t + k]];
                        ++vertexCount_;
                    }
                }
            }
        }
    }
}

void Metaballs::draw(GLenum primitive) const {
    glBegin(primitive);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < vertexCount_; ++i) {
        const Vector3 n = vertexNormals_[i];
        glTexCoord2f(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f);
        glVertex3fv(&vertexPositions_[i].x);
    }
    glEnd();
}
