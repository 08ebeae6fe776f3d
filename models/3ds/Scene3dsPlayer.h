// Plays back a Scene3ds read by LoadScene3ds: starts the keyframe tracks of the objects, the
// camera and its target, steps them one animation frame at a time up to the frame of the
// music time, and draws every object with its material texture through a camera looking from
// the camera position at the target.
//
// Playback is incremental: each animation frame multiplies an object's current matrix by a
// small rotation and translation (and by its parent's increment of the same frame), so frames
// are never skipped and the animation only runs forward. Rotation keys are increments: each
// key's angle is turned about its axis between the previous key and this one. Keys on equal
// frames step by 0. Scale keys do not animate.
//
// The stepping (PrepareCamera, PrepareObject, AdvanceScene3ds and what they call) is CPU work;
// only DrawScene3ds and DrawSceneObject touch GL.
#pragma once

#include "models/3ds/Scene3ds.h"

#include <cstdint>
#include <vector>

// The keyframer segment, frame 0 to the scene's end frame, is played over this many seconds.
constexpr float kScene3dsSeconds = 26.5f;
// Objects drawn in the second, additive pass.
constexpr int kAdditiveObjects[2] = {19, 41};

// Starts the camera and target tracks: a position track with two keys or more sets the
// camera position (target) to its first key and moves it towards the second; otherwise the
// editor camera's value stays.
void PrepareCamera(Scene3ds& scene);

// Sets the object's first matrix and starts its rotation and position tracks. With P, R, S,
// V = translation to the first position key, rotation of the first rotation key, inverse
// scale of the first scale key, translation to the pivot (identity for a missing key):
// a name whose fourth character is 'k' or whose eighth is 'B' gets P R S V; one whose fourth
// is 'p' gets V R S P T(-0.06, 0, -0.01) (this rule wins); any other keeps its matrix.
void PrepareObject(SceneObject& object);

// Moves the object's tracks on when frame f reaches the next key of a track.
void StepObject(SceneObject& object, int32_t frame);
// Moves the camera and the target by their steps and snaps them to a key at its frame.
void StepCamera(Scene3ds& scene, int32_t frame);

// The animation frame that music time t shows: end frame * (t - start time) / 26.5.
float TargetFrame(const Scene3ds& scene, float t);
// Steps every animation frame after scene.frame up to the target frame of t (camera first,
// then the objects in index order, each taking its parent's increment of this frame when the
// parent comes earlier, else of the previous frame). Nothing happens when t goes backwards.
void AdvanceScene3ds(Scene3ds& scene, float t);

// The view matrix: the inverse of the camera matrix with rows right, up, d and the camera
// position, where d is the unit vector from the target to the camera, right = (-d.z, 0, d.x)
// (not normalised), up = right x d; a camera looking straight up or down (|d.y| > 0.99) uses
// d = (0, sign d.y, 0), right = (1, 0, 0).
void BuildViewMatrix(Scene3ds& scene);

// Advances to music time t and draws: identity, view matrix, a 0.05 step back; every object
// but 19 and 41 in colour (1, 1, 1) with back faces culled, the shell objects last, then
// those two additively (GL_SRC_ALPHA, GL_ONE) at alpha 0.3 with depth writes off, both faces.
// The culling state is restored. Leaves blending off, depth writes on, colour (1, 1, 1) and the
// blend function (GL_SRC_ALPHA, GL_ONE). Lighting, fog, viewport and texture environment are
// the caller's. textures are the GL names of the scene's map names (MaterialTextures).
void DrawScene3ds(Scene3ds& scene, float t, const std::vector<uint32_t>& textures);

// Draws one object's faces from client arrays (vertices, normals, texture coordinates) with
// SceneObjectTexture bound. An object without faces draws nothing.
void DrawSceneObject(const Scene3ds& scene, const SceneObject& object,
                     const std::vector<uint32_t>& textures);

// The texture an object is drawn with: textures[map index of the texture map of the
// material of its first material group] (an object without groups reads the empty first
// group, material 0); 0 when that index is outside textures.
uint32_t SceneObjectTexture(const Scene3ds& scene, const SceneObject& object,
                            const std::vector<uint32_t>& textures);
