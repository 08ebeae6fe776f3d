// Writes LightWave LWO2 objects limited to what the show's reader understands: TAGS, LAYR,
// PNTS, BBOX, VMAP (TXUV), POLS (FACE triangles), PTAG (SURF), CLIP (STIL) and SURF with COLR
// and SIDE. Big-endian IFF with even padding, S0 strings and VX indices. Per layer the chunks
// come in the order LAYR, PNTS, BBOX, VMAP, POLS, PTAG; the clip and the surfaces follow the
// last layer, so the reader hands them to it.
#pragma once

#include "tools/assetgen/models/ModelMath.h"

#include <string>
#include <utility>
#include <vector>

struct LwoLayerData {
    std::string name;
    std::vector<P3> points;                  // file triples (f0, f1, f2), in file order
    std::vector<Triangle> triangles;         // none: no POLS chunk
    std::vector<std::pair<float, float>> uv; // none: no VMAP; otherwise one (u, v) per point
    bool tagSurfaces = false;                // a PTAG SURF chunk giving every polygon tag 0
};

struct LwoSurfaceData {
    std::string name;
    P3 colour{1.0f, 1.0f, 1.0f};
    uint16_t sidedness = 1;
};

struct LwoModel {
    std::vector<std::string> tags;
    std::vector<LwoLayerData> layers;
    std::string clipFile; // empty: no CLIP chunk
    std::vector<LwoSurfaceData> surfaces;
};

// The whole file. Layers are numbered 0, 1, ... in order and have no parent field.
std::vector<uint8_t> writeLwo(const LwoModel& model);

// Size in bytes of a string written as S0: the characters and a NUL, padded to even.
size_t lwoStringSize(const std::string& s);
