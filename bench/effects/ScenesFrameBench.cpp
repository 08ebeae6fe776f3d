// Frames per second of the scenes at 640 x 480 on the offscreen GL context, through the
// capture tool's session (the program's own start-up path, virtual clock):
//   BM_Scene1Reveal      6 s: glow of 1 layer, swarm, wire front and solid surface
//   BM_Scene1LateGlow    13.25 .. 14.23 s: the swelling glow, 18 to 26 full-band layers
//   BM_Scene2Echo        25 s: tunnel, arms, periodic capture and echo overlay, ring chain
//   BM_Scene2RayBurst    31 s: tunnel and arms with the ray fan at full size (239 additive
//                        triangles from the centre); the ring chain is scaled away
//   BM_Scene2Pulse       38 s: as the echo plus the ray burst and the pulsing picture
//   BM_Scene3Titles      45 s: knot morph, lit column and shaft, shadow passes, sparks, title bars
//   BM_Scene3Bolts       60 s: knot, streaming shaft, twenty bolts, sparks, spectrum flashes
//   BM_Scene4Blob        75 s: panel copy, background, ribbons, the polygonised blob, the panel
//   BM_Scene6Fans        108 s: two ray fans (the sphere fan's rays reach beyond the far plane),
//                        41 light bars
//   BM_Scene7Hall        120 s: the hall, the pulse tube and its followers, lightning, the disc
//   BM_Scene7Tentacles   136 s: as the hall plus the eight tentacles, their decals and the
//                        reveal texture's updates
//   BM_Scene9Lenses      185 s: backdrop, model, ripple, the open scanner with the cube
//                        (1000 cubelets) and the ellipsoid, wireframe, two passes of scan lines
//   BM_Scene10Mirror     205 s: the spinning mirror sphere in the letter-box band
// and the puzzle cube alone (scrambled, where scene 9 shows it) drawn both ways:
//   BM_PuzzleCubeByCubelet  six texture binds per cubelet (6000 per frame)
//   BM_PuzzleCubeGrouped    the faces grouped by texture (6 binds per frame)
// and the open scanner display alone, its 104 arc quads drawn both ways:
//   BM_ScannerWholeQuads    every arc quad rasterised whole (mostly clear texels)
//   BM_ScannerScissored     each arc drawn as the triangles covering its segment, the
//                           interior fills to the rectangles around the masked lenses
// Start-up happens once per process, so the benchmarks run in this order (music time only
// moves forward across scenes).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bench/support/BenchShow.h"
#include "demo/scenes/Scene9Script.h"
#include "effects/PuzzleCube.h"
#include "effects/ScannerHud.h"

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
void BM_Scene9Lenses(benchmark::State& state) {
    DrawBenchShowFrames(state, 185.0);
}
void BM_Scene10Mirror(benchmark::State& state) {
    DrawBenchShowFrames(state, 205.0);
}

// Six mipmapped 256 x 256 pictures, each a checker of its own colour.
std::array<GLuint, PuzzleCube::kFaces> makeFaceTextures() {
    std::array<GLuint, PuzzleCube::kFaces> names{};
    glGenTextures(PuzzleCube::kFaces, names.data());
    std::vector<uint8_t> rgb(256 * 256 * 3);
    for (int face = 0; face < PuzzleCube::kFaces; ++face) {
        for (int i = 0; i < 256 * 256; ++i) {
            const bool dark = ((i % 256) / 32 + (i / 256) / 32) % 2 != 0;
            for (int c = 0; c < 3; ++c) {
                const bool lit = ((face + 1) >> c) & 1;
                rgb[i * 3 + c] = static_cast<uint8_t>(lit ? (dark ? 140 : 250) : 30);
            }
        }
        glBindTexture(GL_TEXTURE_2D, names[face]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    }
    return names;
}

// The scrambled cube where scene 9 draws it, cleared and finished every frame.
void drawPuzzleCube(benchmark::State& state, bool grouped) {
    CaptureSession* session = BenchShow(state);
    if (session == nullptr) {
        return;
    }
    static PuzzleCube cube(2.0f, 10, 0.03f);
    static bool scrambled = false;
    if (!scrambled) {
        Scene9Script script;
        script.scramble(cube);
        scrambled = true;
    }
    const std::array<GLuint, PuzzleCube::kFaces> textures = makeFaceTextures();
    glViewport(0, 0, session->width(), session->height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, static_cast<double>(session->width()) / session->height(), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(-2.5f, -2.8f, -6.7f);
        glRotatef(10.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(200.0f, 0.0f, 1.0f, 0.0f);
        if (grouped) {
            cube.draw(textures);
        } else {
            cube.drawCubeletByCubelet(textures);
        }
        glFinish();
    }
    glDeleteTextures(PuzzleCube::kFaces, textures.data());
    ReportFrameRate(state);
}

void BM_PuzzleCubeByCubelet(benchmark::State& state) {
    drawPuzzleCube(state, false);
}
void BM_PuzzleCubeGrouped(benchmark::State& state) {
    drawPuzzleCube(state, true);
}

// The unfolded display over a cleared screen, the stencil test off before each frame as scene 9
// leaves it.
void drawScanner(benchmark::State& state, bool scissored) {
    CaptureSession* session = BenchShow(state);
    if (session == nullptr) {
        return;
    }
    const float width = static_cast<float>(session->width());
    const float height = static_cast<float>(session->height());
    ScannerHud hud;
    hud.prepare();
    hud.setScissor(scissored);
    glViewport(0, 0, session->width(), session->height());
    glEnable(GL_DEPTH_TEST);
    for (int call = 0; call < 60; ++call) {
        hud.drawLenses(width, height, 1.0f);
        glDisable(GL_STENCIL_TEST);
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        hud.drawLenses(width, height, 1.0f);
        glDisable(GL_STENCIL_TEST);
        glFinish();
    }
    ReportFrameRate(state);
}

void BM_ScannerWholeQuads(benchmark::State& state) {
    drawScanner(state, false);
}
void BM_ScannerScissored(benchmark::State& state) {
    drawScanner(state, true);
}

void BM_Scene3Titles(benchmark::State& state) {
    DrawBenchShowFrames(state, 45.0);
}
void BM_Scene3Bolts(benchmark::State& state) {
    DrawBenchShowFrames(state, 60.0);
}
void BM_Scene4Blob(benchmark::State& state) {
    DrawBenchShowFrames(state, 75.0);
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
BENCHMARK(BM_Scene4Blob)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene6Fans)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene7Hall)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene7Tentacles)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene9Lenses)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Scene10Mirror)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PuzzleCubeByCubelet)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_PuzzleCubeGrouped)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_ScannerWholeQuads)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_ScannerScissored)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
