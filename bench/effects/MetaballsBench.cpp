// Per-frame CPU cost of the metaball blob as scene 4 runs it (move, field, marching cubes),
// against the textbook pass of tests/support over the same field in the same run: the
// reference benchmark reports its time per frame divided by the blob's as counter "ratio".
#include "tests/support/ReferenceMarchingCubes.h"
#include "toolkit/effects/Metaballs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr uint32_t kFirstTick = 71000;
constexpr uint32_t kLastTick = 85400;
constexpr uint32_t kFrameTicks = 16;

double blobSecondsPerFrame = 0.0;

uint32_t NextTick(uint32_t tick) {
    tick += kFrameTicks;
    return tick > kLastTick ? kFirstTick : tick;
}

template <typename Pass> double RunFrames(benchmark::State& state, Metaballs& blob, Pass pass) {
    uint32_t tick = kFirstTick;
    long vertices = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        blob.move(tick);
        vertices += pass();
        tick = NextTick(tick);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["vertices"] =
        benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kAvgIterations);
    return spent.count() / static_cast<double>(state.iterations());
}

void BM_MetaballsPolygonise(benchmark::State& state) {
    auto blob = std::make_unique<Metaballs>();
    blob->build(2.2f);
    blobSecondsPerFrame = RunFrames(state, *blob, [&] {
        blob->polygonise();
        benchmark::DoNotOptimize(blob->vertexPosition(0));
        return blob->vertexCount();
    });
}
BENCHMARK(BM_MetaballsPolygonise)->Unit(benchmark::kMicrosecond);

void BM_MetaballsReferencePass(benchmark::State& state) {
    auto blob = std::make_unique<Metaballs>();
    blob->build(2.2f);
    ReferenceSurface surface;
    const double seconds = RunFrames(state, *blob, [&] {
        ReferenceSampleField(*blob, surface);
        ReferenceMarch(*blob, surface);
        benchmark::DoNotOptimize(surface.positions.data());
        return static_cast<int>(surface.positions.size());
    });
    if (blobSecondsPerFrame > 0.0) {
        state.counters["ratio"] = seconds / blobSecondsPerFrame;
    }
}
BENCHMARK(BM_MetaballsReferencePass)->Unit(benchmark::kMicrosecond);

} // namespace
