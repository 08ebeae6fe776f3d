// A LightWave body (pack entry 5) with eight cloth ribbons hanging from a ring of radius
// 2.7375 around it. Each ribbon is a 16 x 8 cell grid simulated as a SpringSheet: its first row
// (17 vertices, the long edge at the root) is pinned to the body and follows it as it turns;
// the rest swings under gravity, springs and damping, one step per drawn frame.
//
// The ribbons are computed in the caller's world space (frame) and drawn under a plain
// (0, 0, -12) translation; the body is drawn through the caller's modelview matrix. The caller
// keeps frame equal to its modelview transform without that translation, so the pinned edges
// stay on the body.
//
// load touches GL and the pack; buildBody, buildRibbons and stepRibbons are CPU work; draw
// needs a current context (it enables lighting and light 0, binds its textures and leaves
// texture generation off).
#pragma once

#include "models/generated/Grid.h"
#include "models/lwo/LwoObject.h"
#include "resources/TextureRecord.h"
#include "effects/SpringSheet.h"
#include "math/Mat4.h"
#include "math/Vec3.h"

class StateSnapshot;

class RibbonCreature {
public:
    static constexpr int kRibbons = 8;
    static constexpr uint32_t kCellsAlong = 16;
    static constexpr uint32_t kCellsAcross = 8;
    static constexpr float kCellSize = 0.15f;
    static constexpr int kAnchors = kCellsAlong + 1;
    static constexpr float kStiffness = 0.27f;
    static constexpr float kDamping = 0.91f;
    static constexpr float kGravity = -0.015f;
    static constexpr uint16_t kBodyEntry = 5;
    static constexpr uint16_t kRibbonTextureEntry = 19;
    static constexpr uint16_t kBodyTextureEntry = 23;

    // Where ribbon k is rooted, in creature space: radius 2.7375 at 22.5 + 45 k degrees.
    static Vec3 root(int k);

    // Nothing loaded: draw does nothing.
    RibbonCreature() = default;
    RibbonCreature(const RibbonCreature&) = delete;
    RibbonCreature& operator=(const RibbonCreature&) = delete;

    // With the second data pack current: loads the ribbon (entry 19) and body (entry 23)
    // pictures with GL_LINEAR filters, then buildBody from entry 5 and buildRibbons(placement).
    // False when a picture or the body cannot be loaded; the creature is then not drawn.
    bool load(const Mat4& placement);
    // After a failed load: the pack, the entry and what is wrong (EntryFailureText); empty
    // otherwise.
    const char* failureText() const { return failureText_; }
    // Reads the body and turns the points of its first layer a quarter turn about X
    // (y, z) -> (-z, y). False when the file is not a readable object.
    bool buildBody(const char* fileName);
    // For each ribbon k: the grid, moved so that its x runs outward from root(k) and its z
    // towards -Z; its first row kept as the anchors; then every vertex moved by placement; and
    // its spring sheet built (anchor count 17, gravity (0, -0.015, 0), k 0.27, damping 0.91).
    void buildRibbons(const Mat4& placement);

    // frame = frame x Q with Q the turns ax about X, ay about Y, az about Z (degrees); then for
    // each ribbon the anchors moved by frame into the first row and one spring step.
    void stepRibbons(float ax, float ay, float az, Mat4& frame);
    // Ribbon texture, identity modelview with translation (0, 0, -12), lighting and light 0
    // on; stepRibbons; each ribbon drawn with its normals rebuilt; the modelview matrix restored
    // and turned by ax, ay, az; the body drawn sphere-mapped with drawLayers and texture
    // generation switched off again. A creature that did not load draws nothing (frame is
    // still turned).
    void draw(float ax, float ay, float az, Mat4& frame);

    // setRotationAxis(ax, X) x setRotationAxis(ay, Y) x setRotationAxis(az, Z), in degrees.
    static Mat4 turnXYZ(float ax, float ay, float az);

    bool ready() const { return ready_; }
    const LwoObject& body() const { return body_; }
    const Grid& ribbon(int k) const { return ribbons_[k]; }
    const SpringSheet& sheet(int k) const { return sheets_[k]; }
    const Vec3& anchor(int k, int i) const { return anchors_[k][i]; }

    // Lists every ribbon's vertices and its spring sheet in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    Grid ribbons_[kRibbons];
    SpringSheet sheets_[kRibbons];
    LwoObject body_;
    Vec3 anchors_[kRibbons][kAnchors] = {};
    TextureRecord ribbonTexture_;
    TextureRecord bodyTexture_;
    bool ready_ = false;
    const char* failureText_ = "";
};
