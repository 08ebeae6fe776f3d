/*
 * Turns a layer's polygons into smooth point normals and a triangle list, and identifiers into
 * printable text. Both polygon walks use only the first three corners of each polygon and check
 * the file's indices, but they treat a bad index differently: the normals leave the polygon out,
 * while the list keeps it with 0 in that place.
 */
#include "models/lwo/LwoLayer.h"

std::string lwoIdText(uint32_t id) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        // The highest byte comes first: 0x464F524D gives 0x46, 'F', at i = 0. Bytes outside
        // printable ASCII become '?'.
        const char c = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
        text[static_cast<size_t>(i)] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

void LwoLayer::rebuildNormals() {
    normals.assign(points.size(), Vec3(0.0f, 0.0f, 0.0f));
    const uint32_t count = static_cast<uint32_t>(points.size());
    const int32_t* all = polygonCorners.data();
    for (const LwoPolygon& polygon : polygons) {
        if (polygon.vertexCount < 3) {
            continue;
        }
        const int32_t* c = all + polygon.firstCorner;
        // As unsigned values, negative indices become very large, so the single comparison with
        // count rejects them too.
        const uint32_t a = static_cast<uint32_t>(c[0]);
        const uint32_t b = static_cast<uint32_t>(c[1]);
        const uint32_t d = static_cast<uint32_t>(c[2]);
        if (a >= count || b >= count || d >= count) {
            continue;
        }
        // n = s x r with r = P[b] - P[a], s = P[d] - P[a], unnormalised.
        const Vec3& pa = points[a];
        const float rx = points[b].x - pa.x, ry = points[b].y - pa.y, rz = points[b].z - pa.z;
        const float sx = points[d].x - pa.x, sy = points[d].y - pa.y, sz = points[d].z - pa.z;
        const float nx = sy * rz - sz * ry;
        const float ny = sz * rx - sx * rz;
        const float nz = sx * ry - sy * rx;
        for (const uint32_t k : {a, b, d}) {
            normals[k].x += nx;
            normals[k].y += ny;
            normals[k].z += nz;
        }
    }
    for (Vec3& n : normals) {
        n.normalize();
    }
}

std::vector<int32_t> LwoLayer::triangleList() const {
    std::vector<int32_t> list;
    // Index 0 replaces bad indices below, so there must be a point 0.
    if (points.empty()) {
        return list;
    }
    // Sized for the case that every polygon counts, then cut to what was written: polygons of 4, 2
    // and 3 corners start with 9 entries and end with 6.
    list.resize(polygons.size() * 3);
    const uint32_t count = static_cast<uint32_t>(points.size());
    const int32_t* all = polygonCorners.data();
    size_t n = 0;
    for (const LwoPolygon& polygon : polygons) {
        if (polygon.vertexCount < 3) {
            continue;
        }
        const int32_t* c = all + polygon.firstCorner;
        for (int k = 0; k < 3; ++k) {
            list[n++] = static_cast<uint32_t>(c[k]) < count ? c[k] : 0;
        }
    }
    list.resize(n);
    return list;
}
