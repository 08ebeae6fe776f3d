// Per-frame CPU costs of the particle field, the tentacle star, the knot tube and the bolt
// strips, as scenes 1, 2 and 3 run them.
#include "common/SystemServices.h"
#include "effects/BoltStrips.h"
#include "effects/KnotTube.h"
#include "effects/ParticleField.h"
#include "effects/TentacleStar.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ParticleOrbitStep(benchmark::State& state) {
    CrtSrand(1);
    auto field = std::make_unique<ParticleField>();
    field->init(2, 150, 1.9f);
    for (auto _ : state) {
        field->stepOrbits();
        benchmark::DoNotOptimize(field->position(0));
    }
    state.SetItemsProcessed(state.iterations() * 150);
}
BENCHMARK(BM_ParticleOrbitStep);

void BM_ParticlePlaceOnSpheres(benchmark::State& state) {
    CrtSrand(1);
    auto field = std::make_unique<ParticleField>();
    field->init(4, 240, 1.0f);
    float t = 28.35f;
    for (auto _ : state) {
        field->placeOnSpheres(t);
        t += 1.0f / 60.0f;
        benchmark::DoNotOptimize(field->position(239));
    }
    state.SetItemsProcessed(state.iterations() * 240);
}
BENCHMARK(BM_ParticlePlaceOnSpheres);

void BM_ParticlePlaceRising(benchmark::State& state) {
    CrtSrand(1);
    auto field = std::make_unique<ParticleField>();
    field->init(3, 150, 0.1f);
    uint32_t tick = 42400;
    for (auto _ : state) {
        field->placeRising(tick);
        tick += 16;
        benchmark::DoNotOptimize(field->position(149));
    }
    state.SetItemsProcessed(state.iterations() * 150);
}
BENCHMARK(BM_ParticlePlaceRising);

// One frame of the arms: bend matrices and the 3840 corners.
void BM_TentacleBendAndTransform(benchmark::State& state) {
    auto star = std::make_unique<TentacleStar>();
    star->build();
    float t = 14.3f;
    for (auto _ : state) {
        star->bend(t);
        star->transform();
        t += 1.0f / 60.0f;
        benchmark::DoNotOptimize(star->drawnCorner(3839));
    }
    state.SetItemsProcessed(state.iterations() * TentacleStar::kCorners);
}
BENCHMARK(BM_TentacleBendAndTransform);

// The frames in which scene 2 changes the arm length also rebuild all 480 rings.
void BM_TentacleRebuildRings(benchmark::State& state) {
    auto star = std::make_unique<TentacleStar>();
    star->build();
    float divisor = 5.0f;
    for (auto _ : state) {
        star->armLengthDivisor = divisor;
        star->buildRings();
        divisor = divisor > 140.0f ? 5.0f : divisor + 1.0f;
        benchmark::DoNotOptimize(star->baseCorner(5, 79, 7));
    }
}
BENCHMARK(BM_TentacleRebuildRings);

// One frame of a morph: the 4320 eased corners and their normals.
void BM_KnotMorphStep(benchmark::State& state) {
    auto knot = std::make_unique<KnotTube>();
    knot->setCrossSection(0.35f);
    knot->morphToKnot(1, 2);
    knot->buildTube();
    knot->morphToKnot(7, 3);
    float progress = 0.0f;
    for (auto _ : state) {
        knot->stepMorph(progress);
        progress = progress + 1.0f / 60.0f < 1.0f ? progress + 1.0f / 60.0f : 0.0f;
        benchmark::DoNotOptimize(knot->normal(359, 11));
    }
    state.SetItemsProcessed(state.iterations() * KnotTube::kPoints);
}
BENCHMARK(BM_KnotMorphStep);

// The start of a morph on a beat: commit, the new path and the new delta.
void BM_KnotMorphStart(benchmark::State& state) {
    auto knot = std::make_unique<KnotTube>();
    knot->setCrossSection(0.35f);
    int p = 1;
    for (auto _ : state) {
        knot->morphToKnot(p, (p + 5) % 14);
        p = (p + 1) % 14;
        benchmark::DoNotOptimize(knot->delta(0, 0));
    }
}
BENCHMARK(BM_KnotMorphStart);

// One frame of the bolts: twenty end-point pairs into eye space and their jittered quads.
void BM_BoltLayout(benchmark::State& state) {
    CrtSrand(1);
    auto bolts = std::make_unique<BoltStrips>();
    bolts->buildEndpoints();
    const Matrix4 camera = TranslationMatrix(0.0f, 0.0f, -16.0f);
    for (auto _ : state) {
        bolts->update(camera);
        benchmark::DoNotOptimize(bolts->quad(19, 34));
    }
    state.SetItemsProcessed(state.iterations() * BoltStrips::kBolts);
}
BENCHMARK(BM_BoltLayout);

} // namespace
