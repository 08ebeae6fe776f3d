// A procession of small textured ellipsoids moving along a spline, evenly spaced, each turned
// to face its direction of travel and drawn from one display list. A follower that reaches the
// end of the path starts again near its beginning. Each has a charge counter that the
// lightning arcs raise; the charge brightens it (0.3 + 0.1 x charge grey).
//
// update is CPU work (positions, frames and brightness for a time); loadModel and draw need a
// current context. draw leaves the colour at 0.2 grey (the display list sets it last).
#pragma once

#include "resources/TextureRecord.h"
#include "math/Mat4.h"
#include "math/Spline.h"
#include "math/Vec3.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>

class StateSnapshot;

class PulseTube;

class PathFollowers {
public:
    // spacing = 1 / (tube's waveCount x 360), speed = speedFactor x spacing; follower i starts
    // at parameter (360 i + 20) x spacing with charge, lap start and laps 0 and a side vector
    // of (0, 0, 0).
    PathFollowers(const PulseTube& tube, uint32_t count, const Spline* path, float speedFactor);
    // Releases the arrays and the texture; the display list stays.
    ~PathFollowers();
    PathFollowers(const PathFollowers&) = delete;
    PathFollowers& operator=(const PathFollowers&) = delete;

    // Loads the texture (GL_LINEAR) and compiles the display list: bind the texture, turn 90
    // degrees about X, draw an Ellipsoid(slices, stacks, radiusC, radiusB, radiusA, inward,
    // low, high), set the colour to 0.2 grey. False, with the load-failure text naming
    // fileName in LastErrorText, when the picture cannot be loaded.
    bool loadModel(unsigned slices, unsigned stacks, float radiusC, float radiusB, float radiusA,
                   float low, float high, const char* fileName);

    // For each follower: starts a new lap when its parameter has reached 1, takes its
    // position there, moves its parameter on to time (scene time units) and turns it towards
    // where that moved it (the side vector kept from the previous call when it would flip).
    void update(float time);
    // update(time), then each follower at its place with its brightness, from the display
    // list. Followers wholly outside the view are not drawn (the frame is the same).
    void draw(float time);

    uint32_t count() const { return count_; }
    float spacing() const { return spacing_; }
    float speed() const { return speed_; }
    GLuint displayList() const { return displayList_; }
    const TextureRecord& texture() const { return texture_; }

    float param(uint32_t i) const { return params_[i]; }
    int32_t laps(uint32_t i) const { return laps_[i]; }
    const Vec3& side(uint32_t i) const { return sides_[i]; }
    // The matrix the follower is drawn with: translation to its position times its basis.
    const Mat4& placement(uint32_t i) const { return placements_[i]; }
    float brightness(uint32_t i) const { return 0.3f + 0.1f * static_cast<float>(charge_[i]); }

    // What the lightning arcs read and raise.
    const Vec3* positions() const { return positions_.get(); }
    uint8_t* charge() { return charge_.get(); }
    const uint8_t* charge() const { return charge_.get(); }

    // Lists every follower's charge, side, parameter, position, lap and placement in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    std::unique_ptr<uint8_t[]> charge_;
    std::unique_ptr<Vec3[]> sides_;
    const Spline* path_;
    std::unique_ptr<float[]> params_;
    std::unique_ptr<Vec3[]> positions_;
    std::unique_ptr<float[]> lapStart_;
    std::unique_ptr<int32_t[]> laps_;
    std::unique_ptr<Mat4[]> placements_;
    uint32_t count_;
    float speed_;
    TextureRecord texture_;
    float spacing_;
    GLuint displayList_ = 0;
    float modelRadius_ = 0.0f; // the farthest model vertex from its centre
};
