// Benchmarks of the show's core on the offscreen GL context at 640 x 480:
//   BM_StartUp     from the start of InitializeGraphics (inside the renderer's Init) through
//                  LoadShowMusic and LoadAllScenes to the first presented frame (one run:
//                  start-up happens once per process); its counter peak_rss_mb is the
//                  process's peak resident memory (VmHWM) after that first frame: the
//                  loaded show's pictures, meshes and the renderer's own copies
//   BM_Scene12Frame one frame of scene 12 (drawn, finished and presented)
// Run from anywhere: the packs and GLPort.dll are taken from the build's bin folder.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "bench/support/BenchShow.h"

#include <fstream>
#include <string>

namespace {

// The show, with its first frame presented once after the start.
CaptureSession* startShow(benchmark::State& state) {
    static bool firstFrameDrawn = false;
    CaptureSession* session = BenchShow(state);
    if (session != nullptr && !firstFrameDrawn) {
        firstFrameDrawn = true;
        session->drawFrame(0.0);
        glFinish();
        session->present();
    }
    return session;
}

// The process's peak resident set in MB (the VmHWM line of /proc/self/status), 0 when it
// cannot be read.
double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        if (!startShow(state)) {
            return;
        }
        state.SetIterationTime(CaptureSession::secondsSinceGraphicsStart());
    }
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_StartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Scene12Frame(benchmark::State& state) {
    CaptureSession* session = startShow(state);
    if (session == nullptr) {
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
