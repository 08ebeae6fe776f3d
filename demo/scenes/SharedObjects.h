// The objects that more than one scene draws with, in one place so that no scene reaches into
// another scene's unit.
//
// The particle field of scenes 1, 2, 3 and 6 (effects/ParticleField.h): one field for
// the whole run, never reset between scenes. The operations below are the scenes' way to it;
// they read the clocks the field's rules follow (music time, GetTickCount).
#pragma once

#include <cstdint>

class ParticleField;

// The id of scene 1's particle timer (SetTimer without a window), kept for scene 2's first
// frame, which kills it. 0 while no timer runs.
void KeepParticleTimer(uintptr_t id);
uintptr_t KeptParticleTimer();

// The shared particle field.
ParticleField& SharedParticleField();

// Set-up with a mode (2 orbiting shell, 3 random phases, 4 rotating spheres, others: count
// only), a count of at most 250 and a parameter.
void InitParticleField(uint16_t mode, int16_t count, float parameter);
// One step of every particle's own small rotation (scene 1's timer).
void StepParticleOrbits();
// Placement rules: on a spinning helix (music time), on a rising turning ring (GetTickCount),
// on rotating spheres (music time).
void PlaceParticlesOnHelix();
void PlaceParticlesRising();
void PlaceParticlesOnSpheres();
// Camera-facing sprites scaled by scale with quad half-size 0.45 (scene 1) or the given one.
void DrawParticleSprites(float scale, float halfSize = 0.45f);
// The fan of fading rays from the origin to consecutive particles; with a reach, without the
// rays whose outer edge lies at least that far from the origin.
void DrawParticleRays();
void DrawParticleRays(float reach);
// The span of a ray picture's dark centre (ParticleField::darkRaySpan) of the texture bound
// to GL_TEXTURE_2D, read back from its level 0; 0 when it cannot be read.
float BoundRayPictureDarkSpan();

class CgReflection;

// The mirror sphere of scenes 8 and 10 (effects/CgReflection.h): one instance for the
// whole run, loaded by scene 8's load step. Its phase and eye position are reflectionPhase and
// reflectionEye of the effect.
CgReflection& SharedReflection();

class CameraPath;

// Scene 7's fly-through camera (effects/CameraPath.h), loaded by scene 7's load step
// from pack entry 3 and moved on by scene 7's frames; its orientation turns billboards to face
// the camera.
CameraPath& SharedCameraPath();

// The display list of scene 7's path followers: a small textured ellipsoid, turned upright;
// it leaves the colour at 0.2 grey. 0 until scene 7's load step has made it.
void KeepFollowerList(unsigned int list);
unsigned int FollowerList();

class LwoMesh;

// Scene 7's hall (pack entry 2), built by scene 7's load step: one part, whose texture record
// holds the hall's later wall picture (pack entry 29). Scene 10 reflects it.
LwoMesh& SharedHall();
