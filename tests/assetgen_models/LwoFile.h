// A strict reading of the generated LWO2 files for the checks: it follows the show's reader
// (big-endian chunks, layers collecting vertex maps, clips and surfaces until the next LAYR,
// points turned from file triples (f0, f1, f2) into program points (f2, f1, f0)) and records as
// a problem anything that reader would not take exactly as meant: a chunk it does not know, a
// chunk before the first LAYR, extra or missing bytes, odd padding, a bad index.
#pragma once

#include "tools/assetgen/models/ModelMath.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct LwoFileLayer {
    uint16_t number = 0;
    std::string name;
    std::vector<P3> points; // program coordinates
    std::string polygonType;
    std::vector<std::vector<uint32_t>> polygons;
    std::vector<std::string> vertexMapTypes;
    int firstMapDimension = 0;
    std::vector<std::pair<uint32_t, std::array<float, 2>>> firstMap;
    std::vector<std::string> clipFiles;
    std::vector<std::string> surfaces;
};

struct LwoFile {
    std::vector<std::string> problems;
    std::vector<std::string> tags;
    std::vector<LwoFileLayer> layers;

    // The layer's polygons as triangles (every polygon must have three corners).
    std::vector<Triangle> triangles(size_t layer) const;
};

LwoFile readLwoFile(const std::vector<uint8_t>& bytes);
