// The five LightWave objects: well formed for the show's reader and for an outside tool
// (assimp), and shaped for the scenes that use them.
#include "models/lwo/LwoObject.h"
#include "tests/assetgen_models/LwoFile.h"
#include "tests/assetgen_models/ModelChecks.h"
#include "tools/assetgen/models/HallModel.h"
#include "tools/assetgen/models/ShowObjects.h"
#include "tools/assetgen/models/ShowPaths.h"
#include "tools/assetgen/models/SolidModels.h"
#include "math/Mat4.h"
#include "math/Spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

namespace {

// One row per LightWave object: build makes the model from scratch when called, and name serves
// both as the test name suffix and as the stem of the scratch file. Names must therefore be unique
// and hold only letters, digits and underscores, which is what GoogleTest accepts in a
// parameterized test name.
struct ObjectCase {
    const char* name;
    LwoModel (*build)();
};

const ObjectCase kObjects[] = {
    {"hall", ShowObjects::hall},
    {"camera_paths", ShowObjects::cameraPaths},
    {"paths", ShowObjects::paths},
    {"creature", ShowObjects::creatureBody},
    {"scene9_model", ShowObjects::scene9Model},
};

// Printed into the listed test names: the default print would show the pointers' bytes.
void PrintTo(const ObjectCase& c, std::ostream* out) {
    *out << c.name;
}

class LwoObjectFile : public testing::TestWithParam<ObjectCase> {};

// Round trip through the writer and the strict reader. The counts are compared layer by layer, so
// a layer dropped, merged or reordered shows up here before the tests that look at shapes.
TEST_P(LwoObjectFile, ReadsAsWrittenWithNothingTheShowSkips) {
    const LwoModel model = GetParam().build();
    const LwoFile file = readLwoFile(writeLwo(model));
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(file.problems.empty()) << file.problems.front();
    ASSERT_EQ(file.layers.size(), model.layers.size());
    for (size_t i = 0; i < model.layers.size(); ++i) {
        EXPECT_EQ(file.layers[i].number, i);
        EXPECT_EQ(file.layers[i].name, model.layers[i].name);
        EXPECT_EQ(file.layers[i].points.size(), model.layers[i].points.size());
        EXPECT_EQ(file.triangles(i).size(), model.layers[i].triangles.size());
        EXPECT_EQ(file.layers[i].polygons.size(), model.layers[i].triangles.size());
        // LWO2 stores a point index in two bytes below 0xFF00 and in four bytes from there on.
        // With fewer than 0xFF00 (65280) points in a layer, no index needs the long form.
        EXPECT_LT(file.layers[i].points.size(), 0xFF00u) << "two-byte indices";
    }
    EXPECT_EQ(file.tags, model.tags);
}

// Writes the object to a scratch file, lets assimp summarise it, and compares that summary with
// the model in memory rather than with either reader. The file is removed before the first
// assertion, so a failing test does not leave it behind.
TEST_P(LwoObjectFile, AssimpCountsWhatWasWritten) {
    const LwoModel model = GetParam().build();
    const std::string path =
        writeScratchFile(std::string(GetParam().name) + ".lwo", writeLwo(model));
    const auto info = assimpInfo(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(info.count("Faces")) << "assimp could not open " << path;
    size_t triangles = 0;
    // The box starts from a real point, not from zero, because a model that does not surround the
    // origin would otherwise get a box stretched to include it. This needs layer 0 to have at
    // least one point.
    P3 lo = model.layers[0].points[0];
    P3 hi = lo;
    for (const LwoLayerData& layer : model.layers) {
        triangles += layer.triangles.size();
        for (const P3& p : layer.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    EXPECT_EQ(std::stoul(info.at("Meshes")), model.layers.size());
    EXPECT_EQ(std::stoul(info.at("Faces")), triangles);
    EXPECT_EQ(std::stoul(info.at("Materials")), 1u);
    P3 seenLo{};
    P3 seenHi{};
    // The bounds arrive as text such as "(1.0 2.0 3.0)", with possible spaces in front. All three
    // numbers must parse, or the comparison below would run on the zeros the corners start with.
    ASSERT_EQ(std::sscanf(info.at("Minimum point").c_str(), " (%f %f %f)", &seenLo.x, &seenLo.y,
                          &seenLo.z),
              3);
    ASSERT_EQ(std::sscanf(info.at("Maximum point").c_str(), " (%f %f %f)", &seenHi.x, &seenHi.y,
                          &seenHi.z),
              3);
    // assimp turns LightWave's left-handed axes into right-handed ones by negating the third
    // file coordinate.
    EXPECT_LT(length(P3{seenLo.x, seenLo.y, -seenHi.z} - lo), 1e-3f);
    // Negating an axis also swaps its ends, so the upper z comes from the reported minimum. A
    // model running from z = 2 to 5 is reported as -5 to -2, and -seenLo.z gives back 5.
    EXPECT_LT(length(P3{seenHi.x, seenHi.y, -seenLo.z} - hi), 1e-3f);
}

// Feeds the same bytes to the show's own loader and to the strict reader and expects the same
// result from both. Floats are compared exactly because both sides decode the same stored values
// and only reorder them. The size checks are ASSERTs since the loops after them index both sides.
TEST_P(LwoObjectFile, ProgramReaderSeesWhatTheStrictReaderSees) {
    const std::vector<uint8_t> bytes = writeLwo(GetParam().build());
    const LwoFile strict = readLwoFile(bytes);
    LwoObject object;
    ASSERT_TRUE(object.loadBytes(bytes.data(), bytes.size())) << object.failureReason();
    EXPECT_EQ(object.stoppedAtChunk(), 0u);
    EXPECT_FALSE(object.ranOutOfData());
    EXPECT_EQ(object.tags, strict.tags);
    ASSERT_EQ(object.layerCount(), strict.layers.size());
    for (size_t i = 0; i < strict.layers.size(); ++i) {
        SCOPED_TRACE(i);
        const LwoLayer& layer = object.layers[i];
        const LwoFileLayer& expected = strict.layers[i];
        EXPECT_EQ(layer.number, expected.number);
        EXPECT_EQ(layer.name, expected.name);
        ASSERT_EQ(layer.points.size(), expected.points.size());
        for (size_t k = 0; k < expected.points.size(); ++k) {
            EXPECT_EQ(layer.points[k].x, expected.points[k].x);
            EXPECT_EQ(layer.points[k].y, expected.points[k].y);
            EXPECT_EQ(layer.points[k].z, expected.points[k].z);
        }
        ASSERT_EQ(static_cast<size_t>(layer.polygonCount()), expected.polygons.size());
        for (size_t p = 0; p < expected.polygons.size(); ++p) {
            // corners() gives the start of this polygon's indices in the layer, and vertexCount
            // tells how many belong to it. Comparing whole lists also checks the winding order, on
            // which the normals depend.
            const int32_t* corners = layer.corners(static_cast<int32_t>(p));
            EXPECT_EQ(std::vector<uint32_t>(corners, corners + layer.polygons[p].vertexCount),
                      expected.polygons[p]);
        }
        EXPECT_EQ(static_cast<size_t>(layer.vertexMapCount()), expected.vertexMapTypes.size());
        EXPECT_EQ(static_cast<size_t>(layer.clipCount()), expected.clipFiles.size());
        EXPECT_EQ(static_cast<size_t>(layer.surfaceCount()), expected.surfaces.size());
        // Only the first map's entries are compared, and a layer without one, such as a plain
        // path, skips this. An entry is a point index with two values, read here as components 0
        // and 1.
        if (!expected.firstMap.empty()) {
            const LwoVertexMap& map = layer.vertexMaps.at(0);
            ASSERT_EQ(static_cast<size_t>(map.entryCount()), expected.firstMap.size());
            for (size_t e = 0; e < expected.firstMap.size(); ++e) {
                EXPECT_EQ(static_cast<uint32_t>(map.points[e]), expected.firstMap[e].first);
                EXPECT_EQ(map.value(static_cast<int32_t>(e), 0), expected.firstMap[e].second[0]);
                EXPECT_EQ(map.value(static_cast<int32_t>(e), 1), expected.firstMap[e].second[1]);
            }
        }
    }
    // The loader's triangleIndices is expected to hold layer 0 alone, flattened to a, b, c per
    // triangle. Two triangles (0, 1, 2) and (2, 1, 3) become 0, 1, 2, 2, 1, 3. A layer 0 without
    // points must leave the list empty.
    std::vector<int32_t> triangles;
    if (!strict.layers[0].points.empty()) {
        for (const Triangle& t : strict.triangles(0)) {
            triangles.insert(triangles.end(), {static_cast<int32_t>(t.a), static_cast<int32_t>(t.b),
                                               static_cast<int32_t>(t.c)});
        }
    }
    EXPECT_EQ(object.triangleIndices, triangles);
}

// Builds and writes the object twice and compares the bytes, so a builder that keeps state between
// calls or draws on an unseeded random source fails here.
TEST_P(LwoObjectFile, IsTheSameOnEveryRun) {
    EXPECT_EQ(writeLwo(GetParam().build()), writeLwo(GetParam().build()));
}

// The row's name replaces the default numeric suffix, giving test names that end in /hall or
// /creature.
INSTANTIATE_TEST_SUITE_P(ShowObjects, LwoObjectFile, testing::ValuesIn(kObjects),
                         [](const testing::TestParamInfo<ObjectCase>& param) {
                             return std::string(param.param.name);
                         });

// Goes through the writer and the strict reader on purpose: the scene tests then see points in
// program coordinates, after the reader's axis swap, as the show would.
LwoFile readObject(LwoModel (*build)()) {
    return readLwoFile(writeLwo(build()));
}

// --- Entry 2: the hall -------------------------------------------------------------------

TEST(HallObject, IsOneTexturedLayerWithOneSurfaceAndAClip) {
    const LwoFile file = readObject(ShowObjects::hall);
    ASSERT_EQ(file.layers.size(), 1u);
    const LwoFileLayer& layer = file.layers[0];
    EXPECT_EQ(layer.polygonType, "FACE");
    EXPECT_EQ(layer.surfaces.size(), 1u);
    ASSERT_EQ(layer.clipFiles.size(), 1u);
    EXPECT_FALSE(layer.clipFiles[0].empty());
    ASSERT_FALSE(layer.vertexMapTypes.empty());
    EXPECT_EQ(layer.vertexMapTypes[0], "TXUV");
    EXPECT_EQ(layer.firstMapDimension, 2);
    ASSERT_EQ(layer.firstMap.size(), layer.points.size());
    for (size_t i = 0; i < layer.firstMap.size(); ++i) {
        // Entry i belonging to point i is what lets the texture test below look up a point's UV as
        // firstMap[i] without searching.
        ASSERT_EQ(layer.firstMap[i].first, i) << "entry i names point i";
    }
    const size_t triangles = file.triangles(0).size();
    EXPECT_EQ(triangles, layer.polygons.size()) << "triangles only";
    EXPECT_GE(triangles, 5000u);
    EXPECT_LE(triangles, 20000u);
}

TEST(HallObject, IsClosedWithNormalsIntoTheRoomAroundTheOrigin) {
    const LwoFile file = readObject(ShowObjects::hall);
    const std::vector<P3>& p = file.layers[0].points;
    const std::vector<Triangle> t = file.triangles(0);
    // The volume check after this means something only for a closed mesh, where each edge is
    // shared by matching triangles, so closedness is checked first.
    EXPECT_EQ(unpairedEdges(p, t), 0u);
    // Reader normals into the room make the enclosed volume negative; its size is the air of
    // the hall: 24 x 24 x 10, less four 2 x 2 pillars, plus the 10 x 10 x 2 well and the
    // corridors (two 10 x 4 x 4, one 11 x 4 x 4).
    EXPECT_NEAR(readerVolume(p, t), -(5760.0 - 160.0 + 200.0 + 320.0 + 176.0), 0.5);
    // A ray leaving a closed mesh from inside crosses the surface an odd number of times, and from
    // outside an even number.
    EXPECT_EQ(crossingsAlongX(p, t, {0.0f, 0.0f, 0.0f}) % 2, 1) << "the origin is inside";
    const HallModel hall;
    for (const Triangle& tri : t) {
        const P3 centre = (p[tri.a] + p[tri.b] + p[tri.c]) * (1.0f / 3.0f);
        const P3 n = normalized(readerNormal(p[tri.a], p[tri.b], p[tri.c]));
        // Steps 0.05 off the triangle's centre to both sides: the normal side must be air and the
        // other side solid. This ties each triangle to the hall's own shape and catches a single
        // flipped face that the total volume could hide.
        ASSERT_TRUE(hall.contains(centre + n * 0.05f));
        ASSERT_FALSE(hall.contains(centre - n * 0.05f));
    }
}

TEST(HallObject, TextureRunsOnWithoutSeamsAcrossEachFlatSurface) {
    const LwoFile file = readObject(ShowObjects::hall);
    const LwoFileLayer& layer = file.layers[0];
    // Points at the same place on surfaces facing the same way carry the same UV, and wall
    // pictures stand upright: v grows with height.
    std::map<std::tuple<long, long, long, long, long, long>, std::array<float, 2>> seen;
    int upright = 0;
    for (const Triangle& t : file.triangles(0)) {
        const P3 n =
            normalized(readerNormal(layer.points[t.a], layer.points[t.b], layer.points[t.c]));
        for (uint32_t i : {t.a, t.b, t.c}) {
            const P3 p = layer.points[i];
            const auto key = std::make_tuple(std::lround(p.x * 100), std::lround(p.y * 100),
                                             std::lround(p.z * 100), std::lround(n.x),
                                             std::lround(n.y), std::lround(n.z));
            const std::array<float, 2> uv = layer.firstMap[i].second;
            ASSERT_TRUE(std::isfinite(uv[0]) && std::isfinite(uv[1]));
            // emplace keeps the first UV stored under a key. When the key is already taken, fresh
            // is false and at points to that earlier UV, which must equal this one exactly.
            const auto [at, fresh] = seen.emplace(key, uv);
            ASSERT_TRUE(fresh || at->second == uv) << "seam at " << p.x << " " << p.y << " " << p.z;
        }
        if (std::fabs(n.y) < 0.1f) {
            const P3 a = layer.points[t.a];
            const P3 b = layer.points[t.b];
            // A level edge says nothing about which way v runs, so only wall edges from a to b
            // with a height difference are judged.
            if (a.y != b.y) {
                const float dv = layer.firstMap[t.b].second[1] - layer.firstMap[t.a].second[1];
                // An edge whose v rises with height adds 1 and one running the other way takes off
                // 1000, so the sum stays positive only while right edges outnumber wrong ones by
                // more than a thousand to one.
                upright += (dv > 0.0f) == (b.y > a.y) ? 1 : -1000;
            }
        }
    }
    EXPECT_GT(upright, 0);
}

TEST(HallObject, FitsTheLightAndTheView) {
    const LwoFile file = readObject(ShowObjects::hall);
    float farthest = 0.0f;
    for (const P3& q : file.layers[0].points) {
        farthest = std::max(farthest, length(q));
    }
    EXPECT_LT(farthest, 40.0f);
    EXPECT_GT(farthest, 15.0f);
}

// --- Entry 4: the paths, and where the tentacles leave the hall ----------------------------

constexpr bool kTentacleReversed[8] = {false, true, true, false, true, false, true, false};

// Some paths are stored end first. This returns a copy in the order the show walks them, so that
// point 0 is the start and points 0 and 1 form the first segment.
std::vector<P3> programPath(const LwoFileLayer& layer, bool reversed) {
    std::vector<P3> p = layer.points;
    if (reversed) {
        std::reverse(p.begin(), p.end());
    }
    return p;
}

// The point and normal mean something only when found is true; the default value stands for a
// miss.
struct Hit {
    bool found = false;
    P3 point;
    P3 normal;
};

// Where the first segment of a path pierces the mesh: the first triangle in index order whose
// plane the segment meets within it and whose angles around the point add up to a full turn.
Hit firstPierce(const std::vector<P3>& v, const std::vector<Triangle>& tris, P3 a, P3 b) {
    // With the plane written as dot(n, x) + d = 0, f is the weight of a in the blend a * f + b *
    // (1 - f). For the plane x = 0, a at x = -1 and b at x = 3, f is -3 / -4 = 0.75, and the blend
    // gives -0.75 + 0.75 = 0.
    for (const Triangle& t : tris) {
        const P3 c0 = v[t.a];
        const P3 c1 = v[t.b];
        const P3 c2 = v[t.c];
        const P3 n = normalized(cross(c2 - c0, c1 - c0));
        const float d = -dot(n, c1);
        const float f = -(dot(n, b) + d) / dot(n, a - b);
        // Written as a negated range test so that NaN is rejected too. A segment parallel to the
        // plane divides by zero and gives infinity or NaN, and both end up here.
        if (!(f >= 0.0f && f <= 1.0f)) {
            continue;
        }
        const P3 x = a * f + b * (1.0f - f);
        const P3 l0 = normalized(x - c0);
        const P3 l1 = normalized(x - c1);
        const P3 l2 = normalized(x - c2);
        auto angle = [](P3 p, P3 q) {
            // Rounding can push the dot product of two unit vectors slightly past 1, where acos
            // returns NaN, so it is clamped first.
            return std::acos(std::max(-1.0, std::min(1.0, static_cast<double>(dot(p, q)))));
        };
        // Seen from a point inside the triangle, the three corners span a full turn, 2 pi or about
        // 6.2832; from a point outside it the angles add up to less. The limit 6.28 leaves a
        // little room for rounding.
        if (angle(l0, l1) + angle(l1, l2) + angle(l0, l2) > 6.28) {
            return {true, x, n};
        }
    }
    return {};
}

TEST(PathsObject, HasTheTubeAndEightTentacleLayers) {
    const LwoFile file = readObject(ShowObjects::paths);
    ASSERT_EQ(file.layers.size(), 9u);
    for (const LwoFileLayer& layer : file.layers) {
        EXPECT_GE(layer.points.size(), 2u);
    }
}

// Walks the tube in the show's order, reversed from the file, and checks its length, spacing and
// clearance from the walls.
TEST(PathsObject, TubeWindsEvenlyThroughTheHallNearTheLight) {
    const LwoFile file = readObject(ShowObjects::paths);
    const std::vector<P3> tube = programPath(file.layers[0], true);
    const P3 first = normalized(tube[1] - tube[0]);
    EXPECT_LT(std::fabs(first.y), 0.9f) << "first segment after the reversal";
    float total = 0.0f;
    for (size_t i = 1; i < tube.size(); ++i) {
        total += length(tube[i] - tube[i - 1]);
    }
    EXPECT_GT(total, 100.0f);
    EXPECT_LT(total, 150.0f);
    // There is one segment fewer than there are points, hence the size minus one. Each segment may
    // differ from this mean by 5 percent: at a mean of 0.5, that is 0.475 to 0.525.
    const float mean = total / static_cast<float>(tube.size() - 1);
    const HallModel hall;
    for (size_t i = 0; i < tube.size(); ++i) {
        EXPECT_LT(length(tube[i]), 10.5f);
        EXPECT_TRUE(hall.containsWithMargin(tube[i], 0.6f)) << "tube point " << i;
        if (i > 0) {
            EXPECT_NEAR(length(tube[i] - tube[i - 1]), mean, 0.05f * mean);
        }
    }
}

TEST(PathsObject, EveryTentacleLeavesAFlatPartOfAWall) {
    const LwoFile paths = readObject(ShowObjects::paths);
    const LwoFile hallFile = readObject(ShowObjects::hall);
    const std::vector<P3>& v = hallFile.layers[0].points;
    const std::vector<Triangle> tris = hallFile.triangles(0);
    const HallModel hall;
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("tentacle " + std::to_string(k));
        // Layer 0 holds the tube, so tentacle k is in layer k + 1, while the reversal table is
        // indexed by k itself.
        const std::vector<P3> path =
            programPath(paths.layers[static_cast<size_t>(k) + 1], kTentacleReversed[k]);
        ASSERT_GE(path.size(), 3u);
        EXPECT_FALSE(hall.contains(path[0])) << "point 0 behind the wall";
        EXPECT_TRUE(hall.contains(path[1])) << "point 1 in the hall";
        // A y part of at most 0.994 keeps the first segment about 6 degrees or more away from
        // vertical.
        EXPECT_LE(std::fabs(normalized(path[1] - path[0]).y), 0.994f);
        const Hit hit = firstPierce(v, tris, path[0], path[1]);
        ASSERT_TRUE(hit.found);
        EXPECT_LT(std::fabs(hit.normal.y), 0.1f) << "a wall, not floor or ceiling";
        // Point 0 lies behind the wall and point 1 in the hall, so a normal that agrees with this
        // direction points into the room. firstPierce's cross product order decides the sign.
        EXPECT_GT(dot(hit.normal, path[1] - path[0]), 0.0f) << "normal into the room";
        // Flat wall for the decal (radius 1.4) and the tube (radius 0.3): every triangle that
        // comes within 1.7 of the hit lies in the hit's plane.
        for (const Triangle& t : tris) {
            const P3 c[3] = {v[t.a], v[t.b], v[t.c]};
            bool near = false;
            for (const P3& q : c) {
                // Nearness is measured to the corners. As soon as one is near, all three must lie
                // in the hit's plane, so a triangle that bends away around a wall's edge fails.
                near = near || length(q - hit.point) < 1.7f;
            }
            if (near) {
                for (const P3& q : c) {
                    ASSERT_LT(std::fabs(dot(q - hit.point, hit.normal)), 1e-4f);
                }
            }
        }
        float along = 0.0f;
        for (size_t i = 1; i < path.size(); ++i) {
            // Point 1 sits just in front of the wall; from point 2 on the whole tube fits.
            EXPECT_TRUE(hall.containsWithMargin(path[i], i == 1 ? 0.0f : 0.35f)) << "point " << i;
            along += length(path[i] - path[i - 1]);
        }
        EXPECT_GE(along, 4.0f);
        EXPECT_LE(along, 8.0f);
    }
}

// --- Entry 3: camera, target and ball curves ---------------------------------------------

// A curve evaluated by the program's own spline, as the camera path and the tubes do.
class ProgramCurve {
public:
    explicit ProgramCurve(const std::vector<P3>& points) {
        std::vector<Vec3> v;
        for (const P3& p : points) {
            v.emplace_back(p.x, p.y, p.z);
        }
        spline_.init(static_cast<uint32_t>(v.size()), v.data(), nullptr, true, false);
    }
    // Callers pass t from 0 to 1, covering the whole curve.
    P3 at(float t) const {
        const Vec3 v = spline_.evaluate(t);
        return {v.x, v.y, v.z};
    }

private:
    Spline spline_;
};

// Parallel lists: start[i], end[i] and camera[i] come from the same layer, while target[i] is
// matched to them only by its place among the target layers. Reordering layers in the model can
// therefore pair a camera with the wrong target.
struct Curves {
    std::vector<int> start;
    std::vector<int> end;
    std::vector<std::vector<P3>> camera;
    std::vector<std::vector<P3>> target;
    std::vector<P3> ball;
};

Curves readCurves(const LwoFile& file) {
    Curves c;
    for (const LwoFileLayer& layer : file.layers) {
        if (layer.name.find("camera") != std::string::npos) {
            // The frame range is the part of the name before the first space. For "0-120 camera",
            // range is "0-120" and dash is 1; atoi stops at the dash and gives 0, and the text
            // after it gives 120.
            const std::string range = layer.name.substr(0, layer.name.find(' '));
            const size_t dash = range.find('-');
            c.start.push_back(std::atoi(range.c_str()));
            c.end.push_back(std::atoi(range.c_str() + dash + 1));
            c.camera.push_back(layer.points);
        }
        if (layer.name.find("target") != std::string::npos) {
            c.target.push_back(layer.points);
        }
    }
    // The ball has no keyword in its name and is found by position alone. With fewer than 14
    // layers the curve stays empty.
    c.ball = file.layers.size() > 13 ? file.layers[13].points : std::vector<P3>{};
    return c;
}

struct Shot {
    P3 eye;
    P3 target;
};

// Eye and target at a frame, as the camera path finds them: the segment whose end frame the
// frame has not passed, at t = (frame - start) / (end - start), on the program's splines.
Shot shotAt(const Curves& c, int frame) {
    size_t s = 0;
    // A frame equal to a segment's end still belongs to that segment. With ranges 0-100 and
    // 100-250, frame 100 is the first segment at t = 1 and frame 175 the second at 75 / 150 = 0.5.
    // The frame must not exceed the last end, since nothing else stops the search.
    while (c.end[s] < frame) {
        ++s;
    }
    const float t =
        static_cast<float>(frame - c.start[s]) / static_cast<float>(c.end[s] - c.start[s]);
    return {ProgramCurve(c.camera[s]).at(t), ProgramCurve(c.target[s]).at(t)};
}

TEST(CameraPathsObject, NamesPairCamerasWithTargetsAndLeaveLayer13ForTheBall) {
    const LwoFile file = readObject(ShowObjects::cameraPaths);
    ASSERT_EQ(file.layers.size(), 15u);
    int cameras = 0;
    int targets = 0;
    for (const LwoFileLayer& layer : file.layers) {
        const bool camera = layer.name.find("camera") != std::string::npos;
        const bool target = layer.name.find("target") != std::string::npos;
        EXPECT_FALSE(camera && target) << layer.name;
        // A bool adds 0 or 1. Seven cameras, seven targets and the ball make up the 15 layers.
        cameras += camera;
        targets += target;
        EXPECT_GE(layer.points.size(), 2u);
    }
    EXPECT_EQ(cameras, 7);
    EXPECT_EQ(targets, 7);
    EXPECT_EQ(file.layers[13].name.find("camera"), std::string::npos);
    EXPECT_EQ(file.layers[13].name.find("target"), std::string::npos);
    const Curves c = readCurves(file);
    ASSERT_EQ(c.start.size(), 7u);
    EXPECT_EQ(c.start[0], 0);
    for (size_t i = 0; i < c.start.size(); ++i) {
        EXPECT_GT(c.end[i], c.start[i]);
        if (i > 0) {
            // Adjoining segments share their boundary frame, which leaves no frame without a
            // camera.
            EXPECT_EQ(c.start[i], c.end[i - 1]) << "ranges follow on";
        }
    }
    EXPECT_GE(c.end.back(), 909) << "scene 7 lasts until frame 908";
}

TEST(CameraPathsObject, CameraStaysInTheHallAndNeverSitsOnItsTarget) {
    const Curves c = readCurves(readObject(ShowObjects::cameraPaths));
    ASSERT_EQ(c.camera.size(), c.target.size());
    const HallModel hall;
    // Starting from frame 0's own eye makes the first distance zero, so the jump check needs no
    // special case. Later steps also cross from one segment's curve to the next, where a mismatch
    // between their ends would show.
    P3 lastEye = shotAt(c, 0).eye;
    for (int frame = 0; frame <= c.end.back(); ++frame) {
        const auto [eye, target] = shotAt(c, frame);
        ASSERT_GT(length(target - eye), 1.0f) << "frame " << frame;
        ASSERT_TRUE(hall.containsWithMargin(eye, 0.2f)) << "frame " << frame;
        // The view direction stays about 26 degrees or more away from straight up or down, since
        // acos(0.9) is 25.8 degrees.
        ASSERT_LT(std::fabs(normalized(target - eye).y), 0.9f) << "frame " << frame;
        ASSERT_LT(length(eye - lastEye), 0.5f) << "no jump at frame " << frame;
        lastEye = eye;
    }
}

TEST(CameraPathsObject, LooksAtTheTentaclesWhileTheyComeOut) {
    const Curves c = readCurves(readObject(ShowObjects::cameraPaths));
    const std::vector<WallSpot> spots = HallModel::tentacleSpots();
    // Tentacles start at frame 347 and are out within a few seconds; the wall where they
    // leave it should be in view (within 45 degrees of the view axis) until frame 500.
    for (int frame = 350; frame <= 500; frame += 5) {
        const auto [eye, target] = shotAt(c, frame);
        const P3 forward = normalized(target - eye);
        int seen = 0;
        for (const WallSpot& spot : spots) {
            // Both vectors have unit length, so their dot product is the cosine of the angle
            // between them. It must exceed cos(45 degrees), about 0.707. Only the direction counts
            // here, not whether a pillar stands in between.
            seen += dot(normalized(spot.point - eye), forward) > std::cos(0.25f * 3.14159265f);
        }
        EXPECT_GE(seen, 6) << "frame " << frame;
    }
}

TEST(CameraPathsObject, BallRunsAlongsideTheTube) {
    const Curves c = readCurves(readObject(ShowObjects::cameraPaths));
    const std::vector<P3> tube = programPath(readObject(ShowObjects::paths).layers[0], true);
    const HallModel hall;
    const ProgramCurve ballCurve(c.ball);
    const ProgramCurve tubeCurve(tube);
    // The tube is sampled once, at 2001 points, instead of being evaluated again for each frame.
    // For a length of 100 to 150 the samples lie roughly 0.05 to 0.075 apart, fine enough for the
    // 0.5 and 3.0 limits below.
    std::vector<P3> tubePoints;
    for (int i = 0; i <= 2000; ++i) {
        tubePoints.push_back(tubeCurve.at(i / 2000.0f));
    }
    int nearTube = 0;
    const int frames = c.end.back();
    for (int frame = 0; frame <= frames; ++frame) {
        const P3 ball = ballCurve.at(static_cast<float>(frame) / frames);
        EXPECT_TRUE(hall.containsWithMargin(ball, 0.3f));
        float closest = 1e9f;
        for (const P3& q : tubePoints) {
            closest = std::min(closest, length(q - ball));
        }
        // Counts the frames where the ball is clear of the tube's centre line yet still close to
        // it.
        nearTube += closest > 0.5f && closest < 3.0f;
    }
    // Multiplying before dividing keeps the integer division precise: 909 frames give 8181 / 10 =
    // 818, whereas dividing first would give 810.
    EXPECT_GT(nearTube, frames * 9 / 10);
}

// --- Entry 5: the creature ---------------------------------------------------------------

// The creature's points as the show turns them after loading: by the program's own
// setRotationAxis(pi / 2, 1, 0, 0).
std::vector<P3> creatureSpace(const LwoFileLayer& layer) {
    Mat4 turn;
    turn.setRotationAxis(3.14159265358979 / 2.0, 1.0f, 0.0f, 0.0f);
    std::vector<P3> q;
    for (const P3& p : layer.points) {
        Vec3 v(p.x, p.y, p.z);
        turn.transformPoint(v);
        // Points keep their order, so triangle indices from the file remain valid for the turned
        // points.
        q.push_back({v.x, v.y, v.z});
    }
    return q;
}

TEST(CreatureObject, IsOneClosedLayerWithOutwardNormals) {
    const LwoFile file = readObject(ShowObjects::creatureBody);
    ASSERT_EQ(file.layers.size(), 1u);
    const std::vector<Triangle> t = file.triangles(0);
    EXPECT_EQ(t.size(), file.layers[0].polygons.size());
    EXPECT_EQ(unpairedEdges(file.layers[0].points, t), 0u);
    EXPECT_GT(readerVolume(file.layers[0].points, t), 5.0);
    // A rotation keeps both volume and orientation, so the sign must come out positive here as
    // well; a turn that mirrored the points would make it negative.
    EXPECT_GT(readerVolume(creatureSpace(file.layers[0]), t), 5.0);
}

TEST(CreatureObject, HasARimAtTheRibbonRootsAndFinsAlongThem) {
    const LwoFile file = readObject(ShowObjects::creatureBody);
    const std::vector<P3> q = creatureSpace(file.layers[0]);
    int rim = 0;
    float lowest = 0.0f;
    for (const P3& p : q) {
        // Picks out points in the plane z = 0 whose distance from the z axis is within 0.01 of
        // 2.7375, the radius of the root circle.
        rim += std::fabs(p.z) < 1e-4f && std::fabs(std::hypot(p.x, p.y) - 2.7375f) < 0.01f;
        lowest = std::min(lowest, p.z);
    }
    EXPECT_GE(rim, 8) << "rim points on the root circle";
    EXPECT_GT(lowest, -1e-4f) << "the ribbons hang below the body";
    for (int k = 0; k < 8; ++k) {
        // Eight directions 45 degrees apart, from 22.5 for k = 0 to 337.5 for k = 7.
        const float a = (22.5f + 45.0f * static_cast<float>(k)) * 3.14159265f / 180.0f;
        const P3 dir{std::cos(a), std::sin(a), 0.0f};
        // The body's farthest points in this direction are the fin's tip.
        float reach = 0.0f;
        for (const P3& p : q) {
            reach = std::max(reach, dot(p, dir));
        }
        // Measured from the root circle at 2.7375, the lower limit asks a fin to stand out by at
        // least 2.4.
        EXPECT_GE(reach, 5.1375f);
        EXPECT_LE(reach, 5.3f);
        for (const P3& p : q) {
            if (dot(p, dir) > reach - 1e-4f) {
                // Removing the part along dir leaves the sideways offset. With dir (1, 0, 0), a
                // tip point (5.2, 0.05, 0) leaves (0, 0.05, 0), whose length 0.05 is within the
                // limit.
                const P3 off = p - dir * dot(p, dir);
                EXPECT_LT(length(off), 0.07f) << "tip of fin " << k << " off its root line";
            }
        }
    }
}

// --- Entry 6: the scene 9 model -----------------------------------------------------------

TEST(Scene9Object, IsOneLargeClosedLayerWithOutwardNormals) {
    const LwoFile file = readObject(ShowObjects::scene9Model);
    ASSERT_EQ(file.layers.size(), 1u);
    const std::vector<P3>& p = file.layers[0].points;
    const std::vector<Triangle> t = file.triangles(0);
    EXPECT_EQ(t.size(), file.layers[0].polygons.size());
    EXPECT_EQ(unpairedEdges(p, t), 0u);
    // Positive here, where the hall's volume is negative: this model is seen from outside, so its
    // normals face away from the enclosed space.
    EXPECT_GT(readerVolume(p, t), 10.0);
    float reach = 0.0f;
    for (const P3& q : p) {
        reach = std::max(reach, length(q));
    }
    // Far enough out that, tumbling at (-2, 0, -13) before a 90 degree camera, its lines cross
    // the scanner's fourth lens above the centre; not so far that it reaches the camera.
    EXPECT_GT(reach, 9.0f);
    // The point (-2, 0, -13) is sqrt(173), about 13.15, from the origin, so a reach below 11
    // leaves more than 2 units between the origin and the model however it is turned.
    EXPECT_LT(reach, 11.0f);
}

} // namespace
