// Frames per second of scene 8 at 640 x 480 on the offscreen GL context, through the capture
// tool's session: every frame renders the six 256 x 256 cube faces (environment sphere and
// enlarged rings), the panning background, the Cg mirror sphere and the rings.
//   BM_Scene8Frame      frames 1/60 s apart from 150 s
//   BM_Scene8CubeMap    the cube-map pass alone
//   BM_CgCompileMirror  translating both program texts to GLSL (no GL)
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/support/BenchShow.h"
#include "demo/scenes/SharedObjects.h"
#include "platform/cg/CgCompiler.h"
#include "effects/CgReflection.h"

namespace {

void BM_Scene8Frame(benchmark::State& state) {
    DrawBenchShowFrames(state, 150.0);
}

void emptyEnvironment() {}

void BM_Scene8CubeMap(benchmark::State& state) {
    CaptureSession* session = BenchShow(state);
    if (session == nullptr) {
        return;
    }
    session->drawFrame(151.0);
    for (auto _ : state) {
        SharedReflection().renderCubeMap(emptyEnvironment);
        glFinish();
    }
    state.counters["passes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

std::string readAsset(const char* name) {
    std::ifstream in(std::string(VELORIN_SOURCE_DIR) + "/assets/shaders/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_CgCompileMirror(benchmark::State& state) {
    const std::string vertex = readAsset("reflection_vertex.cg");
    const std::string fragment = readAsset("reflection_fragment.cg");
    for (auto _ : state) {
        CgCompileResult v = CgCompiler::compile(vertex, CgStage::Vertex);
        CgCompileResult f = CgCompiler::compile(fragment, CgStage::Fragment);
        benchmark::DoNotOptimize(v.glsl.data());
        benchmark::DoNotOptimize(f.glsl.data());
        if (!v.ok || !f.ok) {
            state.SkipWithError("the program texts did not compile");
            break;
        }
    }
}

BENCHMARK(BM_CgCompileMirror)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene8Frame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene8CubeMap)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
