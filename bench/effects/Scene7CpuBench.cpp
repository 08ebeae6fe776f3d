// CPU time of scene 7's effects per frame, without GL, on the show's own data (the paths, hall
// and reveal pictures of data2.zpk):
//   BM_Scene7PulseTube    the pulse tube's 1000 x 10 ring vertices rewritten for one angle
//   BM_Scene7Followers    the hundred followers moved on and turned
//   BM_Scene7Tentacles    one growth step of all eight tentacles (rebuilt, untimed, when
//                         grown out)
//   BM_Scene7Lightning    the core bolt and the arcs to the followers in reach
//   BM_Scene7Reveal       one step of the 256 x 256 reveal timers (reset when all are done)
//   BM_Scene7Frame        all of the above, as one frame of the growing phase does them
//                         (the tentacles' rebuild every 126 frames included)
#include <benchmark/benchmark.h>

#include "models/lwo/LwoMesh.h"
#include "models/lwo/LwoObject.h"
#include "resources/DataPack.h"
#include "resources/JpegTexture.h"
#include "resources/TempFile.h"
#include "toolkit/GraphicsSetup.h"
#include "effects/CameraPath.h"
#include "effects/GrowingTube.h"
#include "effects/LightningArcs.h"
#include "effects/PathFollowers.h"
#include "effects/PulseTube.h"
#include "effects/RevealTexture.h"
#include "math/Spline.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTentacles = 8;
// Added once per step to both growth arguments of every tentacle and to the reveal timers, so 1 /
// 0.008 = 125 steps add up to about 1.
constexpr float kGrowth = 0.008f;

// Scene 7's effects built from the pack as its load step builds them, without textures.
struct Scene7Effects {
    bool ready = false;
    LwoObject paths;
    LwoMesh hall;
    CameraPath camera;
    Spline tubeSpline;
    std::unique_ptr<PulseTube> tube;
    std::unique_ptr<PathFollowers> followers;
    Spline tentacleSplines[kTentacles];
    GrowingTube tentacles[kTentacles];
    LightningArcs lightning;
    RevealTexture reveal;
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> image;
    std::unique_ptr<uint8_t[]> timer;
    // Frame counter shared by the lightning, reveal and whole-frame benchmarks. The methods here
    // only read it; the benchmark loops advance it, so each benchmark carries on from the count
    // the previous one left.
    int frame = 0;

    bool load() {
        if (!LoadPack(VELORIN_BIN_DIR "/data2.zpk")) {
            return false;
        }
        TempFile holder;
        LwoObject hallObject;
        // Nine layers are the minimum because layer 0 is the pulse tube's path and layers 1 to 8
        // are the paths of tentacles 0 to 7.
        if (!paths.load(holder.Extract(4)) || paths.layerCount() < 9 ||
            !hallObject.load(holder.Extract(2)) || !camera.load(holder.Extract(3))) {
            return false;
        }
        hall.build(hallObject);
        int channels = 0;
        int timerWidth = 0;
        int timerHeight = 0;
        // Both pictures must have the same size, since setPictures takes a single width and height
        // for the two buffers.
        if (!loadJpeg(holder.Extract(20), width, height, channels, image) ||
            !loadJpeg(holder.Extract(21), timerWidth, timerHeight, channels, timer) ||
            timerWidth != width || timerHeight != height) {
            return false;
        }
        // The last Extract is done by now; everything below works from the loaded objects and
        // decoded buffers.
        FreePack();
        fillTrigTables();
        const std::vector<Vec3>& tubePoints = paths.layers[0].points;
        tubeSpline.init(static_cast<uint32_t>(tubePoints.size()), tubePoints.data(), nullptr, true,
                        true);
        tube = std::make_unique<PulseTube>(10, 1000, 0.35f, 100, &tubeSpline, 5.0f, 500.0f);
        tube->build();
        followers = std::make_unique<PathFollowers>(*tube, 100, &tubeSpline, 3.0f);
        for (int k = 0; k < kTentacles; ++k) {
            const std::vector<Vec3>& p = paths.layers[static_cast<std::size_t>(k) + 1].points;
            tentacleSplines[k].init(static_cast<uint32_t>(p.size()), p.data(), nullptr, true,
                                    false);
        }
        buildTentacles();
        reveal.setPictures(width, height, image.get(), timer.get());
        return true;
    }

    // Puts all eight tentacles back to their starting state from the splines and the hall's first
    // part. It serves both the first build and each restart after they have grown out.
    void buildTentacles() {
        const LwoMeshPart& part = hall.parts[0];
        for (int k = 0; k < kTentacles; ++k) {
            tentacles[k].init(&tentacleSplines[k], 0.3f, 200, 12, part.vertices.data(),
                              part.vertexCount(), part.indices.data(), part.indexCount());
            tentacles[k].build();
        }
    }

    // Testing tentacle 0 is enough because all eight are built together and grow by equal steps. A
    // rebuild is followed by a growth step in the same call, so no call goes without one.
    void growTentacles() {
        if (tentacles[0].finished()) {
            buildTentacles();
        }
        for (GrowingTube& tentacle : tentacles) {
            tentacle.grow(kGrowth, kGrowth);
        }
    }

    void strike() {
        // Keeps the camera frame within 0 to 899: frame 899 is followed by 0 again.
        camera.setFrame(static_cast<uint32_t>(frame % 900));
        camera.placeObject();
        uint8_t* charge = followers->charge();
        // Clears one charge byte per follower at frames 0, 50, 100 and so on, before the lightning
        // update that follows.
        if (frame % 50 == 0) {
            std::memset(charge, 0, followers->count());
        }
        lightning.update(followers.get(), 1, camera.objectPosition());
    }

    void advanceReveal() {
        // The step runs on every call, being the left operand. Once it returns nothing, the
        // pictures are set again only at a multiple of 200: if the steps run dry at frame 130, the
        // restart waits for frame 200.
        if (reveal.advance(kGrowth).empty() && frame % 200 == 0) {
            reveal.setPictures(width, height, image.get(), timer.get());
        }
    }
};

// Loads on the first call only and remembers the outcome, so after a failed load every benchmark
// is skipped with the error instead of trying again. Callers must return on null.
Scene7Effects* effects(benchmark::State& state) {
    static Scene7Effects shared;
    static bool tried = false;
    if (!tried) {
        tried = true;
        shared.ready = shared.load();
    }
    if (!shared.ready) {
        state.SkipWithError("cannot load scene 7's data from data2.zpk");
        return nullptr;
    }
    return &shared;
}

void BM_Scene7PulseTube(benchmark::State& state) {
    Scene7Effects* e = effects(state);
    if (e == nullptr) {
        return;
    }
    int angle = 359;
    for (auto _ : state) {
        e->tube->update(angle);
        // Counts down from 359 to 0 and then wraps, so the angle stays a whole degree within one
        // turn.
        angle = angle == 0 ? 359 : angle - 1;
        benchmark::DoNotOptimize(e->tube->vertices[5000].position);
    }
}

void BM_Scene7Followers(benchmark::State& state) {
    Scene7Effects* e = effects(state);
    if (e == nullptr) {
        return;
    }
    float time = 0.0f;
    for (auto _ : state) {
        e->followers->update(time);
        // Runs through 0 to 871 in whole steps: 870 is not above the limit, so 871 is still used
        // before the return to 0.
        time = time > 870.0f ? 0.0f : time + 1.0f;
        benchmark::DoNotOptimize(e->followers->positions()[50]);
    }
}

void BM_Scene7Tentacles(benchmark::State& state) {
    Scene7Effects* e = effects(state);
    if (e == nullptr) {
        return;
    }
    for (auto _ : state) {
        // Tested ahead of growTentacles, which would otherwise do the same rebuild inside the
        // timed part.
        if (e->tentacles[0].finished()) {
            state.PauseTiming(); // the show builds its tentacles once, at load time
            e->buildTentacles();
            state.ResumeTiming();
        }
        e->growTentacles();
        benchmark::DoNotOptimize(e->tentacles[7].vertices[100].position);
    }
}

void BM_Scene7Lightning(benchmark::State& state) {
    Scene7Effects* e = effects(state);
    if (e == nullptr) {
        return;
    }
    // Places the followers once, so that the loop times the strikes alone while the camera object
    // moves on with the frame count.
    e->followers->update(300.0f);
    for (auto _ : state) {
        e->strike();
        ++e->frame;
        benchmark::DoNotOptimize(e->lightning.strikes().size());
    }
}

void BM_Scene7Reveal(benchmark::State& state) {
    Scene7Effects* e = effects(state);
    if (e == nullptr) {
        return;
    }
    for (auto _ : state) {
        e->advanceReveal();
        // The restart in advanceReveal depends on this count reaching a multiple of 200; with a
        // fixed count it might never come.
        ++e->frame;
        benchmark::DoNotOptimize(e->reveal.texel(128, 128));
    }
}

void BM_Scene7Frame(benchmark::State& state) {
    Scene7Effects* e = effects(state);
    if (e == nullptr) {
        return;
    }
    for (auto _ : state) {
        // Gives 359 at frame 0, 0 at frame 359 and 359 again at frame 360, the same downward run
        // as in the tube's own benchmark.
        e->tube->update(359 - e->frame % 360);
        e->followers->update(static_cast<float>(e->frame % 870));
        e->growTentacles();
        // Comes after the followers' update, so the arcs are worked out from this frame's
        // followers.
        e->strike();
        e->advanceReveal();
        ++e->frame;
    }
}

BENCHMARK(BM_Scene7PulseTube)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene7Followers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene7Tentacles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene7Lightning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene7Reveal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scene7Frame)->Unit(benchmark::kMicrosecond);

} // namespace
