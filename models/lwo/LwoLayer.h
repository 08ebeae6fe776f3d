// The records of a LightWave object as the reader keeps them: one LwoLayer per LAYR chunk with
// its points, polygons, polygon tags, smooth point normals, and the vertex maps, image clips and
// surfaces handed to it. Four-character identifiers are kept as the 32-bit big-endian value of
// their characters (FORM = 0x464F524D); an empty string in the file is kept as an empty string.
#pragma once

#include "math/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

// The 32-bit value of a four-character identifier, e.g. lwoId("FORM") == 0x464F524D.
constexpr uint32_t lwoId(const char (&text)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// The four characters of an identifier, for messages.
std::string lwoIdText(uint32_t id);

// One polygon of a layer: vertexCount point indices (at most 1023: the low 10 bits of the
// file's count), stored from firstCorner on in the layer's polygonCorners, in file order.
// The indices are the file's values; one may lie outside the layer's points (see validCorner).
struct LwoPolygon {
    int32_t vertexCount = 0;
    int32_t firstCorner = 0;
};

// A PTAG entry: polygon index (inside the layer's polygons) and tag index.
struct LwoPolygonTag {
    int32_t polygon = 0;
    int32_t tag = 0;
};

// A VMAP chunk: entry i names point points[i] (inside the layer's points when the map was
// read) and holds dimension values from values[i * dimension] on.
struct LwoVertexMap {
    uint32_t mapType = 0;
    uint16_t dimension = 0;
    std::string name;
    std::vector<int32_t> points;
    std::vector<float> values;

    int32_t entryCount() const { return static_cast<int32_t>(points.size()); }
    // Value d of entry i.
    float value(int32_t i, int d) const {
        return values[static_cast<size_t>(i) * dimension + static_cast<size_t>(d)];
    }
};

// A CLIP chunk: its index, the identifier of its first sub-chunk (STIL, ISEQ, ANIM, XREF, ...),
// the file name it names (empty when none) and, for ISEQ, ANIM and XREF, the 32-bit value read
// before the name.
struct LwoClip {
    uint32_t index = 0;
    uint32_t clipType = 0;
    std::string fileName;
    uint32_t extra = 0;
};

// A BLOK of a surface: the block header's identifier (IMAP, PROC, GRAD, SHDR) and, for an
// image map, the name of its UV map (empty when none).
struct LwoBlock {
    uint32_t blockType = 0;
    std::string uvMapName;
};

// A SURF chunk with the values it has before any sub-chunk is read. sidedness and
// vertexColourMapType stay 0 without a SIDE or VCOL sub-chunk.
struct LwoSurface {
    std::vector<LwoBlock> blocks;
    std::string name;
    std::string source;
    Vec3 colour{1.0f, 1.0f, 1.0f};
    uint16_t sidedness = 0;
    float reflection = 0.0f;
    uint16_t reflectionOptions = 0;
    uint32_t reflectionImage = 0;
    float transparency = 1.0f;
    float vertexColourIntensity = 0.0f;
    uint32_t vertexColourMapType = 0;
    std::string vertexColourMapName;

    int32_t blockCount() const { return static_cast<int32_t>(blocks.size()); }
};

// One LAYR chunk and what follows it. Points are program points: a file triple (f0, f1, f2)
// is the point (f2, f1, f0); the pivot is turned the same way. normals holds one unit normal
// per point once the layer has polygons (area-weighted sums over the polygons' first three
// corners), and is empty before that.
struct LwoLayer {
    uint16_t number = 0;
    Vec3 pivot{0.0f, 0.0f, 0.0f};
    std::string name;
    bool hasParent = false;
    uint16_t parent = 0;
    std::vector<Vec3> points;
    std::vector<LwoPolygon> polygons;
    std::vector<int32_t> polygonCorners;
    uint32_t polygonType = 0;
    std::vector<Vec3> normals;
    uint32_t tagType = 0;
    std::vector<LwoPolygonTag> polygonTags;
    std::vector<LwoVertexMap> vertexMaps;
    std::vector<LwoClip> clips;
    std::vector<LwoSurface> surfaces;

    int32_t pointCount() const { return static_cast<int32_t>(points.size()); }
    int32_t polygonCount() const { return static_cast<int32_t>(polygons.size()); }
    int32_t polygonTagCount() const { return static_cast<int32_t>(polygonTags.size()); }
    int32_t vertexMapCount() const { return static_cast<int32_t>(vertexMaps.size()); }
    int32_t clipCount() const { return static_cast<int32_t>(clips.size()); }
    int32_t surfaceCount() const { return static_cast<int32_t>(surfaces.size()); }

    // The point indices of polygon p (vertexCount of them).
    const int32_t* corners(int32_t p) const {
        return polygonCorners.data() + polygons[static_cast<size_t>(p)].firstCorner;
    }
    // Whether a point index names one of the layer's points.
    bool validCorner(int32_t index) const { return index >= 0 && index < pointCount(); }

    // Rebuilds normals from the points and polygons: every polygon with at least three corners,
    // the first three of them (a, b, c) naming points, adds (P[c] - P[a]) x (P[b] - P[a]) to
    // the normals of a, b and c; then every normal is normalised. Other polygons add nothing.
    void rebuildNormals();
    // Three indices per polygon of at least three corners: its first three point indices, an
    // index outside the points given as 0. Empty for a layer without points.
    std::vector<int32_t> triangleList() const;
};
