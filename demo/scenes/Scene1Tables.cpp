#include "demo/scenes/Scene1Tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// ---- Ellipsoid: 10 segments around y, 16 rings between the poles, a seam column (s = 0 and
// s = 1) and four copies of each pole at s = 1/11, 4/11, 7/11, 10/11; each segment's pole
// triangle uses the copy nearest its middle.

constexpr int kSegments = 10;
constexpr int kColumns = kSegments + 1;
constexpr int kRingsBetweenPoles = 16;
constexpr int kPoleCopies = 4;
constexpr double kPi = 3.14159265358979323846;

struct EllipsoidVertex {
    float s, t;
    float nx, ny, nz;
    float x, y, z;
};

EllipsoidVertex EllipsoidPoint(double theta, double phi, float s, float t) {
    const double x = 20.0 * std::sin(theta) * std::cos(phi);
    const double y = 10.0 * std::cos(theta);
    const double z = 20.0 * std::sin(theta) * std::sin(phi);
    double nx = x / 400.0;
    double ny = y / 100.0;
    double nz = z / 400.0;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= length;
    ny /= length;
    nz /= length;
    return EllipsoidVertex{s,
                           t,
                           static_cast<float>(nx),
                           static_cast<float>(ny),
                           static_cast<float>(nz),
                           static_cast<float>(x),
                           static_cast<float>(y),
                           static_cast<float>(z)};
}

float PoleCopyS(int copy) {
    return static_cast<float>(3 * copy + 1) / 11.0f;
}

int PoleCopyOfSegment(int segment) {
    const float middle = (static_cast<float>(segment) + 0.5f) / kSegments;
    int best = 0;
    for (int copy = 1; copy < kPoleCopies; ++copy) {
        if (std::fabs(PoleCopyS(copy) - middle) < std::fabs(PoleCopyS(best) - middle)) {
            best = copy;
        }
    }
    return best;
}

void BuildEllipsoid(Scene1Tables& tables) {
    // Natural numbering: top copy 2 first (the first vertex), the other top copies, the
    // bottom copies, then the rings from the top, column by column.
    std::vector<EllipsoidVertex> vertices;
    const int topOrder[kPoleCopies] = {2, 0, 1, 3};
    int topIndex[kPoleCopies];
    int bottomIndex[kPoleCopies];
    for (int copy : topOrder) {
        topIndex[copy] = static_cast<int>(vertices.size());
        vertices.push_back(EllipsoidPoint(0.0, 0.0, PoleCopyS(copy), 1.0f));
    }
    for (int copy = 0; copy < kPoleCopies; ++copy) {
        bottomIndex[copy] = static_cast<int>(vertices.size());
        vertices.push_back(EllipsoidPoint(kPi, 0.0, PoleCopyS(copy), 0.0f));
    }
    const int ringBase = static_cast<int>(vertices.size());
    auto ringVertex = [ringBase](int ring, int column) {
        return ringBase + (ring - 1) * kColumns + column;
    };
    for (int ring = 1; ring <= kRingsBetweenPoles; ++ring) {
        const double theta = kPi * ring / (kRingsBetweenPoles + 1);
        const float t = 1.0f - static_cast<float>(ring) / (kRingsBetweenPoles + 1);
        for (int column = 0; column < kColumns; ++column) {
            const double phi = 2.0 * kPi * column / kSegments;
            vertices.push_back(
                EllipsoidPoint(theta, phi, static_cast<float>(column) / kSegments, t));
        }
    }

    // Triangles: the pole fans (U0, U1, pole) and (U0, pole, U1), and per quad of an upper
    // ring U and the ring L below it: (L0, L1, U0) and (U0, L1, U1).
    const int firstSegment = 6; // served by top copy 2
    std::vector<std::array<int, 3>> triangles;
    triangles.push_back({ringVertex(1, firstSegment), ringVertex(1, firstSegment + 1),
                         topIndex[PoleCopyOfSegment(firstSegment)]});
    triangles.push_back({ringVertex(2, firstSegment), ringVertex(2, firstSegment + 1),
                         ringVertex(1, firstSegment)});
    for (int segment = 0; segment < kSegments; ++segment) {
        if (segment != firstSegment) {
            triangles.push_back({ringVertex(1, segment), ringVertex(1, segment + 1),
                                 topIndex[PoleCopyOfSegment(segment)]});
        }
    }
    for (int ring = 1; ring < kRingsBetweenPoles; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const int u0 = ringVertex(ring, segment);
            const int u1 = ringVertex(ring, segment + 1);
            const int l0 = ringVertex(ring + 1, segment);
            const int l1 = ringVertex(ring + 1, segment + 1);
            if (!(ring == 1 && segment == firstSegment)) {
                triangles.push_back({l0, l1, u0});
            }
            triangles.push_back({u0, l1, u1});
        }
    }
    for (int segment = 0; segment < kSegments; ++segment) {
        triangles.push_back({ringVertex(kRingsBetweenPoles, segment),
                             bottomIndex[PoleCopyOfSegment(segment)],
                             ringVertex(kRingsBetweenPoles, segment + 1)});
    }

    // Renumber so that the first two triangles read 95, 115, 0 and 96, 116, 95.
    std::vector<int> label(vertices.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        label[i] = static_cast<int>(i);
    }
    const std::pair<int, int> moves[] = {{ringVertex(1, firstSegment), 95},
                                         {ringVertex(1, firstSegment + 1), 115},
                                         {ringVertex(2, firstSegment), 96},
                                         {ringVertex(2, firstSegment + 1), 116}};
    for (const auto& move : moves) {
        const auto holder = std::find(label.begin(), label.end(), move.second);
        std::swap(*holder, label[move.first]);
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const EllipsoidVertex& v = vertices[i];
        float* out = &tables.ellipsoidVertices[label[i] * kEllipsoidFloatsPerVertex];
        const float values[kEllipsoidFloatsPerVertex] = {v.s, v.t, v.nx, v.ny, v.nz, v.x, v.y, v.z};
        std::copy(values, values + kEllipsoidFloatsPerVertex, out);
    }
    int next = 0;
    for (const auto& triangle : triangles) {
        for (int corner : triangle) {
            tables.ellipsoidIndices[next++] = static_cast<uint32_t>(label[corner]);
        }
    }
}

// ---- Mesh object: a 24 x 22 grid mapped onto a disc of radius kDiscRadius (the grid's +x
// and +y edges stop one step short of the rim, so the disc is cut flat there), a domed top and
// bottom layer over it, 23 openings through it and vertical walls around the rim and the
// openings.

constexpr int kGridX = 24;
constexpr int kGridY = 22;
constexpr int kCentreI = 12;
constexpr int kCentreJ = 11;
constexpr int kLayer = kGridX * kGridY; // 528
constexpr float kDiscRadius = 0.4895f;
constexpr float kTopHeight = 0.180933f;
constexpr float kDome = 0.05f;
constexpr int kOpenings = 23;
constexpr int kSlots = 4;

struct Point2 {
    float x, y;
};

Point2 GridPoint(int i, int j) {
    const double u = static_cast<double>(i - kCentreI) / kCentreI;
    const double v = static_cast<double>(j - kCentreJ) / kCentreJ;
    return Point2{static_cast<float>(kDiscRadius * u * std::sqrt(1.0 - v * v / 2.0)),
                  static_cast<float>(kDiscRadius * v * std::sqrt(1.0 - u * u / 2.0))};
}

float TopHeight(Point2 p) {
    return kTopHeight - kDome * (p.x * p.x + p.y * p.y);
}

void Normalized(float (&out)[3], double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    out[0] = static_cast<float>(x / length);
    out[1] = static_cast<float>(y / length);
    out[2] = static_cast<float>(z / length);
}

class MeshBuilder {
public:
    explicit MeshBuilder(Scene1Tables& tables) : tables_(tables) {}

    void build() {
        numberPositions();
        chooseOpenings();
        writePositionsAndLayerNormals();
        writeLayers();
        writeWalls();
    }

private:
    // Opening id of a cell, or -1 for material; cells outside the grid count as the outside.
    int opening(int ci, int cj) const { return openingOfCell_[ci][cj]; }
    bool material(int ci, int cj) const {
        return ci >= 0 && cj >= 0 && ci < kGridX - 1 && cj < kGridY - 1 && opening(ci, cj) < 0;
    }

    void numberPositions() {
        int next = 3;
        for (int j = 0; j < kGridY; ++j) {
            for (int i = 0; i < kGridX; ++i) {
                int index;
                if (i == kCentreI && j == kCentreJ) {
                    index = 0;
                } else if (i == kCentreI + 1 && j == kCentreJ) {
                    index = 1;
                } else if (i == kCentreI + 1 && j == kCentreJ + 1) {
                    index = 2;
                } else {
                    index = next++;
                }
                top_[i][j] = index;
            }
        }
    }

    void chooseOpenings() {
        for (auto& column : openingOfCell_) {
            std::fill(std::begin(column), std::end(column), -1);
        }
        // Sites three cells apart, never on the border cells; the 23 nearest the middle.
        std::vector<std::pair<float, std::pair<int, int>>> sites;
        for (int ci = 2; ci <= 20; ci += 3) {
            for (int cj = 2; cj <= 17; cj += 3) {
                const Point2 a = GridPoint(ci, cj);
                const Point2 b = GridPoint(ci + 1, cj + 1);
                const float mx = (a.x + b.x) / 2.0f;
                const float my = (a.y + b.y) / 2.0f;
                sites.push_back({mx * mx + my * my, {ci, cj}});
            }
        }
        std::stable_sort(sites.begin(), sites.end(),
                         [](const auto& l, const auto& r) { return l.first < r.first; });
        int slots = 0;
        for (int id = kOpenings - 1; id >= 0; --id) {
            const int ci = sites[id].second.first;
            const int cj = sites[id].second.second;
            openingOfCell_[ci][cj] = id;
            const bool intoFirstFace = (ci + 1 == kCentreI && cj == kCentreJ);
            if (slots < kSlots && !intoFirstFace) {
                // The outermost openings become slots two cells long.
                openingOfCell_[ci + 1][cj] = id;
                ++slots;
            }
        }
    }

    void writePositionsAndLayerNormals() {
        for (int j = 0; j < kGridY; ++j) {
            for (int i = 0; i < kGridX; ++i) {
                const Point2 p = GridPoint(i, j);
                const float h = TopHeight(p);
                const int t = top_[i][j];
                float* upper = tables_.meshPositions[t];
                float* lower = tables_.meshPositions[t + kLayer];
                upper[0] = lower[0] = p.x;
                upper[1] = lower[1] = p.y;
                upper[2] = h;
                lower[2] = -h;
                Normalized(tables_.meshNormals[t], 2.0 * kDome * p.x, 2.0 * kDome * p.y, 1.0);
                Normalized(tables_.meshNormals[t + kLayer], 2.0 * kDome * p.x, 2.0 * kDome * p.y,
                           -1.0);
            }
        }
        nextNormal_ = 2 * kLayer;
    }

    // Faces past the table's size are dropped (the layout above fills it exactly).
    void addFace(int p0, int p1, int p2, int n0, int n1, int n2) {
        if (nextFace_ >= kMeshFaceCount) {
            ++nextFace_;
            return;
        }
        int16_t* face = tables_.meshFaces[nextFace_++];
        face[0] = static_cast<int16_t>(p0);
        face[1] = static_cast<int16_t>(p1);
        face[2] = static_cast<int16_t>(p2);
        face[3] = static_cast<int16_t>(n0);
        face[4] = static_cast<int16_t>(n1);
        face[5] = static_cast<int16_t>(n2);
    }

    void writeLayers() {
        // Face 0 first: the top triangle of the cell right of and above the centre.
        auto topCell = [this](int ci, int cj) {
            const int a = top_[ci][cj], b = top_[ci + 1][cj];
            const int c = top_[ci + 1][cj + 1], d = top_[ci][cj + 1];
            addFace(a, b, c, a, b, c);
            addFace(a, c, d, a, c, d);
        };
        topCell(kCentreI, kCentreJ);
        for (int cj = 0; cj < kGridY - 1; ++cj) {
            for (int ci = 0; ci < kGridX - 1; ++ci) {
                if (material(ci, cj) && !(ci == kCentreI && cj == kCentreJ)) {
                    topCell(ci, cj);
                }
            }
        }
        for (int cj = 0; cj < kGridY - 1; ++cj) {
            for (int ci = 0; ci < kGridX - 1; ++ci) {
                if (material(ci, cj)) {
                    const int a = top_[ci][cj] + kLayer, b = top_[ci + 1][cj] + kLayer;
                    const int c = top_[ci + 1][cj + 1] + kLayer, d = top_[ci][cj + 1] + kLayer;
                    addFace(a, c, b, a, c, b);
                    addFace(a, d, c, a, d, c);
                }
            }
        }
    }

    // One wall edge: grid vertices (i0, j0) - (i1, j1) of a material cell whose neighbour
    // across it is not material; outward points away from the material; group names the smooth
    // wall it belongs to.
    struct WallEdge {
        int i0, j0, i1, j1;
        float outX, outY;
        int group;
    };

    void writeWalls() {
        std::vector<WallEdge> edges;
        for (int cj = 0; cj < kGridY - 1; ++cj) {
            for (int ci = 0; ci < kGridX - 1; ++ci) {
                if (!material(ci, cj)) {
                    continue;
                }
                // Neighbours: -y, +x, +y, -x, with the shared edge's corners.
                const int di[4] = {0, 1, 0, -1};
                const int dj[4] = {-1, 0, 1, 0};
                const int corners[4][4] = {{ci, cj, ci + 1, cj},
                                           {ci + 1, cj, ci + 1, cj + 1},
                                           {ci + 1, cj + 1, ci, cj + 1},
                                           {ci, cj + 1, ci, cj}};
                for (int side = 0; side < 4; ++side) {
                    const int ni = ci + di[side];
                    const int nj = cj + dj[side];
                    if (material(ni, nj)) {
                        continue;
                    }
                    const bool inside = ni >= 0 && nj >= 0 && ni < kGridX - 1 && nj < kGridY - 1;
                    const int group = inside ? 1 + opening(ni, nj) * 4 + side : 0;
                    const Point2 a = GridPoint(corners[side][0], corners[side][1]);
                    const Point2 b = GridPoint(corners[side][2], corners[side][3]);
                    // The edge runs with the material on its left: outward is its right.
                    float ox = b.y - a.y;
                    float oy = -(b.x - a.x);
                    const float length = std::sqrt(ox * ox + oy * oy);
                    ox /= length;
                    oy /= length;
                    edges.push_back(WallEdge{corners[side][0], corners[side][1], corners[side][2],
                                             corners[side][3], ox, oy, group});
                }
            }
        }
        // Smooth normals per (vertex, wall group): the sum of the group's edge normals there.
        std::map<std::pair<int, int>, std::pair<int, std::array<double, 2>>> normals;
        auto accumulate = [&](int vertex, int group, float ox, float oy) {
            auto found = normals.find({vertex, group});
            if (found == normals.end()) {
                found = normals.insert({{vertex, group}, {nextNormal_++, {0.0, 0.0}}}).first;
            }
            found->second.second[0] += ox;
            found->second.second[1] += oy;
            return found->second.first;
        };
        std::vector<std::array<int, 2>> edgeNormals;
        for (const WallEdge& e : edges) {
            edgeNormals.push_back({accumulate(top_[e.i0][e.j0], e.group, e.outX, e.outY),
                                   accumulate(top_[e.i1][e.j1], e.group, e.outX, e.outY)});
        }
        for (const auto& entry : normals) {
            const auto& sum = entry.second.second;
            if (entry.second.first < kMeshNormalCount) {
                Normalized(tables_.meshNormals[entry.second.first], sum[0], sum[1], 0.0);
            }
        }
        // Walls: the material is on the edge's left, so (top a, bottom a, bottom b) and
        // (top a, bottom b, top b) face outward.
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const WallEdge& e = edges[k];
            const int ta = top_[e.i0][e.j0];
            const int tb = top_[e.i1][e.j1];
            const int na = edgeNormals[k][0];
            const int nb = edgeNormals[k][1];
            addFace(ta, ta + kLayer, tb + kLayer, na, na, nb);
            addFace(ta, tb + kLayer, tb, na, nb, nb);
        }
    }

    Scene1Tables& tables_;
    int top_[kGridX][kGridY] = {};
    int openingOfCell_[kGridX - 1][kGridY - 1] = {};
    int nextFace_ = 0;
    int nextNormal_ = 0;
};

std::unique_ptr<Scene1Tables> BuildTables() {
    auto tables = std::make_unique<Scene1Tables>();
    BuildEllipsoid(*tables);
    MeshBuilder(*tables).build();
    return tables;
}

} // namespace

const Scene1Tables& Scene1EmbeddedTables() {
    static const std::unique_ptr<Scene1Tables> tables = BuildTables();
    return *tables;
}
