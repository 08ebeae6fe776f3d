/*
 * Owns the single instances that several scenes share and hands them out by reference or through
 * thin forwarding calls, so a change made by one scene is what the next one finds. The timer id
 * and the display list are plain stored numbers: keeping one neither creates nor frees anything.
 * The one function with work of its own reads the bound texture back from OpenGL and has its dark
 * centre measured.
 */
#include "demo/scenes/SharedObjects.h"

#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "models/lwo/LwoMesh.h"
#include "effects/CameraPath.h"
#include "effects/CgReflection.h"
#include "effects/ParticleField.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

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

// Follows the system's millisecond clock, not the music, so the ring keeps rising while the music
// time stands still.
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

void DrawParticleRays(float reach) {
    particleField.drawRays(reach);
}

float BoundRayPictureDarkSpan() {
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // A texture without a level 0 image reports size 0 and ends here. The upper limit keeps the
    // buffer to at most 3 * 4096 * 4096 = 50331648 bytes.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        return 0.0f;
    }
    std::vector<uint8_t> rgb(3 * static_cast<std::size_t>(width) *
                             static_cast<std::size_t>(height));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows must be packed without gaps to fit the buffer: at the default alignment of 4, a row of
    // 3 texels would take 12 bytes instead of 9.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPopClientAttrib();
    return ParticleField::darkRaySpan(rgb.data(), width, height);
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
