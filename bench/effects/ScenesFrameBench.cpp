// Frames per second of scenes 1, 2, 3, 6 and 7 at 640 x 480 on the offscreen GL context,
// through the capture tool's session (the program's own start-up path, virtual clock):
//   BM_Scene1Reveal    6 s: glow of 1 layer, swarm, wire front and solid surface
//   BM_Scene1LateGlow  13.25 .. 14.23 s: the swelling glow, 18 to 26 full-band layers
//   BM_Scene2Echo      25 s: tunnel, arms, periodic capture and echo overlay, ring chain
//   BM_Scene2RayBurst  31 s: tunnel and arms with the ray fan at full size (239 additive triangles
//                      from the centre); the ring chain is scaled away
//   BM_Scene2Pulse     38 s: as the echo plus the ray burst and the pulsing picture
//   BM_Scene3Titles    45 s: knot morph, lit column and shaft, shadow passes, sparks, title bars
//   BM_Scene3Bolts     60 s: knot, streaming shaft, twenty bolts, sparks, spectrum flashes
//   BM_Scene6Fans      108 s: two ray fans (the sphere fan's rays reach beyond the far plane),
//                      41 light bars
//   BM_Scene7Hall      120 s: the hall, the pulse tube and its followers, lightning, the disc
//   BM_Scene7Tentacles 136 s: as the hall plus the eight tentacles, their decals and the
//                      reveal texture's updates
// Start-up happens once per process, so the benchmarks run in this order (music time only
// moves forward across scenes).
#include <benchmark/benchmark.h>

#include "bench/support/BenchShow.h"

namespace {

void BM_Scene1Reveal(benchmark::State& state) {
    DrawBenchShowFrames(state, 6.0);
}
void BM_Scene1LateGlow(benchmark::State& state) {
    DrawBenchShowFrames(state, 13.25);
}
void BM_Scene2Echo(benchmark::State& state) {
    DrawBenchShowFrames(state, 25.0);
}
void BM_Scene2RayBurst(benchmark::State& state) {
    DrawBenchShowFrames(state, 31.0);
}
void BM_Scene2Pulse(benchmark::State& state) {
    DrawBenchShowFrames(state, 38.0);
}
void BM_Scene7Hall(benchmark::State& state) {
    DrawBenchShowFrames(state, 120.0);
}
void BM_Scene7Tentacles(benchmark::State& state) {
    DrawBenchShowFrames(state, 136.0);
}

void BM_Scene3Titles(benchmark::State& state) {
    DrawBenchShowFrames(state, 45.0);
}
void BM_Scene3Bolts(benchmark::State& state) {
    DrawBenchShowFrames(state, 60.0);
}
void BM_Scene6Fans(benchmark::State& state) {
    DrawBenchShowFrames(state, 108.0);
}

BENCHMARK(BM_Scene1Reveal)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene1LateGlow)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene2Echo)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene2RayBurst)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene2Pulse)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene3Titles)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene3Bolts)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene6Fans)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene7Hall)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene7Tentacles)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
