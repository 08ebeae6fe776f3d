#include "demo/ShowWarmUp.h"

#define GL_GLEXT_PROTOTYPES 1

#include "common/RendererInterface.h"
#include "common/SoundInterface.h"
#include "common/SystemServices.h"
#include "demo/Timeline.h"
#include "demo/scenes/SceneRegistry.h"
#include "demo/scenes/SharedObjects.h"
#include "toolkit/ShowContext.h"
#include "toolkit/StateSnapshot.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <vector>

namespace {

constexpr int kSceneCount = 12;
// The pixels of each side of the corner the warm-up's frames draw.
constexpr int kScissorSize = 4;

// Per scene: its first frame (just after its start) and the times where it first draws a
// state combination it has not drawn before.
constexpr WarmUpFrame kFrames[] = {
    {0.0},    {4.5},   {8.1},   {11.1},  {12.5}, // scene 1
    {14.34},  {21.0},  {28.6},  {29.5},  {36.0}, // scene 2
    {42.41},  {50.0},  {57.0},  {57.07}, {60.0}, // scene 3
    {71.01},  {78.0},                            // scene 4
    {85.41},  {95.0},                            // scene 5
    {106.71}, {107.5}, {110.0},                  // scene 6
    {113.71}, {113.8}, {125.0}, {135.0},         // scene 7
    {143.01}, {160.0},                           // scene 8
    {177.71}, {185.0}, {195.0},                  // scene 9
    {199.01}, {205.0},                           // scene 10
    {213.51}, {220.0},                           // scene 11
    {227.51}, {235.0},                           // scene 12
};

// The substitute clock: the music stands at the chosen time, the spectrum is loud (so that
// the steps drawn on beats are drawn too); nothing plays.
class WarmUpSound : public SoundInterface {
public:
    void setTime(float seconds) { time_ = seconds; }

    void SetDevice(int) override {}
    bool IsFrequencySupported(uint32_t) override { return true; }
    bool GetDeviceCaps(uint32_t) override { return false; }
    uint32_t GetDeviceCount() override { return 0; }
    bool IsDeviceAvailable(uint32_t) override { return false; }
    const char* GetDeviceName(uint32_t) override { return ""; }
    bool EnumerateDevices() override { return false; }
    void SetFrequency(uint32_t) override {}
    void ShowError() override {}
    bool Init(HWND*, bool) override { return true; }
    bool Shutdown() override { return true; }
    void SetOption(uint32_t) override {}
    bool LoadMusic(const char*) override { return true; }
    bool Play() override { return true; }
    const char* GetName() override { return "Warm-up"; }
    float GetPosition() override { return time_; }
    void UpdateSpectrum() override {}
    float GetSpectrumValue(int) override { return 1.0f; }
    uint32_t GetChannel() override { return 0; }

private:
    float time_ = 0.0f;
};

// The GL state the show reads, taken before the pass and set again after it.
class SavedGlState {
public:
    SavedGlState() {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &textureUnits_);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview_.data());
        glGetFloatv(GL_PROJECTION_MATRIX, projection_.data());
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

    void restore() const {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer_));
        glUseProgram(static_cast<GLuint>(program_));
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
        glPopClientAttrib();
        glPopAttrib();
    }

private:
    using Matrix = std::array<GLfloat, 16>;
    GLint matrixMode_ = GL_MODELVIEW;
    GLint activeTexture_ = GL_TEXTURE0;
    GLint textureUnits_ = 1;
    Matrix modelview_{};
    Matrix projection_{};
    std::vector<Matrix> textureMatrices_;
    GLint program_ = 0;
    GLint arrayBuffer_ = 0;
    GLint elementBuffer_ = 0;
    GLint framebuffer_ = 0;
};

} // namespace

const WarmUpFrame* WarmUpFrames(int& count) {
    count = static_cast<int>(sizeof(kFrames) / sizeof(kFrames[0]));
    return kFrames;
}

void WarmUpShow() {
    RendererInterface* renderer = ShowRenderer();
    if (renderer == nullptr) {
        return;
    }
    std::array<SceneSteps, kSceneCount + 1> steps{};
    for (int number = 1; number <= kSceneCount; ++number) {
        steps[static_cast<std::size_t>(number)] = RegisteredScene(number);
    }
    SoundInterface* showSound = ShowSound();
    const unsigned int randomState = CrtRandState();
    SaveParticleField();
    StateSnapshot snapshot;
    for (const SceneSteps& scene : steps) {
        if (scene.keepState != nullptr) {
            scene.keepState(snapshot);
        }
    }
    const SavedGlState glState;

    WarmUpSound clock;
    SetShowSound(&clock);
    for (const WarmUpFrame& frame : kFrames) {
        clock.setTime(static_cast<float>(frame.time));
        renderer->BeginFrame();
        // The pipelines depend on the state and the buffer's format, not on how many pixels
        // are drawn: the frame is cut to a few pixels of the back buffer (a scene that sets
        // a scissor of its own draws the rest of its frame whole).
        glScissor(0, 0, kScissorSize, kScissorSize);
        glEnable(GL_SCISSOR_TEST);
        RunTimeline();
        renderer->EndFrame();
        // Each frame finished before the next: the renderer does not queue the work of them
        // all (none is presented), which would hold far more memory than one frame's.
        glFinish();
    }
    SetShowSound(showSound);

    // The snapshot's steps may upload textures again; the GL state is put back after them.
    snapshot.restore();
    glState.restore();
    ResetFirstFrameFlags();
    RestoreParticleField();
    CrtSrand(randomState);
}
