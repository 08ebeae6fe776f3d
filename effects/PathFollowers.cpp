/*
 * Spaces followers along a spline by the tube's wave count, moves them with time and draws those
 * in view. Per-follower state sits in parallel arrays that update carries from call to call, so
 * times should not run backwards. loadModel supplies the texture, the display list and the radius
 * that draw, which calls update itself, needs for its visibility test.
 */
#include "effects/PathFollowers.h"

#include <algorithm>

#include "toolkit/StateSnapshot.h"

#include "models/generated/Ellipsoid.h"
#include "resources/JpegTexture.h"
#include "toolkit/ShowContext.h"
#include "toolkit/ViewVolume.h"
#include "effects/PulseTube.h"

PathFollowers::PathFollowers(const PulseTube& tube, uint32_t count, const Spline* path,
                             float speedFactor)
    : charge_(new uint8_t[count]()), sides_(new Vec3[count]), path_(path),
      params_(new float[count]), positions_(new Vec3[count]), lapStart_(new float[count]()),
      laps_(new int32_t[count]()), placements_(new Mat4[count]), count_(count),
      spacing_(1.0f / (static_cast<float>(tube.waveCount()) * 360.0f)) {
    // Set here and not in the initializer list because speed_ is declared before spacing_, which
    // would have no value yet.
    speed_ = speedFactor * spacing_;
    for (uint32_t i = 0; i < count; ++i) {
        sides_[i].setAll(0.0f);
        positions_[i].setAll(0.0f);
        // Followers start one wave's share of the path apart: with 10 waves spacing_ is 1/3600,
        // and follower 3 starts at 1100/3600, about 0.306.
        params_[i] = static_cast<float>(i * 360 + 20) * spacing_;
    }
}

PathFollowers::~PathFollowers() = default;

bool PathFollowers::loadModel(unsigned slices, unsigned stacks, float radiusC, float radiusB,
                              float radiusA, float low, float high, const char* fileName) {
    if (!loadJpegTexture(fileName, texture_.name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D,
                         GL_TEXTURE_2D)) {
        LastErrorText = jpegLoadFailureText(fileName);
        return false;
    }
    const Ellipsoid model(slices, stacks, radiusC, radiusB, radiusA, false, low, high);
    modelRadius_ = 0.0f;
    for (int32_t k = 0; k < model.vertexCount; ++k) {
        // Turning a model does not change these lengths, so the radius bounds a follower whichever
        // way it faces.
        modelRadius_ = std::max(modelRadius_, model.vertices[k].position.length());
    }
    displayList_ = glGenLists(1);
    glNewList(displayList_, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, texture_.name);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    model.draw();
    glColor3f(0.2f, 0.2f, 0.2f);
    glEndList();
    return true;
}

void PathFollowers::update(float time) {
    if (path_ == nullptr || path_->count() < 2) {
        return;
    }
    for (uint32_t i = 0; i < count_; ++i) {
        if (params_[i] >= 1.0f) {
            lapStart_[i] = time - 0.0001f;
            laps_[i] += 1;
        }
        // Uses the parameter left by the previous call, even on the call that starts a new lap;
        // the jump back shows one call later.
        positions_[i] = path_->evaluate(params_[i]);
        // After the first lap every follower starts again from the same spot (k = 20); the
        // product is taken as a 32-bit value, as the counter it stands for.
        const int64_t product = static_cast<int64_t>(i) * 360 * (1 - int64_t{laps_[i]}) + 20;
        const uint32_t k = static_cast<uint32_t>(product & 0xffffffff);
        // Worked out from the lap's start instead of added up, so the frame rate does not change
        // the speed.
        params_[i] = static_cast<float>(k) * spacing_ + (time - lapStart_[i]) * speed_;

        const Vec3 ahead = path_->evaluate(params_[i]);
        const Vec3 direction = normalized(ahead - positions_[i]);
        Vec3 side = normalized(cross(direction, Vec3(0.0f, 1.0f, 0.0f)));
        if (dot(side, sides_[i]) < 0.0f) {
            side = -sides_[i];
        }
        sides_[i] = side;
        const Vec3 binormal = normalized(cross(side, direction));
        placements_[i].setFrame(side, binormal, direction, positions_[i]);
    }
}

void PathFollowers::draw(float time) {
    update(time);
    // A follower wholly outside the view adds nothing to the frame: only the state its list
    // leaves is set for it, once, after the last one.
    const ViewVolume view = ViewVolume::current();
    bool lastSkipped = false;
    for (uint32_t i = 0; i < count_; ++i) {
        lastSkipped = view.outside(positions_[i], modelRadius_);
        if (lastSkipped) {
            continue;
        }
        glPushMatrix();
        placements_[i].apply();
        // Charge 3 gives 0.6 and charge 7 full white; GL clamps anything brighter.
        const float w = brightness(i);
        glColor3f(w, w, w);
        glCallList(displayList_);
        glPopMatrix();
    }
    // When the last follower was drawn, its list has already left this texture and colour behind.
    if (lastSkipped) {
        glBindTexture(GL_TEXTURE_2D, texture_.name);
        glColor3f(0.2f, 0.2f, 0.2f);
    }
}

// Covers the arrays that change from frame to frame; spacing, speed and model stay fixed, so they
// are left out.
void PathFollowers::keepState(StateSnapshot& snapshot) {
    snapshot.keep(charge_.get(), count_);
    snapshot.keep(sides_.get(), count_);
    snapshot.keep(params_.get(), count_);
    snapshot.keep(positions_.get(), count_);
    snapshot.keep(lapStart_.get(), count_);
    snapshot.keep(laps_.get(), count_);
    snapshot.keep(placements_.get(), count_);
}
