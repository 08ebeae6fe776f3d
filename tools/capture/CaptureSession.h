// The show brought up the program's own way on an offscreen GL context, for the capture tool
// and the benchmarks: main window, renderer module "GLPort.dll" with InitializeGraphics, the
// capture sound interface, LoadShowMusic and LoadAllScenes, and frames drawn at chosen music
// times on a virtual clock. Call Win32SelectBackend(Win32Backend::Offscreen) and
// Win32SetVirtualClock(true, 0) before start. One session per process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "common/Log.h"
#include "demo/ShowState.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "tools/capture/CaptureSound.h"
#include "tools/capture/SmallFramebuffer.h"

class CaptureSession {
public:
    CaptureSession() = default;
    // Runs stop.
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // Creates the window and starts the renderer (which runs InitializeGraphics): frames of
    // width x height, the show drawn in their centred 4:3 area (CentredShowArea) unless
    // stretched. False with a reason in error.
    bool startRenderer(int width, int height, std::string& error);
    // True: the show over the whole frame, whatever its aspect. Call before startRenderer.
    void setStretched(bool stretched) { stretched_ = stretched; }
    // The same window and renderer module, whose start-up only uploads one texture and draws
    // one textured quad instead of InitializeGraphics (the memory of a bare GL context).
    bool startBareContext(int width, int height, std::string& error);
    // Plays only the listed registered scenes (an empty list: all of them). Call before
    // loadShow.
    static void playOnlyScenes(const std::vector<int>& scenes);
    // LoadShowMusic, LoadAllScenes and (unless turned off) WarmUpShow, as the program starts,
    // then the music "plays". False with a reason in error.
    bool loadShow(std::string& error);
    void setWarmUp(bool enabled) { warmUp_ = enabled; }
    // How long the last loadShow's warm-up took (0 without one).
    double warmUpSeconds() const { return warmUpSeconds_; }
    // Moves the clocks to the music time (GetTickCount never goes back), runs the due window
    // messages and draws one frame: BeginFrame, RunTimeline, EndFrame. A small frame is drawn
    // into a frame buffer of a few pixels, which costs the steps' work without the pixels'
    // (nothing of it can be read). Call present after reading the frame. The number of the
    // scene the timeline drew (it compares the music position the sound interface gives, a
    // float, with the time table).
    int drawFrame(double seconds, bool small = false);
    // Keeps everything the next frames change (demo/ShowState.h, and the timers), and puts
    // it back: frames drawn in between leave the show as it was. Call restoreShow once after
    // each keepShow, after present.
    void keepShow();
    void restoreShow();
    // Presents the frame and waits until the renderer has finished it (glFinish).
    void present();
    // Releases the renderer and the window; safe to call twice.
    void stop();

    // The given buffer of the window's frame (the show area and the bars around it), rows top
    // to bottom.
    void readFrame(std::vector<uint8_t>& rgb, GLenum buffer = GL_BACK) const;

    // Seconds since InitializeGraphics began (for the start-up benchmark).
    static double secondsSinceGraphicsStart();

    int width() const { return width_; }
    int height() const { return height_; }
    CaptureSound& sound() { return sound_; }

private:
    bool startWith(int width, int height, bool (*initialize)(), std::string& error);

    Log log_{"CVDebug.log"};
    MainWindow window_;
    RendererHost rendererHost_;
    CaptureSound sound_;
    std::unique_ptr<ShowState> kept_;
    uintptr_t keptParticleTimer_ = 0;
    SmallFramebuffer smallFrame_;
    uint32_t clock_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool started_ = false;
    bool warmUp_ = true;
    bool stretched_ = false;
    double warmUpSeconds_ = 0.0;
};
