// Fuzz target for the fly-through camera: the bytes are an LWO2 file of camera, target and
// object curves. Whatever the reader keeps, the camera path either refuses it or takes it,
// and then every frame from before the first to past the last end gives a camera and an
// object position without reading outside its curves.
#include "models/lwo/LwoObject.h"
#include "effects/CameraPath.h"

#include <cmath>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LwoObject object;
    if (!object.loadBytes(data, size)) {
        return 0;
    }
    CameraPath path;
    if (!path.takeLayers(object)) {
        require(path.segmentCount() == 0);
        return 0;
    }
    require(path.segmentCount() >= 1 &&
            static_cast<uint32_t>(path.segmentCount()) <= (object.layerCount() - 1) / 2);
    const uint32_t last = path.lastEndFrame();
    const uint32_t step = last / 64 + 1;
    for (uint64_t frame = 0; frame <= static_cast<uint64_t>(last) + 2 * step; frame += step) {
        path.setFrame(static_cast<uint32_t>(frame));
        path.updateCamera();
        path.placeObject();
        require(path.segment() >= 0 && path.segment() < path.segmentCount());
    }
    for (float t : {0.0f, 113.7f, 120.0f, 1e9f, -1e9f}) {
        path.advanceFrame(t);
        require(path.frame() <= last);
    }
    return 0;
}
