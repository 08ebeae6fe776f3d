/*
 * Draws a tumbling model and a rippling surface over a backdrop, then uses the scanner's lenses as
 * stencil windows: an ellipsoid and a puzzle cube show in the first three, a wireframe of the same
 * model in the last. Scene9Load gives up on a bad picture but only logs a bad model, and scrambles
 * the puzzle before the first frame. In Scene9Draw each group of lenses is masked first, then
 * scissored, then drawn into, so the order of the steps matters. The puzzle and its script carry
 * their state between frames.
 */
#include "demo/scenes/Scene9.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstdint>

#include "common/Log.h"
#include "demo/Timeline.h"
#include "demo/scenes/Scene9Script.h"
#include "demo/scenes/SharedObjects.h"
#include "models/lwo/LwoObject.h"
#include "resources/JpegTexture.h"
#include "resources/LoadFailureText.h"
#include "resources/TempFile.h"
#include "resources/TextureRecord.h"
#include "toolkit/ShowContext.h"
#include "toolkit/StateSnapshot.h"
#include "effects/PuzzleCube.h"
#include "effects/RippleSurface.h"
#include "effects/ScanLines.h"
#include "effects/ScannerHud.h"
#include "math/Overlay2D.h"

namespace {

constexpr float kSceneStart = 177.7f;
constexpr uint16_t kModelEntry = 6;

// One row of Scene9Load's table; filter serves for both shrinking and enlarging the picture.
struct PictureEntry {
    TextureRecord* texture;
    uint16_t entry;
    GLint filter;
};

TextureRecord backgroundTexture;
TextureRecord modelTexture;
TextureRecord rippleTexture;
std::array<TextureRecord, PuzzleCube::kFaces> faceTextures;
std::array<GLuint, PuzzleCube::kFaces> faceNames{};
LwoObject model;
PuzzleCube puzzle(2.0f, 10, 0.03f);
RippleSurface ripple(80, 80, 1.0f, 1.0f, 400.0f, 10.0f, 0.0f, 0.2f);
ScannerHud scanner;
ScanLines lines(512, 512, 400, 15);
Scene9Script script;

// The model's tumble: u x 30 x 0.6 degrees about (1, 0, 1), then the same about Y.
void placeModel(float u) {
    // This comes to 18 degrees a second, so u = 10 gives 180. Scene9Draw calls placeModel twice
    // with the same u, which keeps the wireframe turning in step with the solid model.
    const float angle = u * 30.0f * 0.6f;
    glTranslatef(-2.0f, 0.0f, -13.0f);
    glRotatef(angle, 1.0f, 0.0f, 1.0f);
    glRotatef(angle, 0.0f, 1.0f, 0.0f);
}

// While the stencil test passes only inside the lenses first to last, whatever is drawn is also
// held to the scissor rectangle around them: the same picture, less rasterising.
void limitToLenses(float width, float height, int firstLens, int lastLens) {
    const ScannerHud::WindowRect r = scanner.maskBounds(firstLens, lastLens, width, height);
    glScissor(r.x, r.y, r.width, r.height);
    glEnable(GL_SCISSOR_TEST);
}

void drawScanLines(float width, float height) {
    begin2D(0.0f, 0.0f, width, height);
    glDisable(GL_TEXTURE_2D);
    lines.draw(width, height);
    glEnable(GL_TEXTURE_2D);
    end2D();
}

} // namespace

bool Scene9Load() {
    const PictureEntry pictures[] = {
        {&modelTexture, 10, GL_LINEAR},    {&backgroundTexture, 8, GL_NEAREST},
        {&rippleTexture, 27, GL_LINEAR},   {&faceTextures[0], 11, GL_LINEAR},
        {&faceTextures[1], 12, GL_LINEAR}, {&faceTextures[2], 13, GL_LINEAR},
        {&faceTextures[3], 14, GL_LINEAR}, {&faceTextures[4], 15, GL_LINEAR},
        {&faceTextures[5], 18, GL_LINEAR},
    };
    TempFile holder;
    for (const PictureEntry& picture : pictures) {
        const char* path = holder.Extract(picture.entry);
        if (!loadJpegTexture(path, picture.texture->name, picture.filter, picture.filter,
                             GL_TEXTURE_2D, GL_TEXTURE_2D)) {
            LastErrorText = jpegLoadFailureText(path);
            return false;
        }
    }
    // The names exist only once every picture is loaded; the puzzle takes them as a plain array.
    for (int face = 0; face < PuzzleCube::kFaces; ++face) {
        faceNames[face] = faceTextures[face].name;
    }
    scanner.prepare();
    // The scene draws on without its model: one line says so.
    const char* modelPath = holder.Extract(kModelEntry);
    if (!model.load(modelPath)) {
        LogNote("%s; scene 9 draws without it",
                EntryFailureText(modelPath, "LightWave object", model.failureReason().c_str()));
    } else if (model.ranOutOfData()) {
        LogNote("%s; scene 9 draws what was read of it",
                EntryFailureText(modelPath, "LightWave object",
                                 "the file ends before its last chunk does"));
    }
    script.scramble(puzzle);
    return true;
}

void Scene9Draw() {
    float width = 0.0f;
    float height = 0.0f;
    ShowScreenSize(width, height);
    const float t = GetMusicTime();
    const float u = t - kSceneStart;

    // There is no first-frame step here, so the full-window viewport and the projection are set on
    // every frame.
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, height > 0.0f ? static_cast<double>(width) / height : 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);

    // Texturing is on from the second frame on (the scanner leaves it so); the scene before
    // leaves it off.
    glEnable(GL_TEXTURE_2D);
    drawBackdrop(width, height, backgroundTexture.name);

    glPushMatrix();
    placeModel(u);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glBindTexture(GL_TEXTURE_2D, modelTexture.name);
    model.drawLayers();
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(80.0f, 6.0f, -55.0f);
    // Forgets the model's depth, so that the ripple and the objects in the lenses are not hidden
    // by it.
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, rippleTexture.name);
    glEnable(GL_BLEND);
    ripple.draw(t);
    glDisable(GL_BLEND);
    scanner.drawLenses(width, height, 1.0f);
    glPopMatrix();
    limitToLenses(width, height, 0, 2);

    glPushMatrix();
    // Depth writes have to be on for the ellipsoid and the cube to hide their own far sides, and
    // for the next depth clear, since glClear obeys this mask.
    glDepthMask(GL_TRUE);
    glTranslatef(1.83f, 0.3f, -5.0f);
    glRotatef(60.0f * u, 1.0f, 0.0f, 0.0f);
    glRotatef(90.0f * u, 0.0f, 0.0f, 1.0f);
    glRotatef(60.0f * u, 0.0f, 1.0f, 0.0f);
    // The list that Scene7Load handed to KeepFollowerList, so that load must have run before.
    glCallList(FollowerList());
    glColor3f(1.0f, 1.0f, 1.0f);
    glPopMatrix();

    // There is no push here: the cube's placement stays on the matrix until glLoadIdentity removes
    // it ahead of the wireframe.
    glTranslatef(-2.5f, -2.8f, -6.7f);
    glRotatef(10.0f, 1.0f, 0.0f, 0.0f);
    // 15 degrees a second counted from 177, so the cube already stands at 10.5 degrees when the
    // scene begins at 177.7.
    glRotatef((t - 177.0f) * 0.5f * 30.0f, 0.0f, 1.0f, 0.0f);
    puzzle.updateAndDraw(faceNames);

    drawScanLines(width, height);

    // glClear is confined to the scissor rectangle, so the test goes off first; otherwise stencil
    // marks outside that rectangle would survive into the last lens's mask.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    scanner.maskLastLens(width, height);
    limitToLenses(width, height, 3, 3);

    // The depth buffer still holds the ripple, the ellipsoid and the cube, which could otherwise
    // hide parts of the wireframe.
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    placeModel(u);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    model.drawLayers();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);

    // Runs after updateAndDraw, so a move started here first shows in the next frame.
    script.tryNextMove(puzzle);

    drawScanLines(width, height);
    // Both tests go off so that the next frame's backdrop and depth clear reach the whole window.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
}

// The rotations of the model and the ellipsoid follow from the music time alone and need no entry
// here.
void Scene9KeepState(StateSnapshot& snapshot) {
    puzzle.keepState(snapshot);
    ripple.keepState(snapshot);
    scanner.keepState(snapshot);
    lines.keepState(snapshot);
    script.keepState(snapshot);
}
