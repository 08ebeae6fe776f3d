#include "demo/scenes/SharedObjects.h"

#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "models/lwo/LwoMesh.h"
#include "effects/CameraPath.h"
#include "effects/CgReflection.h"
#include "effects/ParticleField.h"

namespace {

ParticleField particleField;
uintptr_t particleTimer = 0;

} // namespace

void KeepParticleTimer(uintptr_t id) {
    particleTimer = id;
}

uintptr_t KeptParticleTimer() {
    return particleTimer;
}

ParticleField& SharedParticleField() {
    return particleField;
}

void InitParticleField(uint16_t mode, int16_t count, float parameter) {
    particleField.init(mode, count, parameter);
}

void StepParticleOrbits() {
    particleField.stepOrbits();
}

void PlaceParticlesOnHelix() {
    particleField.placeOnHelix(GetMusicTime());
}

void PlaceParticlesRising() {
    particleField.placeRising(GetTickCount());
}

void PlaceParticlesOnSpheres() {
    particleField.placeOnSpheres(GetMusicTime());
}

void DrawParticleSprites(float scale, float halfSize) {
    particleField.drawSprites(scale, halfSize);
}

void DrawParticleRays() {
    particleField.drawRays();
}

namespace {

CgReflection reflection;

} // namespace

CgReflection& SharedReflection() {
    return reflection;
}

namespace {

CameraPath cameraPath;
unsigned int followerList = 0;
LwoMesh hall;

} // namespace

CameraPath& SharedCameraPath() {
    return cameraPath;
}

void KeepFollowerList(unsigned int list) {
    followerList = list;
}

unsigned int FollowerList() {
    return followerList;
}

LwoMesh& SharedHall() {
    return hall;
}
