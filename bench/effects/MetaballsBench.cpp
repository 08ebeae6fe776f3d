// Per-frame CPU cost of the metaball blob as scene 4 runs it (move, field, marching cubes),
// against the textbook pass of tests/support over the same field in the same run: the
// reference benchmark reports its processor time divided by the blob's as counter "ratio".
#include "tests/support/ReferenceMarchingCubes.h"
#include "effects/Metaballs.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

// Every iteration polygonises the same 60 fields, spread over the scene's 14.4 s.
constexpr int kFramesPerIteration = 60;
constexpr uint32_t kFirstTick = 71000;
constexpr uint32_t kTickStep = 240;

double blobSecondsPerIteration = 0.0;

// Runs the pass over the 60 fields per iteration; reports the mean vertex count per field and
// returns the processor time per iteration.
template <typename Pass> double RunFields(benchmark::State& state, Metaballs& blob, Pass pass) {
    long vertices = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        for (int frame = 0; frame < kFramesPerIteration; ++frame) {
            blob.move(kFirstTick + kTickStep * static_cast<uint32_t>(frame));
            vertices += pass();
        }
    }
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const double fields = static_cast<double>(state.iterations()) * kFramesPerIteration;
    state.counters["vertices"] = static_cast<double>(vertices) / fields;
    state.counters["frame_us"] = seconds * 1e6 / fields;
    return seconds / static_cast<double>(state.iterations());
}

void BM_MetaballsPolygonise(benchmark::State& state) {
    auto blob = std::make_unique<Metaballs>();
    blob->build(2.2f);
    blobSecondsPerIteration = RunFields(state, *blob, [&] {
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
    const double seconds = RunFields(state, *blob, [&] {
        ReferenceSampleField(*blob, surface);
        ReferenceMarch(*blob, surface);
        benchmark::DoNotOptimize(surface.positions.data());
        return static_cast<int>(surface.positions.size());
    });
    if (blobSecondsPerIteration > 0.0) {
        state.counters["ratio"] = seconds / blobSecondsPerIteration;
    }
}
BENCHMARK(BM_MetaballsReferencePass)->Unit(benchmark::kMicrosecond);

} // namespace
