/*
 * Runs the show in an offscreen window under a virtual clock and hands its frames back as pixels.
 * A session starts the renderer, loads the show, then calls drawFrame with rising times, each
 * followed by readFrame or present as needed; keepShow and restoreShow bracket a frame that must
 * leave no trace. The scene selection and the graphics start time live at file level, shared by
 * all sessions, because they are reached through plain function pointers. stop takes everything
 * down and also runs from the destructor.
 */
#include "tools/capture/CaptureSession.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "common/ShowArea.h"
#include "demo/ShowWarmUp.h"
#include "demo/Timeline.h"
#include "demo/scenes/SceneRegistry.h"
#include "demo/scenes/SharedObjects.h"
#include "platform/win32/Win32Testing.h"
#include "shell/MainWindowProc.h"
#include "shell/ShellValues.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/ShowContext.h"

namespace {

// The scenes a capture plays (indexed by number) when only some are asked for.
bool playedScenes[13] = {};

// The range test comes first so that no number indexes outside the array. Scenes not asked for get
// empty steps and so draw nothing.
SceneSteps playedScene(int number) {
    return number >= 1 && number <= 12 && playedScenes[number] ? RegisteredScene(number)
                                                               : SceneSteps{};
}

// Set when startRenderer's initialiser runs; secondsSinceGraphicsStart has no meaning before that.
std::chrono::steady_clock::time_point graphicsStart;

// InitializeGraphics, noting when it began.
bool timedInitializeGraphics() {
    graphicsStart = std::chrono::steady_clock::now();
    return InitializeGraphics();
}

// The bare context's start-up: one 256 x 256 texture uploaded and one textured quad drawn.
bool bareContextFrame() {
    constexpr int kSide = 256;
    std::vector<uint8_t> texels(kSide * kSide * 3, 0x80);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSide, kSide, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texels.data());
    // Only level 0 is uploaded. The default minifying filter expects mipmaps, which would leave
    // the texture incomplete and the quad untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glFinish();
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    return true;
}

// Runs the window messages that are due (timers set by the scenes fire from here). A quit
// request has nothing to end here.
void pumpMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

CaptureSession::~CaptureSession() {
    stop();
}

bool CaptureSession::startRenderer(int width, int height, std::string& error) {
    return startWith(width, height, timedInitializeGraphics, error);
}

bool CaptureSession::startBareContext(int width, int height, std::string& error) {
    return startWith(width, height, bareContextFrame, error);
}

bool CaptureSession::startWith(int width, int height, bool (*initialize)(), std::string& error) {
    // Set before the first step that can fail, so that stop() also cleans up after a start that
    // broke off halfway.
    started_ = true;
    window_.SetFullScreen(false);
    window_.SetWidth(width);
    window_.SetHeight(height);
    window_.SetTitle("Velorin");
    window_.SetUpWindowClass(MainWindowProc);
    if (!window_.Create()) {
        error = "cannot create the offscreen window";
        return false;
    }
    if (!rendererHost_.LoadModule(kRendererOpenGL)) {
        error = "cannot load the renderer module GLPort.dll";
        return false;
    }
    SetShowRenderer(rendererHost_.GetRenderer());
    SetShowSound(&sound_);
    rendererHost_.SetStretched(stretched_);
    if (!rendererHost_.InitRenderer(window_.GetHandleAddress(), initialize)) {
        error = std::string("the renderer did not start: ") + LastErrorTextOrEmpty();
        return false;
    }
    width_ = width;
    height_ = height;
    const ShowArea area = CentredShowArea(width, height, stretched_);
    // ScreenWidth and ScreenHeight hold the show's area, not the frame: a 1920x1080 frame gives
    // 1440x1080 unless stretched. width_ and height_ keep the whole frame, which readFrame reads.
    if (static_cast<int>(ScreenWidth) != area.width ||
        static_cast<int>(ScreenHeight) != area.height) {
        error = "the renderer did not take the frame size";
        return false;
    }
    return true;
}

double CaptureSession::secondsSinceGraphicsStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - graphicsStart).count();
}

// Replaces any earlier selection and ignores numbers outside 1 to 12. Call it before loadShow, so
// that the lookup is in place when the scenes load.
void CaptureSession::playOnlyScenes(const std::vector<int>& scenes) {
    for (bool& played : playedScenes) {
        played = false;
    }
    for (int number : scenes) {
        if (number >= 1 && number <= 12) {
            playedScenes[number] = true;
        }
    }
    SetSceneLookup(scenes.empty() ? nullptr : playedScene);
}

bool CaptureSession::loadShow(std::string& error) {
    // Cleared so that an older message is not reported as the reason for a music failure.
    LastErrorText = nullptr;
    if (!LoadShowMusic()) {
        error = LastErrorText != nullptr ? std::string("loading failed: ") + LastErrorText
                                         : std::string("the music could not be loaded");
        return false;
    }
    if (!LoadAllScenes()) {
        error = std::string("loading failed: ") + LastErrorTextOrEmpty();
        return false;
    }
    warmUpSeconds_ = 0.0;
    if (warmUp_) {
        const auto start = std::chrono::steady_clock::now();
        WarmUpShow();
        warmUpSeconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    sound_.Play();
    return true;
}

int CaptureSession::drawFrame(double seconds, bool small) {
    // The virtual clock counts whole milliseconds and only moves forward: 1/60 s rounds to 17, and
    // 2/60 s to 33 then advances it by 16. The sound gets the exact time. The clock moves before
    // the messages are pumped, so timers now due fire ahead of the drawing.
    const uint32_t ticks = static_cast<uint32_t>(std::llround(seconds * 1000.0));
    if (ticks > clock_) {
        Win32AdvanceVirtualClock(ticks - clock_);
        clock_ = ticks;
    }
    sound_.setTime(seconds);
    pumpMessages();
    RendererInterface* renderer = rendererHost_.GetRenderer();
    if (small) {
        smallFrame_.bind();
    }
    renderer->BeginFrame();
    // Read before RunTimeline, so the result is the scene that was current when the frame began.
    const int scene = CurrentSceneNumber();
    RunTimeline();
    renderer->EndFrame();
    if (small) {
        smallFrame_.unbind();
    }
    return scene;
}

// Call before a frame drawn between two steps, with restoreShow after it. One keep serves one
// restore, as restoreShow drops the state it used.
void CaptureSession::keepShow() {
    Win32KeepTimers();
    keptParticleTimer_ = KeptParticleTimer();
    kept_ = std::make_unique<ShowState>();
}

void CaptureSession::restoreShow() {
    if (kept_ != nullptr) {
        kept_->restore();
        kept_.reset();
        // The timers as they were, whatever the frame and the scenes' restore steps set or
        // killed.
        Win32RestoreTimers();
        KeepParticleTimer(keptParticleTimer_);
    }
}

void CaptureSession::present() {
    rendererHost_.GetRenderer()->Present();
    // A frame that is never read back would otherwise leave its work queued in the renderer,
    // holding its vertex buffers while the next frames queue theirs; waiting for every frame
    // keeps one frame's buffers alive and costs no time, the renderer's threads being busy
    // with it either way.
    glFinish();
}

// Does nothing on a second call. The small frame is released while the renderer is still open, and
// the show's pointers to the sound and renderer are cleared before either goes away.
void CaptureSession::stop() {
    if (!started_) {
        return;
    }
    started_ = false;
    kept_.reset();
    smallFrame_.release();
    SetShowSound(nullptr);
    SetShowRenderer(nullptr);
    rendererHost_.Close();
    window_.Destroy();
}

void CaptureSession::readFrame(std::vector<uint8_t>& rgb, GLenum buffer) const {
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height_));
    glReadBuffer(buffer);
    // Rows must be packed without padding: at a width of 642 a row is 1926 bytes, which the
    // default alignment of 4 would stretch to 1928, past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb.resize(bottomUp.size());
    // OpenGL returns the bottom row first, so the rows are copied in reverse: at height 480,
    // output row 0 comes from row 479.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(&rgb[static_cast<std::size_t>(y) * rowBytes],
                    &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * rowBytes], rowBytes);
    }
}
