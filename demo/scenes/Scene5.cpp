/*
 * Plays an animated 3D Studio scene against the music clock, under black fog and one light, with a
 * pulsing logo blended over it. Loading checks the pack entry's bytes, reads the scene through a
 * temporary file, fills the shared texture table and composes the object matrices; a failed read
 * ends the load before textures are touched. The first-frame step sets fog, lighting and texture
 * state that the draw step does not set again, so it has to run after a successful load and before
 * drawing. The loaded scene is the state shared by loading, drawing and the snapshot.
 */
#include "demo/scenes/Scene5.h"

#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "models/3ds/LoadScene3ds.h"
#include "models/3ds/Scene3dsPlayer.h"
#include "resources/DataPack.h"
#include "resources/LoadFailureText.h"
#include "resources/MaterialTextures.h"
#include "resources/PackTexture.h"
#include "resources/TempFile.h"
#include "toolkit/ShowContext.h"
#include "toolkit/StateSnapshot.h"
#include "effects/ScreenEffects.h"

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kSceneEntry = 32;
constexpr uint16_t kLogoEntry = 33;
constexpr float kLoadScale = 0.01f;
constexpr float kStartTime = 85.4f;

Scene3ds studioScene;
uint32_t logoTexture = 0;

constexpr char kSceneKind[] = "3D Studio scene";
constexpr uint16_t kMainChunk = 0x4D4D;
// A two-byte identifier followed by a four-byte length, which counts the header itself.
constexpr uint32_t kChunkHeaderSize = 6;

// What is wrong with the scene file's bytes before it is read: not a 3D Studio file, or its
// main chunk longer or shorter than the entry. Null when the main chunk is whole.
std::string MainChunkFault(const uint8_t* data, uint32_t size) {
    // The size test comes first, so an entry under six bytes is rejected before its bytes are
    // read.
    if (size < kChunkHeaderSize || (data[0] | (data[1] << 8)) != kMainChunk) {
        return "it is not a 3D Studio file";
    }
    // Little-endian: bytes 10 27 00 00 (hex) give 0x2710, or 10000. The top byte is widened to
    // unsigned before its shift, because 0x80 or more shifted by 24 does not fit a signed int.
    const uint32_t length = static_cast<uint32_t>(data[2]) | (data[3] << 8) | (data[4] << 16) |
                            (static_cast<uint32_t>(data[5]) << 24);
    // Bytes after the main chunk are accepted: a length of 900 in an entry of 1000 passes, 1100
    // does not.
    if (length < kChunkHeaderSize || length > size) {
        return "its main chunk is cut short (" + std::to_string(size) + " of " +
               std::to_string(length) + " bytes)";
    }
    return std::string();
}

// Reads the scene from a temporary copy of its pack entry, which the holder removes. False,
// with LastErrorText naming the entry and the fault, when the entry is missing, cannot be
// written out, or is damaged (cut short, or holding no object).
bool ReadStudioScene() {
    uint32_t size = 0;
    const uint8_t* data = PackEntryData(kSceneEntry, size);
    if (data == nullptr) {
        LastErrorText = PackEntryFailureText(kSceneEntry, kSceneKind, nullptr);
        return false;
    }
    const std::string fault = MainChunkFault(data, size);
    if (!fault.empty()) {
        LastErrorText = PackEntryFailureText(kSceneEntry, kSceneKind, fault.c_str());
        return false;
    }
    // The holder must stay in scope until the last use of path, which includes the failure texts
    // below.
    TempFile file;
    const char* path = file.Extract(kSceneEntry);
    if (path == nullptr) {
        LastErrorText = EntryFailureText(nullptr, kSceneKind, nullptr);
        return false;
    }
    LoadScene3ds(studioScene, path, kLoadScale);
    // The earlier check covers the outermost length alone; damage in nested chunks shows up in
    // this count after reading.
    if (studioScene.chunksCut > 0) {
        const std::string reason = std::to_string(studioScene.chunksCut) +
                                   " of its chunks are cut short or run past their parent";
        LastErrorText = EntryFailureText(path, kSceneKind, reason.c_str());
        return false;
    }
    if (studioScene.objectCount == 0) {
        LastErrorText = EntryFailureText(path, kSceneKind, "it holds no object");
        return false;
    }
    return true;
}

void PrepareStudioScene() {
    PrepareCamera(studioScene);
    for (uint16_t i = 0; i < studioScene.objectCount; ++i) {
        SceneObject& object = studioScene.objects[i];
        PrepareObject(object);
        // Objects with no parent, or with an index outside the list, keep their own matrix. A
        // parent earlier in the list is already composed, so a chain 0, 1, 2 yields M0 x M1 x M2.
        if (object.parentNode != kNoParentNode && object.parentIndex < studioScene.objectCount) {
            object.matrix =
                MatrixMultiply(studioScene.objects[object.parentIndex].matrix, object.matrix);
        }
    }
}

} // namespace

bool Scene5Load() {
    if (!ReadStudioScene()) {
        return false;
    }
    // One slot per map name, in the same order as the names, cleared to 0 before loading.
    MaterialTextures.assign(studioScene.mapNameCount, 0);
    std::vector<char*> names(studioScene.mapNameCount);
    for (uint16_t i = 0; i < studioScene.mapNameCount; ++i) {
        names[i] = studioScene.mapNames[i];
    }
    LoadMaterialTextures(studioScene.mapNameCount, names.data(), MaterialTextures.data());
    PrepareStudioScene();
    // Drawing passes the absolute music time, so the scene itself has to carry its starting point.
    studioScene.startTime = kStartTime;
    logoTexture = PackTexture(kLogoEntry);
    return true;
}

void Scene5FirstFrame() {
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, black);
    glFogf(GL_FOG_DENSITY, 0.54f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    // Linear fog fades from none at distance 0 to full black at 2; at 0.5 three quarters of the
    // colour remains. The density above has no effect in this mode.
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 2.0f);
    glEnable(GL_FOG);

    const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    const GLfloat direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // The fourth component 0 makes this a directional light, so attenuation does not apply. The
    // direction is transformed by the model-view matrix current at this call.
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);

    SetLetterboxViewport();
    glEnable(GL_LIGHTING);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void Scene5Draw() {
    DrawScene3ds(studioScene, GetMusicTime(), MaterialTextures);

    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Opacity rises from 0 to 1 and back about every 942 ms (300 times pi), since the absolute
    // value folds the negative half of the sine upwards.
    glColor4f(1.0f, 1.0f, 1.0f, std::fabs(std::sin(static_cast<float>(GetTickCount()) / 300.0f)));
    // The quad ends at 640 and 480, filling a corner of the screen space.
    DrawScreenQuad(512.0f, 416.0f, 128.0f, 64.0f, logoTexture);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void Scene5KeepState(StateSnapshot& snapshot) {
    snapshot.keep(studioScene.frame);
    snapshot.keep(studioScene.cameraPosition);
    snapshot.keep(studioScene.cameraTarget);
    snapshot.keep(studioScene.cameraPlayback);
    snapshot.keep(studioScene.targetPlayback);
    snapshot.keep(studioScene.viewMatrix);
    for (uint16_t i = 0; i < studioScene.objectCount; ++i) {
        // Taken by reference so that the snapshot is handed the scene's own fields, not those of a
        // local copy.
        SceneObject& object = studioScene.objects[i];
        snapshot.keep(object.matrix);
        snapshot.keep(object.frameDelta);
        snapshot.keep(object.rotationActive);
        snapshot.keep(object.positionActive);
        snapshot.keep(object.scaleActive);
        snapshot.keep(object.rotationPlayback);
        snapshot.keep(object.positionPlayback);
        snapshot.keep(object.scalePlayback);
        snapshot.keep(object.rotationAxis);
        snapshot.keep(object.rotationStep);
        snapshot.keep(object.positionStep);
    }
}
