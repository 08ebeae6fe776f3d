/*
 * Draws a hall with growing tentacles, a pulsing tube with ellipsoids travelling on it, a chrome
 * ball, lightning and an energy disc. Scene7Load reads the pictures and models through temporary
 * files, then builds the tentacles from the path layers and the hall's mesh and compiles the hall
 * and the ball into lists, so it has to succeed before anything is drawn. Scene7FirstFrame sets
 * the viewport and projection once, and Scene7Draw relies on them. The camera's frame number
 * switches the events on, while growing, growthSpeed and pulseAngle carry progress from one frame
 * to the next.
 */
#include "demo/scenes/Scene7.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <string>
#include <vector>

#include "demo/Timeline.h"
#include "demo/scenes/SharedObjects.h"
#include "models/generated/Ellipsoid.h"
#include "models/lwo/LwoMesh.h"
#include "models/lwo/LwoObject.h"
#include "resources/JpegTexture.h"
#include "resources/LoadFailureText.h"
#include "resources/TempFile.h"
#include "resources/TextureRecord.h"
#include "toolkit/ShowContext.h"
#include "toolkit/StateSnapshot.h"
#include "effects/CameraPath.h"
#include "effects/EnergyDisc.h"
#include "effects/GrowingTube.h"
#include "effects/LightningArcs.h"
#include "effects/PathFollowers.h"
#include "effects/PulseTube.h"
#include "effects/RevealDecal.h"
#include "effects/ScreenEffects.h"
#include "math/Spline.h"

namespace {

constexpr float kSceneStart = 113.7f;
constexpr int kTentacles = 8;
// Entry k is the direction of tentacle k's path, layer k + 1 of the paths model; buildTentacles
// hands it to the spline.
constexpr bool kReversedPath[kTentacles] = {false, true, true, false, true, false, true, false};
// Camera frames of the scene's events (31 per second of music).
constexpr uint32_t kGrowthStart = 347;
constexpr uint32_t kGrowthSpeedUp = 390;
constexpr uint32_t kWallChange = 540;

constexpr uint16_t kWallEntry = 30;
constexpr uint16_t kBallEntry = 28;
constexpr uint16_t kCameraEntry = 3;
constexpr uint16_t kFollowerEntry = 22;
constexpr uint16_t kTubeEntry = 26;
constexpr uint16_t kPathsEntry = 4;
constexpr uint16_t kHallEntry = 2;
constexpr uint16_t kLaterWallEntry = 29;
constexpr uint16_t kRevealImageEntry = 20;
constexpr uint16_t kRevealTimerEntry = 21;
constexpr uint16_t kUnusedRevealEntry = 23;

LwoObject pathsModel;
Spline tubeSpline;
// The tube is given the address of a spline that is still empty; loadPaths fills tubeSpline and
// only then calls build(). followers is constructed from pulseTube, so it has to be declared after
// it.
PulseTube pulseTube(10, 1000, 0.35f, 100, &tubeSpline, 5.0f, 500.0f);
PathFollowers followers(pulseTube, 100, &tubeSpline, 3.0f);
EnergyDisc energyDisc(60, 0.2f, 0.04f, 0.0f);
Spline tentacleSplines[kTentacles];
GrowingTube tentacles[kTentacles];
TextureRecord modelTexture;
TextureRecord ballTexture;
Ellipsoid chromeBall(50, 50, 0.2f, 0.2f, 0.2f, false);
LightningArcs lightning;
// The hall's triangles and the chrome ball's strips, compiled once at load: the renderer keeps
// their vertices instead of taking them from the arrays again every frame.
GLuint hallList = 0;
GLuint chromeBallList = 0;

bool growing = false;
// The step handed to advanceReveal and to every tentacle's grow() once per drawn frame;
// checkEvents doubles it.
float growthSpeed = 0.004f;
// Worked out at the end of Scene7Draw for the frame after; 359 serves the first frame.
int32_t pulseAngle = 359;
unsigned viewWidth = 0;
unsigned viewHeight = 0;

// False with LastErrorText naming the entry when the picture cannot be loaded.
bool loadTexture(const char* path, uint32_t& name) {
    if (loadJpegTexture(path, name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D, GL_TEXTURE_2D)) {
        return true;
    }
    LastErrorText = jpegLoadFailureText(path);
    return false;
}

constexpr char kCutShort[] = "the file ends before its last chunk does";

// False with LastErrorText naming the entry behind path and what is wrong with the object.
bool modelFailed(const char* path, const char* reason) {
    LastErrorText = EntryFailureText(path, "LightWave object", reason);
    return false;
}

// Reads the object; false with LastErrorText set when it is refused or cut short.
bool loadWholeModel(LwoObject& object, const char* path) {
    if (!object.load(path)) {
        return modelFailed(path, object.failureReason().c_str());
    }
    // modelFailed always returns false, so the right side only sets the text: a whole file gives
    // true, one cut short gives false.
    return !object.ranOutOfData() || modelFailed(path, kCutShort);
}

// The hall from entry 2, with the later wall picture in its part's texture record.
bool loadHall(TempFile& holder) {
    LwoObject hallObject;
    if (!loadWholeModel(hallObject, holder.Extract(kHallEntry))) {
        return false;
    }
    LwoMesh& hall = SharedHall();
    hall.build(hallObject);
    LwoMeshPart& part = hall.parts[0];
    // A part may come out of build() without a texture record; the later wall picture needs one to
    // keep its name in.
    if (part.texture == nullptr) {
        part.texture.reset(new TextureRecord());
    }
    if (!loadTexture(holder.Extract(kLaterWallEntry), part.texture->name)) {
        return false;
    }
    // The clip's file name the mesh kept there has served its purpose.
    delete[] part.texture->pixels;
    part.texture->pixels = nullptr;
    return true;
}

// The tube's path (layer 0, turned round) and the tentacle paths (layers 1 to 8).
bool loadPaths(TempFile& holder) {
    const char* path = holder.Extract(kPathsEntry);
    if (!loadWholeModel(pathsModel, path)) {
        return false;
    }
    // Layer 0 is the tube and layers 1 to 8 are the tentacles, so nine layers are the minimum;
    // buildTentacles indexes them without checking again.
    if (pathsModel.layerCount() < 1 + kTentacles) {
        const std::string reason = "it has " + std::to_string(pathsModel.layerCount()) +
                                   " layers, the tube and tentacle paths need " +
                                   std::to_string(1 + kTentacles);
        return modelFailed(path, reason.c_str());
    }
    for (uint32_t i = 0; i <= kTentacles; ++i) {
        // Refused here so that no spline is set up from an empty or single-point layer.
        if (pathsModel.layers[i].points.size() < 2) {
            const std::string reason =
                "layer " + std::to_string(i) + " has fewer than two points for its path";
            return modelFailed(path, reason.c_str());
        }
    }
    const std::vector<Vec3>& tube = pathsModel.layers[0].points;
    tubeSpline.init(static_cast<uint32_t>(tube.size()), tube.data(), nullptr, true, true);
    pulseTube.build();
    return true;
}

bool loadRevealPictures(TempFile& holder) {
    // loadRevealTexture takes both paths in one call, so the picture and the timer come from
    // separate holders.
    TempFile imageHolder;
    imageHolder.Extract(kUnusedRevealEntry);
    const char* image = imageHolder.Extract(kRevealImageEntry);
    const char* timer = holder.Extract(kRevealTimerEntry);
    return loadRevealTexture(timer, image);
}

// Needs the paths model and the built hall: each tentacle gets its own spline plus the vertices
// and indices of the hall's part 0, the walls it marks. It therefore runs after loadPaths and
// loadHall.
void buildTentacles() {
    const LwoMeshPart& part = SharedHall().parts[0];
    for (int k = 0; k < kTentacles; ++k) {
        const std::vector<Vec3>& path = pathsModel.layers[static_cast<std::size_t>(k) + 1].points;
        tentacleSplines[k].init(static_cast<uint32_t>(path.size()), path.data(), nullptr, true,
                                kReversedPath[k]);
        tentacles[k].init(&tentacleSplines[k], 0.3f, 200, 12, part.vertices.data(),
                          part.vertexCount(), part.indices.data(), part.indexCount());
        tentacles[k].build();
    }
}

// Compiling leaves the client arrays enabled, as drawing the two does.
void compileLists() {
    // The names are generated once and reused if loading runs again; glGenLists(2) returns the
    // first of two consecutive names, hence the + 1.
    if (hallList == 0) {
        hallList = glGenLists(2);
        chromeBallList = hallList + 1;
    }
    // The arrays are read at this moment, so the hall must already be built, and a later change to
    // its vertices would not show until the list is compiled again.
    glNewList(hallList, GL_COMPILE);
    SharedHall().draw();
    glEndList();
    glNewList(chromeBallList, GL_COMPILE);
    chromeBall.draw();
    glEndList();
}

void setLight(GLenum name, float r, float g, float b, float a) {
    const GLfloat value[4] = {r, g, b, a};
    glLightfv(GL_LIGHT0, name, value);
}

void setLightModelAmbient(float r, float g, float b, float a) {
    const GLfloat value[4] = {r, g, b, a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, value);
}

// Runs at the start of each frame and leaves GL_LIGHTING off, so the hall is drawn unlit; the
// drawing functions switch it on for the parts after it.
void setUpLight() {
    glEnable(GL_DEPTH_TEST);
    setLight(GL_AMBIENT, 0.25f, 0.245f, 0.23f, 1.0f);
    setLight(GL_DIFFUSE, 1.0f, 0.98f, 0.92f, 1.0f);
    setLight(GL_POSITION, 0.0f, 0.0f, 0.0f, 1.0f);
    setLight(GL_SPECULAR, 0.0f, 0.0f, 0.0f, 1.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.11f);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.0f);
    setLightModelAmbient(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHT0);
    glEnable(GL_TEXTURE_2D);
    setLightModelAmbient(0.0f, 0.0f, 0.0f, 0.0f);
    glDisable(GL_LIGHTING);
    // The value in force for the tentacles. With the constant term at 0, the linear term alone
    // gives a factor of 1 / (0.2 x distance): 1 at 5 units, 0.5 at 10.
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.2f);
}

// The tentacles' events: they start once the camera frame reaches 347 and speed up from 390
// (a frame rate below 31 per second may step over the exact frames).
void checkEvents(uint32_t frame) {
    // Both settings latch: neither is set back here when a later call passes a smaller frame.
    if (frame >= kGrowthStart) {
        growing = true;
    }
    if (frame >= kGrowthSpeedUp) {
        growthSpeed = 0.008f;
    }
}

void drawHallAndTentacles(const CameraPath& camera) {
    // These groups restore the enables but not the glCullFace mode, which belongs to the polygon
    // group. GL_FRONT therefore outlives glPopAttrib and is still set when drawProcession turns
    // culling on.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    LwoMesh& hall = SharedHall();
    // A hall without parts or without a record gives null, and the first picture then stays up
    // after the change. Otherwise frame 539 still shows modelTexture and frame 540 the later one.
    const TextureRecord* laterWalls = hall.parts.empty() ? nullptr : hall.parts[0].texture.get();
    glBindTexture(GL_TEXTURE_2D, camera.frame() < kWallChange || laterWalls == nullptr
                                     ? modelTexture.name
                                     : laterWalls->name);
    glCallList(hallList);

    glEnable(GL_LIGHTING);
    if (growing) {
        // The reveal texture is shared by all the decals, so it is advanced once per frame,
        // outside the loop, and takes its finished flag from tentacle 0 alone.
        advanceReveal(tentacles[0].finished(), growthSpeed);
        for (GrowingTube& tentacle : tentacles) {
            tentacle.decal().draw();
            tentacle.grow(growthSpeed, growthSpeed);
        }
    }
    // Switched on only after the decals, which would otherwise lose their own texture coordinates
    // to generated ones.
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    for (const GrowingTube& tentacle : tentacles) {
        tentacle.draw();
    }
    glPopAttrib();
}

void drawProcession(CameraPath& camera, float sceneTime) {
    // The lighting group also holds the material and the light's attenuation, so the 0.11 set
    // below and the ball's white highlight and shininess end at glPopAttrib.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glEnable(GL_CULL_FACE);
    followers.draw(sceneTime);
    glDisable(GL_CULL_FACE);

    glEnable(GL_LIGHTING);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.11f);
    pulseTube.draw(pulseAngle);

    // Keeps the ball's placement off the matrix that the lightning and the disc use afterwards.
    glPushMatrix();
    camera.moveObject(GetMusicTime());
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 3.0f);
    glBindTexture(GL_TEXTURE_2D, ballTexture.name);
    glCallList(chromeBallList);
    glPopMatrix();
    glPopAttrib();
}

} // namespace

bool Scene7Load() {
    TempFile holder;
    if (!loadTexture(holder.Extract(kWallEntry), modelTexture.name) ||
        !loadTexture(holder.Extract(kBallEntry), ballTexture.name)) {
        return false;
    }
    const char* cameraPath = holder.Extract(kCameraEntry);
    if (!SharedCameraPath().load(cameraPath)) {
        LastErrorText = EntryFailureText(cameraPath, "camera path",
                                         "it is not a LightWave object with camera layers");
        return false;
    }
    if (!followers.loadModel(10, 10, 0.4f, 0.62f, 0.4f, 3.0f, 3.0f,
                             holder.Extract(kFollowerEntry))) {
        return false;
    }
    // Scene 9 draws this list too, through FollowerList(), so it is handed over as soon as the
    // model is loaded.
    KeepFollowerList(followers.displayList());
    if (!pulseTube.loadTexture(holder.Extract(kTubeEntry)) || !loadPaths(holder) ||
        !loadHall(holder) || !loadRevealPictures(holder)) {
        return false;
    }
    buildTentacles();
    compileLists();
    float width = 0.0f;
    float height = 0.0f;
    ShowScreenSize(width, height);
    viewWidth = static_cast<unsigned>(width);
    viewHeight = static_cast<unsigned>(height);
    return true;
}

void Scene7FirstFrame() {
    // The GL_LIGHTn constants are consecutive. setUpLight configures light 0 only, so lights 1 to
    // 5 left on by another scene would add to it.
    for (GLenum light = GL_LIGHT1; light <= GL_LIGHT5; ++light) {
        glDisable(light);
    }
    glDisable(GL_FOG);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    // The letter-box band the scenes before leave, set again so that the scene draws in it
    // even when it is the first one shown.
    const ViewportRect band =
        LetterboxViewport(static_cast<float>(viewWidth), static_cast<float>(viewHeight));
    glViewport(band.x, band.y, band.width, band.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The band is taken as 70 % of the screen's height: 1024 x 768 gives 1024 / 537.6, about 1.9.
    // A height of 0 falls back to 1.
    const double aspect =
        viewHeight > 0 ? static_cast<double>(viewWidth) / (static_cast<double>(viewHeight) * 0.7)
                       : 1.0;
    gluPerspective(90.0, aspect, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
}

void Scene7Draw() {
    CameraPath& camera = SharedCameraPath();
    setUpLight();
    // Thirtieths of a second since the scene began: music time 123.7 gives 300.
    const float sceneTime = (GetMusicTime() - kSceneStart) * 30.0f;
    camera.applyCamera();
    checkEvents(camera.frame());
    // OpenGL transforms a light's position by the modelview matrix current at the call, so it is
    // set again once the camera is applied; that pins the light to the world's origin.
    setLight(GL_POSITION, 0.0f, 0.0f, 0.0f, 1.0f);

    drawHallAndTentacles(camera);
    drawProcession(camera, sceneTime);

    glEnable(GL_LIGHTING);
    // Comes after drawProcession, so the ball's position is read after this frame's moveObject.
    lightning.drawArcs(&followers, 1, camera.objectPosition(), camera.orientation());
    // Multiplied in after the arcs are drawn, so that it turns only the disc.
    camera.orientation().apply();
    energyDisc.draw(sceneTime);

    // Falls by 3 per unit of sceneTime, 90 a second, and wraps every 4 seconds: sceneTime 50 gives
    // 359 - 150 = 209. From the scene's start on it stays within 0 to 359.
    pulseAngle = 359 - static_cast<int32_t>(std::trunc(sceneTime * 3.0f)) % 360;
    setLightModelAmbient(0.2f, 0.2f, 0.2f, 1.0f);
}

bool Scene7Growing() {
    return growing;
}

const GrowingTube& Scene7Tentacle(int k) {
    return tentacles[k];
}

void Scene7KeepState(StateSnapshot& snapshot) {
    SharedCameraPath().keepState(snapshot);
    followers.keepState(snapshot);
    lightning.keepState(snapshot);
    energyDisc.keepState(snapshot);
    for (GrowingTube& tentacle : tentacles) {
        tentacle.keepState(snapshot);
    }
    SharedRevealTexture().keepState(snapshot);
    // checkEvents only ever switches these two forward, so a frame drawn outside the show past
    // camera frame 347 would otherwise leave the tentacles growing.
    snapshot.keep(growing);
    snapshot.keep(growthSpeed);
    snapshot.keep(pulseAngle);
}
