// Start-up costs of the resource layer: decoding pictures and finding pack entries. Loading
// happens once behind the loading screen; these numbers say how much of it the JPEG decoder
// and the linear entry walk take.
#include "resources/DataPack.h"
#include "resources/JpegDecoder.h"
#include "resources/PackWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::string kRealWorld = VELORIN_SOURCE_DIR "/../shared/realworld/jpeg/";

void BM_DecodeJpeg(benchmark::State& state, const char* file) {
    const std::vector<uint8_t> jpeg = readFile(kRealWorld + file);
    if (jpeg.empty()) {
        state.SkipWithError("picture not found");
        return;
    }
    JpegPicture picture;
    for (auto _ : state) {
        if (!decodeJpegMemory(jpeg.data(), jpeg.size(), picture)) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(picture.pixels.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(jpeg.size()));
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(picture.width) * picture.height *
                               static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_DecodeJpeg, 400x300, "IMAGE1.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeJpeg, 2048x1024, "earthCylindric.jpg")->Unit(benchmark::kMillisecond);

// A pack of range(0) entries of 4 KB each; looks up the last one (the worst case of the walk).
void BM_FindPackEntry(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    PackWriter writer;
    for (int id = 0; id < count; ++id) {
        writer.add(static_cast<uint16_t>(id), std::vector<uint8_t>(4096, static_cast<uint8_t>(id)));
    }
    std::string path = "/tmp/velorin-bench-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    ::close(fd);
    if (!writer.writeFile(path) || !LoadPack(path.c_str())) {
        ::unlink(path.c_str());
        state.SkipWithError("pack not written");
        return;
    }
    const uint16_t last = static_cast<uint16_t>(count - 1);
    for (auto _ : state) {
        uint32_t size = 0;
        uint32_t offset = 0;
        benchmark::DoNotOptimize(FindPackEntry(last, size, offset));
        benchmark::DoNotOptimize(offset);
    }
    FreePack();
    ::unlink(path.c_str());
}
BENCHMARK(BM_FindPackEntry)->Arg(48)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
