// Frames per second of scenes 1 and 2 at 640 x 480 on the offscreen GL context, through the
// capture tool's session (the program's own start-up path, virtual clock):
//   BM_Scene1Reveal    6 s: glow of 1 layer, swarm, wire front and solid surface
//   BM_Scene1LateGlow  13.25 .. 14.23 s: the swelling glow, 18 to 26 full-band layers
//   BM_Scene2Echo      25 s: tunnel, arms, periodic capture and echo overlay, ring chain
//   BM_Scene2Pulse     38 s: as the echo plus the ray burst and the pulsing picture
// Start-up happens once per process, so the benchmarks run in this order (music time only
// moves forward across scenes).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <unistd.h>

#include "platform/win32/Win32Testing.h"
#include "tools/capture/CaptureSession.h"

namespace {

std::unique_ptr<CaptureSession> session;
bool started = false;

bool StartShow(benchmark::State& state) {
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
    return session != nullptr;
}

// Frames from music time `from`, 1/60 s apart, wrapping within one second.
void DrawFrames(benchmark::State& state, double from) {
    if (!StartShow(state)) {
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        session->drawFrame(from + (frame % 60) / 60.0);
        glFinish();
        session->present();
        ++frame;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Scene1Reveal(benchmark::State& state) {
    DrawFrames(state, 6.0);
}
void BM_Scene1LateGlow(benchmark::State& state) {
    DrawFrames(state, 13.25);
}
void BM_Scene2Echo(benchmark::State& state) {
    DrawFrames(state, 25.0);
}
void BM_Scene2Pulse(benchmark::State& state) {
    DrawFrames(state, 38.0);
}

BENCHMARK(BM_Scene1Reveal)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene1LateGlow)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene2Echo)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene2Pulse)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
