/*
 * Flies a camera along pairs of eye and target curves, one pair per segment, while an object
 * follows a single curve over the whole flight. The curves come from the layers of a model file,
 * and the layer names supply each camera's frame range. One frame number, derived from the music
 * time, drives both motions. In a frame, applyCamera should come before moveObject, because
 * moveObject advances that number after placing the object. A segment count of 0 means no path is
 * loaded and leaves the camera and object where they were.
 */
#include "effects/CameraPath.h"

#include "toolkit/StateSnapshot.h"

#include "models/lwo/LwoObject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A view direction within about 6.3 degrees of straight up or down counts as vertical, since
// acos(0.994) is about 6.3 degrees.
constexpr float kVertical = 0.994f;

bool nameHas(const char* name, const char* word) {
    return name != nullptr && std::strstr(name, word) != nullptr;
}

} // namespace

CameraPath::CameraPath() = default;

CameraPath::~CameraPath() = default;

// Resets side_ as well, because updateCamera falls back on it when the first view is vertical and
// no earlier side exists.
void CameraPath::clear() {
    objectPath_.clear();
    targetCurves_.reset();
    cameraCurves_.reset();
    startFrames_.reset();
    endFrames_.reset();
    segment_ = 0;
    segmentCount_ = 0;
    frame_ = 0;
    side_.set(1.0f, 0.0f, 0.0f);
}

// Reads only the text before the first space: "100-250 camera" gives start 100 and end 250, while
// "250 camera" sets end and leaves start as the caller had it. Text without leading digits counts
// as 0.
void CameraPath::parseFrameRange(const char* name, int32_t& start, uint32_t& end) {
    if (name == nullptr) {
        return;
    }
    const std::string token(name, std::strcspn(name, " "));
    const std::size_t dash = token.find('-');
    if (dash == std::string::npos) {
        end = static_cast<uint32_t>(std::atoi(token.c_str()));
        return;
    }
    start = static_cast<int32_t>(std::atoi(token.substr(0, dash).c_str()));
    end = static_cast<uint32_t>(std::atoi(token.substr(dash + 1).c_str()));
}

bool CameraPath::setUp(const CameraPathLayer* layers, uint32_t layerCount) {
    clear();
    if (layers == nullptr || layerCount < kMinimumLayers) {
        return false;
    }
    // One layer is set aside for the object and the rest are taken in pairs: 7 or 8 layers allow 3
    // segments.
    const uint32_t slots = (layerCount - 1) / 2;
    uint32_t cameras = 0;
    uint32_t targets = 0;
    for (uint32_t i = 0; i < layerCount; ++i) {
        cameras += nameHas(layers[i].name, "camera") ? 1 : 0;
        targets += nameHas(layers[i].name, "target") ? 1 : 0;
    }
    const uint32_t count = std::min(slots, std::min(cameras, targets));
    if (count == 0 || layers[kObjectLayer].pointCount < 2) {
        return false;
    }

    targetCurves_.reset(new Spline[count]);
    cameraCurves_.reset(new Spline[count]);
    // The zeros matter: a camera name without a dash sets no start, and its segment then begins at
    // frame 0.
    startFrames_.reset(new int32_t[count]());
    endFrames_.reset(new uint32_t[count]());
    uint32_t nextCamera = 0;
    uint32_t nextTarget = 0;
    bool complete = true;
    // Cameras and targets are paired by order of appearance, so the second camera layer looks at
    // the second target layer wherever they stand in the file. Surplus ones are ignored.
    for (uint32_t i = 0; i < layerCount; ++i) {
        const CameraPathLayer& layer = layers[i];
        if (nameHas(layer.name, "camera") && nextCamera < count) {
            complete = complete && layer.pointCount >= 2;
            parseFrameRange(layer.name, startFrames_[nextCamera], endFrames_[nextCamera]);
            cameraCurves_[nextCamera++].init(layer.pointCount, layer.points, nullptr, true, false);
        }
        if (nameHas(layer.name, "target") && nextTarget < count) {
            complete = complete && layer.pointCount >= 2;
            targetCurves_[nextTarget++].init(layer.pointCount, layer.points, nullptr, true, false);
        }
    }
    if (!complete) {
        clear();
        return false;
    }
    const CameraPathLayer& object = layers[kObjectLayer];
    objectPath_.init(object.pointCount, object.points, nullptr, true, false);
    // Set last, so that the other methods see a path only once its curves and ranges are complete.
    segmentCount_ = static_cast<int32_t>(count);
    return true;
}

bool CameraPath::load(const char* fileName) {
    LwoObject object;
    if (!object.load(fileName)) {
        clear();
        return false;
    }
    return takeLayers(object);
}

bool CameraPath::takeLayers(const LwoObject& object) {
    std::vector<CameraPathLayer> layers;
    layers.reserve(object.layers.size());
    for (const LwoLayer& layer : object.layers) {
        // These entries only borrow the names and points of object, which must outlive the setUp
        // call.
        layers.push_back(
            {layer.name.c_str(), layer.points.data(), static_cast<uint32_t>(layer.points.size())});
    }
    return setUp(layers.data(), static_cast<uint32_t>(layers.size()));
}

uint32_t CameraPath::lastEndFrame() const {
    return segmentCount_ > 0 ? endFrames_[segmentCount_ - 1] : 0;
}

void CameraPath::updateCamera() {
    if (segmentCount_ == 0) {
        return;
    }
    // Moves on by at most one segment per call and never back, so a jump in time over several
    // segments takes several calls to catch up. The end frame itself still belongs to the old
    // segment.
    if (endFrames_[segment_] < frame_ && segment_ + 1 < segmentCount_) {
        ++segment_;
    }
    const float start = static_cast<float>(startFrames_[segment_]);
    // Subtracted as floats because the end is unsigned and an integer difference could wrap. For a
    // range of 100 to 200, frame 150 gives t = 0.5.
    const float span = static_cast<float>(endFrames_[segment_]) - start;
    const float t = span != 0.0f ? (static_cast<float>(frame_) - start) / span : 0.0f;
    eye_ = cameraCurves_[segment_].evaluate(t);
    target_ = targetCurves_[segment_].evaluate(t);

    Vec3 forward = normalized(target_ - eye_);
    if (forward.y < -kVertical || forward.y > kVertical) {
        // Near the vertical the cross product with the y axis shrinks towards zero and its
        // direction becomes unstable. The last side_ is kept instead; it is horizontal, so it
        // stays at right angles to the snapped direction and the view does not roll suddenly.
        forward.set(0.0f, forward.y < 0.0f ? -1.0f : 1.0f, 0.0f);
    } else {
        side_ = normalized(cross(forward, Vec3(0.0f, 1.0f, 0.0f)));
    }
    const Vec3 up = normalized(cross(side_, forward));
    // The third axis is the reversed view direction because an OpenGL camera looks along its
    // negative z axis.
    orientation_.setBasis(side_, up, -forward);
    view_ = orientation_;
    view_.invertAffine();
}

void CameraPath::applyCamera() {
    updateCamera();
    view_.apply();
    // Issued after the rotation so that it acts on the points first: the world is moved to the
    // eye, then turned.
    glTranslatef(-eye_.x, -eye_.y, -eye_.z);
}

void CameraPath::placeObject() {
    if (segmentCount_ == 0) {
        return;
    }
    const uint32_t last = lastEndFrame();
    // Runs over the whole flight, not the current segment, and stays within 0 to 1 because
    // advanceFrame limits frame_ to the last end frame.
    const float u = last != 0 ? static_cast<float>(frame_) / static_cast<float>(last) : 0.0f;
    objectPosition_ = objectPath_.evaluate(u);
}

void CameraPath::advanceFrame(float musicTime) {
    const double frames = std::trunc((static_cast<double>(musicTime) - kSceneStart) *
                                     static_cast<double>(kFramesPerSecond));
    // Taken as unsigned: a time before the scene's start wraps to a large value.
    uint32_t next = 0;
    if (frames >= 0.0 && frames < 4294967296.0) {
        next = static_cast<uint32_t>(frames);
    } else if (frames < 0.0 && frames > -2147483648.0) {
        // Goes through a signed integer because converting a negative double straight to unsigned
        // is undefined. Here -3 becomes 4294967293, which the limit below turns into the last
        // frame; less than one frame early truncates to 0 and takes the first branch.
        next = static_cast<uint32_t>(static_cast<int64_t>(frames));
    } else {
        next = UINT32_MAX;
    }
    const uint32_t last = lastEndFrame();
    frame_ = next >= last ? last : next;
}

// The translation stays on the current matrix, so the caller has to save and restore it.
void CameraPath::moveObject(float musicTime) {
    placeObject();
    glTranslatef(objectPosition_.x, objectPosition_.y, objectPosition_.z);
    advanceFrame(musicTime);
}

// The curves and frame ranges are left out because only setUp and clear replace them.
void CameraPath::keepState(StateSnapshot& snapshot) {
    snapshot.keep(segment_);
    snapshot.keep(orientation_);
    snapshot.keep(view_);
    snapshot.keep(frame_);
    snapshot.keep(objectPosition_);
    snapshot.keep(eye_);
    snapshot.keep(target_);
    snapshot.keep(side_);
}
