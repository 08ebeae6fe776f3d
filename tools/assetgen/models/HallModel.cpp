#include "tools/assetgen/models/HallModel.h"

#include <cmath>

namespace {

// Cell bounds of the whole grid, and the air regions (inclusive-exclusive boxes of cells).
constexpr int kMin[3] = {-24, -3, -24};
constexpr int kMax[3] = {24, 10, 24};

struct CellBox {
    int lo[3];
    int hi[3];
};

constexpr CellBox kAir[] = {
    {{-12, -3, -12}, {12, 7, 12}}, // the hall
    {{-5, 7, -5}, {5, 9, 5}},      // the well above its centre
    {{12, -3, -2}, {22, 1, 2}},    // corridor east
    {{-22, -3, -2}, {-12, 1, 2}},  // corridor west
    {{-2, -3, 12}, {2, 1, 23}},    // corridor south, where the camera comes in
};

// Solid columns standing in the hall's corners.
constexpr CellBox kPillars[] = {
    {{9, -3, 9}, {11, 7, 11}},
    {{-11, -3, 9}, {-9, 7, 11}},
    {{9, -3, -11}, {11, 7, -9}},
    {{-11, -3, -11}, {-9, 7, -9}},
};

bool inBox(const CellBox& b, int x, int y, int z) {
    return x >= b.lo[0] && x < b.hi[0] && y >= b.lo[1] && y < b.hi[1] && z >= b.lo[2] &&
           z < b.hi[2];
}

} // namespace

HallModel::HallModel() {
    for (int x = kMin[0]; x < kMax[0]; ++x) {
        for (int y = kMin[1]; y < kMax[1]; ++y) {
            for (int z = kMin[2]; z < kMax[2]; ++z) {
                if (!air(x, y, z)) {
                    continue;
                }
                for (int axis = 0; axis < 3; ++axis) {
                    for (int side = -1; side <= 1; side += 2) {
                        const int nx = x + (axis == 0 ? side : 0);
                        const int ny = y + (axis == 1 ? side : 0);
                        const int nz = z + (axis == 2 ? side : 0);
                        if (!air(nx, ny, nz)) {
                            addFace(x, y, z, axis, side);
                        }
                    }
                }
            }
        }
    }
}

bool HallModel::air(int x, int y, int z) const {
    bool open = false;
    for (const CellBox& b : kAir) {
        open = open || inBox(b, x, y, z);
    }
    for (const CellBox& b : kPillars) {
        open = open && !inBox(b, x, y, z);
    }
    return open;
}

bool HallModel::contains(P3 p) const {
    return air(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
               static_cast<int>(std::floor(p.z)));
}

bool HallModel::containsWithMargin(P3 p, float margin) const {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dz = -1; dz <= 1; ++dz) {
                if (!contains(p + P3{dx * margin, dy * margin, dz * margin})) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The face of air cell (x, y, z) towards its solid neighbour on the given axis and side.
void HallModel::addFace(int x, int y, int z, int axis, int side) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const float cell[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    auto corner = [&](int du, int dv) {
        float c[3] = {cell[0], cell[1], cell[2]};
        c[axis] += side > 0 ? 1.0f : 0.0f;
        c[u] += static_cast<float>(du);
        c[v] += static_cast<float>(dv);
        return P3{c[0], c[1], c[2]};
    };
    const P3 quad[4] = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
    const uint32_t first = static_cast<uint32_t>(points_.size());
    for (const P3& p : quad) {
        points_.push_back(p);
        // Walls take (horizontal, height above the floor), one picture from the floor to the
        // hall's ceiling, so that light baked into the picture falls from above; floors and
        // ceilings take (x, z).
        if (axis == 1) {
            uv_.push_back({p.x / kPanelSize, p.z / kPanelSize});
        } else {
            const float along = axis == 0 ? p.z : p.x;
            uv_.push_back({along / kPanelSize, (p.y - kFloor) / kWallHeight});
        }
    }
    // The normal must point into the air cell, away from the solid neighbour.
    P3 inward{};
    (axis == 0 ? inward.x : axis == 1 ? inward.y : inward.z) = static_cast<float>(-side);
    Triangle t1{first, first + 1, first + 2};
    Triangle t2{first, first + 2, first + 3};
    if (dot(readerNormal(quad[0], quad[1], quad[2]), inward) < 0.0f) {
        t1 = {first, first + 2, first + 1};
        t2 = {first, first + 3, first + 2};
    }
    triangles_.push_back(t1);
    triangles_.push_back(t2);
}

std::vector<WallSpot> HallModel::tentacleSpots() {
    std::vector<WallSpot> spots;
    const float xs[4] = {-6.3f, -2.1f, 2.1f, 6.3f};
    const float ys[2] = {-0.4f, 3.6f};
    for (int k = 0; k < 8; ++k) {
        spots.push_back({{xs[k % 4], ys[k / 4], -12.0f}, {0.0f, 0.0f, 1.0f}});
    }
    return spots;
}
