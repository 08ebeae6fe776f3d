/*
 * Gives the model tests a scratch file to write, an outside tool to question and two geometric
 * measures to compare with. assimpInfo builds a command line, runs it through runCommand and keeps
 * the printed lines as a map, so a missing tool shows up as an empty map and not as an error.
 * unpairedEdges and crossingsAlongX use just points and triangle indices; both index the points
 * unchecked, so the indices must be in range. The functions share no state and can be called in
 * any order.
 */
#include "tests/assetgen_models/ModelChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include <unistd.h>

std::string writeScratchFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The process id keeps test programs of several build trees apart.
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / (std::to_string(getpid()) + "_" + name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream closes as the function returns, so the bytes are flushed before the caller opens
    // the path.
    return path.string();
}

std::string runCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        // Appending by length keeps zero bytes and a partly filled last buffer intact.
        out.append(buffer, n);
    }
    pclose(pipe);
    return out;
}

std::map<std::string, std::string> assimpInfo(const std::string& path) {
    std::map<std::string, std::string> info;
    std::istringstream lines(runCommand("assimp info '" + path + "' -raw 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            // These two lines carry no colon. Both prefixes are 13 characters long, which is why
            // one cut serves both; the value keeps its leading blanks.
            if (line.rfind("Minimum point", 0) == 0 || line.rfind("Maximum point", 0) == 0) {
                info[line.substr(0, 13)] = line.substr(13);
            }
            continue;
        }
        const std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // The first value of a repeated key wins.
        if (info.count(key) == 0) {
            info[key] = value;
        }
    }
    return info;
}

namespace {

using Key = std::tuple<long, long, long>;

// Rounds to whole steps of 1e-4: 0.5 and 0.50001 both give 5000. Exact integers make the key
// usable in a map.
Key weld(P3 p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

} // namespace

size_t unpairedEdges(const std::vector<P3>& points, const std::vector<Triangle>& triangles) {
    std::map<std::pair<Key, Key>, int> edges;
    for (const Triangle& t : triangles) {
        const uint32_t v[3] = {t.a, t.b, t.c};
        for (int i = 0; i < 3; ++i) {
            const Key a = weld(points[v[i]]);
            const Key b = weld(points[v[(i + 1) % 3]]);
            auto back = edges.find({b, a});
            // An edge cancels one earlier edge running the other way. A lone triangle leaves 3;
            // two triangles sharing a side leave 4 if they run along it in opposite directions, 6
            // if in the same.
            if (back != edges.end() && back->second > 0) {
                if (--back->second == 0) {
                    edges.erase(back);
                }
            } else {
                ++edges[{a, b}];
            }
        }
    }
    size_t left = 0;
    for (const auto& [edge, count] : edges) {
        left += static_cast<size_t>(count);
    }
    return left;
}

int crossingsAlongX(const std::vector<P3>& points, const std::vector<Triangle>& triangles,
                    P3 origin) {
    // Moller-Trumbore against the ray origin + s (1, 0, 0), s > 0; the origin is nudged off the
    // grid so the ray misses edges and corners.
    const P3 o = origin + P3{0.0f, 0.01234f, 0.00567f};
    const P3 dir{1.0f, 0.0f, 0.0f};
    int hits = 0;
    for (const Triangle& t : triangles) {
        const P3 a = points[t.a];
        const P3 e1 = points[t.b] - a;
        const P3 e2 = points[t.c] - a;
        const P3 h = cross(dir, e2);
        const float det = dot(e1, h);
        // A determinant near zero means the ray runs parallel to the triangle. Its sign depends on
        // the facing, so the absolute value lets both facings count.
        if (std::fabs(det) < 1e-9f) {
            continue;
        }
        const P3 s = o - a;
        const float u = dot(s, h) / det;
        const P3 q = cross(s, e1);
        const float v = dot(dir, q) / det;
        const float d = dot(e2, q) / det;
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && d > 0.0f) {
            ++hits;
        }
    }
    return hits;
}
