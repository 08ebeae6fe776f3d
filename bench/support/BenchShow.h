// The show for frame-rate benchmarks: started once per process on the offscreen GL context
// at 640 x 480 through the capture session (the program's own start-up path, virtual clock),
// with the packs and "GLPort.dll" taken from the build's bin folder.
#pragma once

#include <benchmark/benchmark.h>

#include "tools/capture/CaptureSession.h"

// The session, started on the first call; null when the start failed (the benchmark that
// made the first call is then skipped with the reason).
CaptureSession* BenchShow(benchmark::State& state);

// Reports the iterations' rate as counter "fps".
void ReportFrameRate(benchmark::State& state);

// Frames from music time `from`, 1/60 s apart, wrapping within one second, each drawn,
// finished and presented; reports the rate as counter "fps".
void DrawBenchShowFrames(benchmark::State& state, double from);
