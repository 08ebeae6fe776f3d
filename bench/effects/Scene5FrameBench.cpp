// Frames per second of scene 5 at 640 x 480 on the offscreen GL context, through the capture
// tool's session (the program's own start-up path, virtual clock):
//   BM_Scene5Room     90 s: the machine room on its camera path, lit and fogged, two
//                     additive glass objects, the pulsing logo
//   BM_Scene5LateRoom 104 s: the same late on the path, where the camera looks along the room
// Start-up happens once per process, so the benchmarks run in this order (music time only
// moves forward across scenes; within a second the animation waits when the time wraps).
#include <benchmark/benchmark.h>

#include "bench/support/BenchShow.h"

namespace {

void BM_Scene5Room(benchmark::State& state) {
    DrawBenchShowFrames(state, 90.0);
}
void BM_Scene5LateRoom(benchmark::State& state) {
    DrawBenchShowFrames(state, 104.0);
}

BENCHMARK(BM_Scene5Room)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene5LateRoom)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
