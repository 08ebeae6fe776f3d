#include "tools/capture/CaptureSession.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include <GL/gl.h>

#include "demo/ShowWarmUp.h"
#include "demo/Timeline.h"
#include "demo/scenes/SceneRegistry.h"
#include "platform/win32/Win32Testing.h"
#include "shell/MainWindowProc.h"
#include "shell/ShellValues.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/ShowContext.h"

namespace {

// The scenes a capture plays (indexed by number) when only some are asked for.
bool playedScenes[13] = {};

SceneSteps playedScene(int number) {
    return number >= 1 && number <= 12 && playedScenes[number] ? RegisteredScene(number)
                                                               : SceneSteps{};
}

std::chrono::steady_clock::time_point graphicsStart;

// InitializeGraphics, noting when it began.
bool timedInitializeGraphics() {
    graphicsStart = std::chrono::steady_clock::now();
    return InitializeGraphics();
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
    if (!rendererHost_.InitRenderer(window_.GetHandleAddress(), timedInitializeGraphics)) {
        error = std::string("the renderer did not start: ") + LastErrorTextOrEmpty();
        return false;
    }
    width_ = static_cast<int>(ScreenWidth);
    height_ = static_cast<int>(ScreenHeight);
    if (width_ != width || height_ != height) {
        error = "the renderer did not take the frame size";
        return false;
    }
    return true;
}

double CaptureSession::secondsSinceGraphicsStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - graphicsStart).count();
}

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
    if (!LoadShowMusic()) {
        error = "the music could not be loaded";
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

int CaptureSession::drawFrame(double seconds) {
    const uint32_t ticks = static_cast<uint32_t>(std::llround(seconds * 1000.0));
    if (ticks > clock_) {
        Win32AdvanceVirtualClock(ticks - clock_);
        clock_ = ticks;
    }
    sound_.setTime(seconds);
    pumpMessages();
    RendererInterface* renderer = rendererHost_.GetRenderer();
    renderer->BeginFrame();
    const int scene = CurrentSceneNumber();
    RunTimeline();
    renderer->EndFrame();
    return scene;
}

void CaptureSession::present() {
    rendererHost_.GetRenderer()->Present();
    // A frame that is never read back would otherwise leave its work queued in the renderer,
    // holding its vertex buffers while the next frames queue theirs; waiting for every frame
    // keeps one frame's buffers alive and costs no time, the renderer's threads being busy
    // with it either way.
    glFinish();
}

void CaptureSession::stop() {
    if (!started_) {
        return;
    }
    started_ = false;
    SetShowSound(nullptr);
    SetShowRenderer(nullptr);
    rendererHost_.Close();
    window_.Destroy();
}

void CaptureSession::readFrame(std::vector<uint8_t>& rgb, GLenum buffer) const {
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height_));
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb.resize(bottomUp.size());
    for (int y = 0; y < height_; ++y) {
        std::memcpy(&rgb[static_cast<std::size_t>(y) * rowBytes],
                    &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * rowBytes], rowBytes);
    }
}
