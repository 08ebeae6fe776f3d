// Scene 11's costs per frame:
//   BM_RippleUpdate         heights and normals of the 80 x 80 sheet (no GL)
//   BM_ClothStep            one step of all 24 ribbons of the three creatures: anchors carried
//                           by a turning frame, springs, gravity (no GL)
//   BM_ClothStepAndNormals  the same with each ribbon's normals rebuilt, as its draw does
//   BM_Scene11Frame         frames 1/60 s apart from 220 s at 640 x 480 on the offscreen
//                           context, through the capture session
// Run it on two cores for the frame rate the show needs (e.g. taskset -c 0,1 with
// LP_NUM_THREADS=2).
#include <benchmark/benchmark.h>

#include "bench/support/BenchShow.h"
#include "demo/scenes/Scene11.h"
#include "effects/RibbonCreature.h"
#include "effects/RippleSurface.h"

#include <memory>

namespace {

void BM_RippleUpdate(benchmark::State& state) {
    auto ripple = std::make_unique<RippleSurface>(80, 80, 1.0f, 1.0f, 400.0f, 10.0f, 0.0f, 0.1f);
    float t = 213.5f;
    for (auto _ : state) {
        ripple->update();
        ripple->advance(t);
        t += 1.0f / 60.0f;
        benchmark::DoNotOptimize(ripple->position(40, 40));
    }
    state.SetItemsProcessed(state.iterations() * 80 * 80);
}

struct Creatures {
    RibbonCreature creature[3];
    Creatures() {
        for (int k = 0; k < 3; ++k) {
            Mat4 placement;
            placement.setTranslation(scene11CreaturePosition(k));
            creature[k].buildRibbons(placement);
        }
    }
    // One frame of the scene's motion at music time t.
    void step(float t, bool normals) {
        const Scene11Angles a = scene11Angles(t);
        const Mat4 group = scene11GroupFrame(a);
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = scene11CreaturePosition(k);
            Mat4 move;
            move.setTranslation(p.x, p.y, 0.0f);
            Mat4 frame = group;
            frame.multiply(move);
            creature[k].stepRibbons(a.ownX, a.ownY, a.ownZ, frame);
            if (normals) {
                for (int r = 0; r < RibbonCreature::kRibbons; ++r) {
                    const_cast<Grid&>(creature[k].ribbon(r)).rebuildNormals();
                }
            }
        }
    }
};

void clothFrames(benchmark::State& state, bool normals) {
    auto creatures = std::make_unique<Creatures>();
    int frame = 0;
    for (auto _ : state) {
        creatures->step(213.5f + static_cast<float>(frame % 840) / 60.0f, normals);
        ++frame;
        benchmark::DoNotOptimize(creatures->creature[2].ribbon(7).vertices[152].position);
    }
    state.SetItemsProcessed(state.iterations() * 24);
}

void BM_ClothStep(benchmark::State& state) {
    clothFrames(state, false);
}

void BM_ClothStepAndNormals(benchmark::State& state) {
    clothFrames(state, true);
}

void BM_Scene11Frame(benchmark::State& state) {
    DrawBenchShowFrames(state, 220.0);
}

BENCHMARK(BM_RippleUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClothStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClothStepAndNormals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene11Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
