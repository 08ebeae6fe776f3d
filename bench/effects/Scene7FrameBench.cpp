// Frames of scene 7 at 640 x 480 on the offscreen GL context, through the capture tool's session
// (the program's own start-up path, virtual clock). Each benchmark draws one music time again and
// again, so every iteration renders the same picture; besides the rate ("fps") it reports the
// fastest frame ("best_ms") and the median one ("median_ms"), which hold steady on a machine
// whose other work slows some frames down:
//   BM_Scene7Hall        120 s: the hall, the pulse tube and its followers, lightning, the disc
//   BM_Scene7NearTube    128 s: the pulse tube passing close to the camera
//   BM_Scene7Tentacles   136 s: as the hall plus the eight tentacles and their decals
//   BM_Scene7LaterWalls  141 s: the walls' second picture
// Start-up happens once per process, so the benchmarks run in this order (music time only
// moves forward across scenes).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/BenchShow.h"

namespace {

void drawSameFrame(benchmark::State& state, double seconds) {
    CaptureSession* session = BenchShow(state);
    if (session == nullptr) {
        return;
    }
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session->drawFrame(seconds);
        glFinish();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        session->present();
    }
    ReportFrameRate(state);
    if (!frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        state.counters["best_ms"] = frameMs.front();
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    }
}

void BM_Scene7Hall(benchmark::State& state) {
    drawSameFrame(state, 120.0);
}
void BM_Scene7NearTube(benchmark::State& state) {
    drawSameFrame(state, 128.0);
}
void BM_Scene7Tentacles(benchmark::State& state) {
    drawSameFrame(state, 136.0);
}
void BM_Scene7LaterWalls(benchmark::State& state) {
    drawSameFrame(state, 141.0);
}

BENCHMARK(BM_Scene7Hall)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene7NearTube)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene7Tentacles)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene7LaterWalls)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
