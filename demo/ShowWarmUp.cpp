#include "demo/ShowWarmUp.h"

#include "common/RendererInterface.h"
#include "common/SoundInterface.h"
#include "demo/ShowState.h"
#include "demo/Timeline.h"
#include "toolkit/ShowContext.h"

#include <GL/gl.h>

namespace {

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
    SoundInterface* showSound = ShowSound();
    ShowState state;

    WarmUpSound clock;
    SetShowSound(&clock);
    for (const WarmUpFrame& frame : kFrames) {
        if (ShowStopRequested()) {
            break; // the program is ending: the scenes are put back all the same
        }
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
    state.restore();
}
