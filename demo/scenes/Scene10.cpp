#include "demo/scenes/Scene10.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/Timeline.h"
#include "demo/scenes/SharedObjects.h"
#include "models/lwo/LwoMesh.h"
#include "toolkit/ShowContext.h"
#include "effects/CgReflection.h"

namespace {

// Must equal scene 9's end in the timeline's table, or the phase would not start at 0.
constexpr float kSceneStart = 199.0f;
constexpr float kPhaseRate = 0.024f;
// The band: from 15 % of the screen height, 70 % high.
constexpr float kBandBottom = 0.15f;
constexpr float kBandHeight = 0.7f;

// The hall at the origin of the cube map's space, with its wall picture.
void drawHall() {
    const LwoMesh& hall = SharedHall();
    glEnable(GL_TEXTURE_2D);
    if (hall.partCount() > 0 && hall.parts[0].texture != nullptr) {
        glBindTexture(GL_TEXTURE_2D, hall.parts[0].texture->name);
    }
    hall.draw();
    glDisable(GL_TEXTURE_2D);
}

} // namespace

void Scene10FirstFrame() {
    float width = 0.0f;
    float height = 0.0f;
    ShowScreenSize(width, height);
    // The hall looks the same in every pass: the effect keeps its faces from the first pass
    // (the start-up warm-up's), and nothing after it needs their depth (the band is cleared).
    SharedReflection().renderCubeMap(drawHall, nullptr, nullptr);
    const GLint bandBottom = static_cast<GLint>(kBandBottom * height);
    const GLsizei bandHeight = static_cast<GLsizei>(kBandHeight * height);
    glViewport(0, bandBottom, static_cast<GLsizei>(width), bandHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = height > 0.0f ? width / (static_cast<double>(kBandHeight) * height) : 1.0;
    gluPerspective(90.0, aspect, 0.1, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Scene10Draw() {
    reflectionPhase = (GetMusicTime() - kSceneStart) * kPhaseRate;
    SharedReflection().draw(true);
}
