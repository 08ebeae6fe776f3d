// The fly-through camera of scene 7, driven by curves drawn as point layers of one LightWave
// object: pairs of camera and target curves, each camera layer named with the frame range it
// serves ("0-130 camera": frames 0 to 130), and layer 13, the curve of an object (the chrome
// ball) that travels through the whole scene. The frame counter runs at 31 per second of
// music from the scene's start; the camera sits on the current camera curve and looks at the
// matching target curve with world Y up.
//
// updateCamera, placeObject and advanceFrame are CPU work; applyCamera and moveObject add the
// GL matrix calls on the current (modelview) matrix and change no other state.
#pragma once

#include "math/Mat4.h"
#include "math/Spline.h"
#include "math/Vec3.h"

#include <cstdint>
#include <memory>

class StateSnapshot;

class LwoObject;

// One point layer as the path reads it: its name (null for none) and its points.
struct CameraPathLayer {
    const char* name;
    const Vec3* points;
    uint32_t pointCount;
};

class CameraPath {
public:
    static constexpr uint32_t kObjectLayer = 13;
    static constexpr uint32_t kMinimumLayers = 14;
    static constexpr float kFramesPerSecond = 31.0f;
    static constexpr float kSceneStart = 113.7f;

    // Cleared: no curves, segment and frame 0.
    CameraPath();
    ~CameraPath();
    CameraPath(const CameraPath&) = delete;
    CameraPath& operator=(const CameraPath&) = delete;

    // Reads the LightWave file into a temporary LwoObject and takes its layers (takeLayers).
    // False when the file does not load or its layers are refused.
    bool load(const char* fileName);
    // setUp with the layers of a loaded LightWave object: each layer's name and points.
    bool takeLayers(const LwoObject& object);

    // Takes copies of the curves: layer 13 is the object's curve; in file order, each layer
    // whose name contains "camera" gives the next camera curve and the frame range parsed
    // from its name, each layer whose name contains "target" the next target curve. The number
    // of segments is the number of camera / target pairs found, at most
    // (layerCount - 1) / 2; further camera or target layers are ignored. False, leaving the
    // path cleared, with fewer than 14 layers, no pair, or fewer than 2 points in the object's
    // layer or in a layer taken as a curve.
    bool setUp(const CameraPathLayer* layers, uint32_t layerCount);
    // Back to the cleared state.
    void clear();

    // The frame range at the start of a layer name: the characters before the first blank
    // (or the whole name); with a '-' the number before it is the start and the one after it
    // the end, without one the leading number is the end and start stays as it was. Each
    // number is read as atoi reads it.
    static void parseFrameRange(const char* name, int32_t& start, uint32_t& end);

    // Advances to the next segment when the frame has passed the current segment's end (one
    // step per call, never past the last segment), evaluates the eye on the camera curve and
    // the target on the target curve, and builds orientation (columns side, up, backward) and
    // view (its inverse). When the view direction is within 6 degrees of vertical the side
    // vector of the previous call is kept, (1, 0, 0) before any.
    void updateCamera();
    // updateCamera, then multiplies view and the translation to -eye onto the current matrix.
    void applyCamera();

    // objectPosition = the object's curve at frame / last end frame.
    void placeObject();
    // frame = trunc((musicTime - 113.7) x 31), taken as unsigned and held at the last end
    // frame (a time before the scene's start also gives the last end frame).
    void advanceFrame(float musicTime);
    // placeObject, glTranslatef to objectPosition, then advanceFrame: the camera and the object
    // of a frame use the frame number computed during the frame before.
    void moveObject(float musicTime);

    int32_t segmentCount() const { return segmentCount_; }
    int32_t segment() const { return segment_; }
    uint32_t frame() const { return frame_; }
    void setFrame(uint32_t frame) { frame_ = frame; }
    int32_t startFrame(int32_t i) const { return startFrames_[i]; }
    uint32_t endFrame(int32_t i) const { return endFrames_[i]; }
    uint32_t lastEndFrame() const;
    const Spline& cameraCurve(int32_t i) const { return cameraCurves_[i]; }
    const Spline& targetCurve(int32_t i) const { return targetCurves_[i]; }
    const Spline& objectPath() const { return objectPath_; }

    const Mat4& orientation() const { return orientation_; }
    const Mat4& view() const { return view_; }
    const Vec3& eye() const { return eye_; }
    const Vec3& target() const { return target_; }
    const Vec3& objectPosition() const { return objectPosition_; }

    // Lists where the camera stands on the path (segment, frame, eye, target, side, matrices,
    // object position) in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    Spline objectPath_;
    std::unique_ptr<Spline[]> targetCurves_;
    std::unique_ptr<Spline[]> cameraCurves_;
    std::unique_ptr<int32_t[]> startFrames_;
    std::unique_ptr<uint32_t[]> endFrames_;
    int32_t segment_ = 0;
    int32_t segmentCount_ = 0;
    Mat4 orientation_;
    Mat4 view_;
    uint32_t frame_ = 0;
    Vec3 objectPosition_{0.0f, 0.0f, 0.0f};
    Vec3 eye_{0.0f, 0.0f, 0.0f};
    Vec3 target_{0.0f, 0.0f, 0.0f};
    Vec3 side_{1.0f, 0.0f, 0.0f};
};
