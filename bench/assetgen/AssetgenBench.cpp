// Speed of the asset generator's heavy parts: the whole build of both packs has to stay
// under 20 s on two cores, and the music rendering and the Vorbis encoding are most of it.
#include "tools/assetgen/JpegCodec.h"
#include "tools/assetgen/MusicScore.h"
#include "tools/assetgen/OggVorbisWriter.h"
#include "tools/assetgen/PictureCatalog.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RenderMusic(benchmark::State& state) {
    for (auto _ : state) {
        StereoBuffer music = MusicScore::render();
        benchmark::DoNotOptimize(music.left(1000));
    }
}
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EncodeTenSecondsOfVorbis(benchmark::State& state) {
    StereoBuffer music(10.0);
    for (size_t i = 0; i < music.frames(); ++i) {
        music.set(i, 0.2f * static_cast<float>(i % 100) / 100.0f, 0.0f);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(encodeOggVorbis(music, 0.4).size());
    }
}
BENCHMARK(BM_EncodeTenSecondsOfVorbis)->Unit(benchmark::kMillisecond);

void BM_PaintAndEncodeData2Pictures(benchmark::State& state) {
    const TextPainter sans("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    const TitleTexts texts =
        TitleTexts::load(std::string(VELORIN_SOURCE_DIR) + "/assets/texts/titles.txt");
    const PictureContext context{sans, texts};
    for (auto _ : state) {
        size_t bytes = 0;
        for (const PictureRecipe& recipe : data2Pictures()) {
            bytes += encodeJpeg(recipe.paint(context), recipe.greyscale, 90).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PaintAndEncodeData2Pictures)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
