#include "bench/support/BenchShow.h"

#include <GL/gl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/win32/Win32Testing.h"

CaptureSession* BenchShow(benchmark::State& state) {
    static std::unique_ptr<CaptureSession> session;
    static bool started = false;
    if (!started) {
        started = true;
        std::string error;
        if (chdir(VELORIN_BIN_DIR) == 0) {
            Win32SetProgramDirectory(VELORIN_BIN_DIR);
            Win32SelectBackend(Win32Backend::Offscreen);
            Win32SetVirtualClock(true, 0);
            session = std::make_unique<CaptureSession>();
            if (!session->startRenderer(640, 480, error) || !session->loadShow(error)) {
                session.reset();
            }
        } else {
            error = "cannot enter the bin folder";
        }
        if (!session) {
            state.SkipWithError(error.c_str());
        }
    }
    return session.get();
}

void DrawBenchShowFrames(benchmark::State& state, double from) {
    CaptureSession* session = BenchShow(state);
    if (session == nullptr) {
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        session->drawFrame(from + (frame % 60) / 60.0);
        glFinish();
        session->present();
        ++frame;
    }
    ReportFrameRate(state);
}

void ReportFrameRate(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
