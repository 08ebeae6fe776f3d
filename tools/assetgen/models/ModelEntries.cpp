// The LightWave and 3D Studio model entries of both packs.
#include "tools/assetgen/models/ModelEntries.h"

#include "resources/PackWriter.h"
#include "tools/assetgen/models/HallModel.h"
#include "tools/assetgen/models/MachineRoom.h"
#include "tools/assetgen/models/ShowObjects.h"
#include "tools/assetgen/models/ShowPaths.h"
#include "tools/assetgen/models/SolidModels.h"
#include "tools/assetgen/models/StudioWriter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// The inner call names ShowObjects because an unqualified toFile here would find this vector
// overload, not the one for a single point.
std::vector<P3> toFile(const std::vector<P3>& points) {
    std::vector<P3> out;
    out.reserve(points.size());
    for (const P3& p : points) {
        out.push_back(ShowObjects::toFile(p));
    }
    return out;
}

// Takes points in program space and keeps their order. Adding 2 to the index, not subtracting 2
// from the unsigned size, keeps short curves from wrapping: five points give three triangles,
// fewer than three give none.
LwoLayerData pointLayer(const std::string& name, const std::vector<P3>& programPoints) {
    LwoLayerData layer;
    layer.name = name;
    layer.points = toFile(programPoints);
    // A strip of triangles along the curve, each point joined to the next two: the show reads
    // only the points of these layers, but tools that load faces alone can open the file.
    for (uint32_t i = 0; i + 2 < layer.points.size(); ++i) {
        layer.triangles.push_back({i, i + 1, i + 2});
    }
    return layer;
}

// Expects points already in file coordinates. One name serves as tag, layer and surface, and
// tagSurfaces is set on the layer.
LwoModel solidObject(const char* name, std::vector<P3> filePoints, std::vector<Triangle> tris) {
    LwoModel model;
    model.tags = {name};
    LwoLayerData layer;
    layer.name = name;
    layer.points = std::move(filePoints);
    layer.triangles = std::move(tris);
    layer.tagSurfaces = true;
    model.layers.push_back(std::move(layer));
    model.surfaces.push_back({name, {1.0f, 1.0f, 1.0f}, 1});
    return model;
}

// Turns a refused entry into an exception, so a build can't go on with a model missing.
void add(PackWriter& pack, uint16_t id, std::vector<uint8_t> bytes) {
    if (!pack.add(id, std::move(bytes))) {
        throw std::runtime_error("cannot add model entry " + std::to_string(id));
    }
}

} // namespace

namespace ShowObjects {

// Swaps x and z, so applying it twice gives the point back. A swap of two axes also mirrors the
// model.
P3 toFile(P3 program) {
    return {program.z, program.y, program.x};
}

// Goes from the creature's Z-up space straight to file order: (1, 2, 3) becomes (-2, 3, 1), which
// toFile would turn into the program point (1, 3, -2), with the creature's z now as height.
P3 creatureToFile(P3 creature) {
    return {-creature.y, creature.z, creature.x};
}

LwoModel hall() {
    const HallModel hall;
    LwoModel model;
    model.tags = {"walls"};
    LwoLayerData layer;
    layer.name = "walls";
    // The leading :: is needed: inside ShowObjects, the single-point toFile hides the vector
    // overload.
    layer.points = ::toFile(hall.points());
    layer.uv = hall.uv();
    layer.triangles = hall.triangles();
    layer.tagSurfaces = true;
    model.layers.push_back(std::move(layer));
    model.clipFile = "walls.jpg";
    model.surfaces.push_back({"walls", {1.0f, 1.0f, 1.0f}, 1});
    return model;
}

LwoModel cameraPaths() {
    const std::vector<CameraSegment> segments = ShowPaths::cameraSegments();
    LwoModel model;
    for (const CameraSegment& s : segments) {
        const std::string range = std::to_string(s.startFrame) + "-" + std::to_string(s.endFrame);
        model.layers.push_back(pointLayer(range + " camera", s.camera));
        // Six segments leave 12 layers, so the seventh camera makes 13 and the ball lands at index
        // 13, between that camera and its target. The size then goes on to 14 and 15, so the test
        // can't match again. Layers from there on sit one place later than plain camera and target
        // pairs would.
        if (model.layers.size() == 13) {
            model.layers.push_back(pointLayer("ball", ShowPaths::ballPath()));
        }
        model.layers.push_back(pointLayer("target", s.target));
    }
    return model;
}

LwoModel paths() {
    LwoModel model;
    std::vector<P3> tube = ShowPaths::tubePath();
    std::reverse(tube.begin(), tube.end());
    model.layers.push_back(pointLayer("tube", tube));
    for (int k = 0; k < 8; ++k) {
        std::vector<P3> path = ShowPaths::tentaclePath(k);
        // Only the point order changes; tentacle k stays at layer k + 1, after the tube.
        if (ShowPaths::tentacleStoredReversed(k)) {
            std::reverse(path.begin(), path.end());
        }
        model.layers.push_back(pointLayer("tentacle " + std::to_string(k), path));
    }
    return model;
}

LwoModel creatureBody() {
    const SolidMesh body = SolidModels::creatureBody();
    std::vector<P3> file;
    for (const P3& q : body.points) {
        file.push_back(creatureToFile(q));
    }
    return solidObject("body", std::move(file), body.triangles);
}

LwoModel scene9Model() {
    const SolidMesh knot = SolidModels::knot();
    return solidObject("knot", ::toFile(knot.points), knot.triangles);
}

} // namespace ShowObjects

// A failed add throws out of here, leaving the entries added before it in the pack.
void AddData2ModelEntries(PackWriter& data2) {
    add(data2, ShowObjects::kHallId, writeLwo(ShowObjects::hall()));
    add(data2, ShowObjects::kCameraPathsId, writeLwo(ShowObjects::cameraPaths()));
    add(data2, ShowObjects::kPathsId, writeLwo(ShowObjects::paths()));
    add(data2, ShowObjects::kCreatureId, writeLwo(ShowObjects::creatureBody()));
    add(data2, ShowObjects::kScene9ModelId, writeLwo(ShowObjects::scene9Model()));
}

void AddDataModelEntries(PackWriter& data) {
    add(data, ShowObjects::kMachineRoomId, writeStudio(MachineRoom::scene()));
}
