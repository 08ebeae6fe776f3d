/*
 * Takes a snapshot of what one frame hands to the next and puts it back later. The constructor
 * copies values from the scenes, the shared effects and GL, and leaves one entry on each of GL's
 * two attribute stacks. restore() pops those entries, so it must run in the same context with both
 * stacks at the depth the constructor left.
 */
#include "demo/ShowState.h"

#define GL_GLEXT_PROTOTYPES 1

#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "demo/scenes/SceneRegistry.h"
#include "demo/scenes/SharedObjects.h"
#include "effects/CgReflection.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

constexpr int kSceneCount = 12;

} // namespace

ShowState::ShowState()
    : randomState_(CrtRandState()), particleField_(SharedParticleField()),
      reflectionPhase_(reflectionPhase), reflectionEye_(reflectionEye) {
    KeepFirstFrameFlags(scenes_);
    for (int number = 1; number <= kSceneCount; ++number) {
        const SceneSteps steps = RegisteredScene(number);
        if (steps.keepState != nullptr) {
            steps.keepState(scenes_);
        }
    }

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &textureUnits_);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview_.data());
    glGetFloatv(GL_PROJECTION_MATRIX, projection_.data());
    // The attribute stacks save the matrix mode but not the matrices, so these are read one by
    // one. A texture matrix query answers for the active unit, hence the switch per unit and the
    // return to the saved one afterwards.
    textureMatrices_.resize(static_cast<std::size_t>(textureUnits_));
    for (int unit = 0; unit < textureUnits_; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glGetFloatv(GL_TEXTURE_MATRIX, textureMatrices_[static_cast<std::size_t>(unit)].data());
    }
    glActiveTexture(static_cast<GLenum>(activeTexture_));
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer_);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
}

void ShowState::restore() {
    scenes_.restore();

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer_));
    glUseProgram(static_cast<GLuint>(program_));
    // glLoadMatrixf writes to the active unit's texture matrix, so the unit is chosen before each
    // load.
    for (int unit = 0; unit < textureUnits_; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glMatrixMode(GL_TEXTURE);
        glLoadMatrixf(textureMatrices_[static_cast<std::size_t>(unit)].data());
    }
    glActiveTexture(static_cast<GLenum>(activeTexture_));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection_.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelview_.data());
    glMatrixMode(static_cast<GLenum>(matrixMode_));
    // The pops come last, so the pushed attributes replace what the calls above changed on the
    // way.
    glPopClientAttrib();
    glPopAttrib();

    SharedParticleField() = particleField_;
    reflectionPhase = reflectionPhase_;
    reflectionEye = reflectionEye_;
    CrtSrand(randomState_);
}
