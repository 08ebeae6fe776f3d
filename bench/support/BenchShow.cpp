/*
 * Starts one offscreen show on first use, shares it between the benchmarks of the process and
 * times frames drawn from it.
 */
#include "bench/support/BenchShow.h"

#include <GL/gl.h>

#include <memory>
#include <string>

#include "tests/support/OffscreenShow.h"

CaptureSession* BenchShow(benchmark::State& state) {
    static std::unique_ptr<CaptureSession> session;
    static bool started = false;
    if (!started) {
        // Set before the attempt, so a failed start is not repeated and later calls return null.
        started = true;
        std::string error;
        session = StartOffscreenShow(640, 480, error);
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
        // With from = 2.0, frame 90 draws time 2.5, since 90 % 60 = 30.
        session->drawFrame(from + (frame % 60) / 60.0);
        // Waits for the GL work, so the iteration includes the rendering.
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
