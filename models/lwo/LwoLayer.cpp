#include "models/lwo/LwoLayer.h"

std::string lwoIdText(uint32_t id) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
        text[static_cast<size_t>(i)] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

void LwoLayer::rebuildNormals() {
    normals.assign(points.size(), Vec3(0.0f, 0.0f, 0.0f));
    for (int32_t p = 0; p < polygonCount(); ++p) {
        if (polygons[static_cast<size_t>(p)].vertexCount < 3) {
            continue;
        }
        const int32_t* c = corners(p);
        if (!validCorner(c[0]) || !validCorner(c[1]) || !validCorner(c[2])) {
            continue;
        }
        const Vec3& a = points[static_cast<size_t>(c[0])];
        const Vec3 r = points[static_cast<size_t>(c[1])] - a;
        const Vec3 s = points[static_cast<size_t>(c[2])] - a;
        const Vec3 n = cross(s, r);
        normals[static_cast<size_t>(c[0])] += n;
        normals[static_cast<size_t>(c[1])] += n;
        normals[static_cast<size_t>(c[2])] += n;
    }
    for (Vec3& n : normals) {
        n.normalize();
    }
}

std::vector<int32_t> LwoLayer::triangleList() const {
    std::vector<int32_t> list;
    if (points.empty()) {
        return list;
    }
    list.reserve(polygons.size() * 3);
    for (int32_t p = 0; p < polygonCount(); ++p) {
        if (polygons[static_cast<size_t>(p)].vertexCount < 3) {
            continue;
        }
        const int32_t* c = corners(p);
        for (int k = 0; k < 3; ++k) {
            list.push_back(validCorner(c[k]) ? c[k] : 0);
        }
    }
    return list;
}
