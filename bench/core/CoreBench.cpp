// Benchmarks of the show's core on the offscreen GL context at 640 x 480:
//   BM_StartUp     from the start of InitializeGraphics (inside the renderer's Init) through
//                  LoadShowMusic and LoadAllScenes to the first presented frame (one run:
//                  start-up happens once per process)
//   BM_Scene12Frame one frame of scene 12 (drawn, finished and presented)
// Run from anywhere: the packs and GLPort.dll are taken from the build's bin folder.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/win32/Win32Testing.h"
#include "tools/capture/CaptureSession.h"

namespace {

std::unique_ptr<CaptureSession> session;
bool started = false;

bool startShow(benchmark::State& state) {
    if (started) {
        return session != nullptr;
    }
    started = true;
    if (chdir(VELORIN_BIN_DIR) != 0) {
        state.SkipWithError("cannot enter the bin folder");
        return false;
    }
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    Win32SelectBackend(Win32Backend::Offscreen);
    Win32SetVirtualClock(true, 0);
    session = std::make_unique<CaptureSession>();
    std::string error;
    if (!session->startRenderer(640, 480, error) || !session->loadShow(error)) {
        state.SkipWithError(error.c_str());
        session.reset();
        return false;
    }
    session->drawFrame(0.0);
    glFinish();
    session->present();
    return true;
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        if (!startShow(state)) {
            return;
        }
        state.SetIterationTime(CaptureSession::secondsSinceGraphicsStart());
    }
}
BENCHMARK(BM_StartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Scene12Frame(benchmark::State& state) {
    if (!startShow(state)) {
        return;
    }
    double time = 227.5;
    for (auto _ : state) {
        session->drawFrame(time);
        glFinish();
        session->present();
        time += 1.0 / 60.0;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Scene12Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
