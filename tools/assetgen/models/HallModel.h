// The main model of scene 7 (and the environment of scene 10's reflection): a hall built from
// unit cells, with a raised well in the ceiling and three corridors. Everything is in program
// coordinates (Y up). Each open face between an air cell and a solid cell becomes one square of
// two triangles with its own four points, wound so that the show's reader normals point into
// the air. UVs: eight units of floor, ceiling or wall length to one picture width (one wall
// panel of the wall pictures per cell), and the hall's height, floor to ceiling, to one
// picture height, v rising upwards (the loader turns the picture so that v = 1 is its top).
#pragma once

#include "tools/assetgen/models/ModelMath.h"

#include <utility>
#include <vector>

struct WallSpot {
    P3 point;  // on the wall surface
    P3 inward; // unit normal into the hall
};

class HallModel {
public:
    HallModel();

    // True when the cell containing p is air (inside the hall).
    bool contains(P3 p) const;
    // True when every point within margin of p along the three axes is air.
    bool containsWithMargin(P3 p, float margin) const;

    const std::vector<P3>& points() const { return points_; }
    const std::vector<std::pair<float, float>>& uv() const { return uv_; }
    const std::vector<Triangle>& triangles() const { return triangles_; }

    // Where the eight tentacles leave the back wall (z = -12), in tentacle order.
    static std::vector<WallSpot> tentacleSpots();

    static constexpr float kPanelSize = 8.0f;   // units across one wall picture
    static constexpr float kFloor = -3.0f;      // height of the hall's floor
    static constexpr float kWallHeight = 10.0f; // floor to ceiling: one wall picture high

private:
    bool air(int x, int y, int z) const;
    void addFace(int x, int y, int z, int axis, int side);

    std::vector<P3> points_;
    std::vector<std::pair<float, float>> uv_;
    std::vector<Triangle> triangles_;
};
