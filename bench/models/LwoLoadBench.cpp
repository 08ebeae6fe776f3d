// Reading LightWave objects: the program's reader against assimp's importer (no
// post-processing) on the same bytes in memory, per file set, as bytes per second.
//   BM_LwoObject/show      the five objects of data2.zpk (entries 2 to 6)
//   BM_Assimp/show         the same bytes through Assimp::Importer::ReadFileFromMemory
//   BM_LwoObject/realworld the LightWave files of other tools beside the source tree
//   BM_Assimp/realworld    the same through assimp
//   BM_LwoObjectFromFile/show  LwoObject::load of the five objects from temporary files
// The ratio of the bytes_per_second of BM_LwoObject and BM_Assimp for one set is the reader's
// advantage on it.
#include "models/lwo/LwoObject.h"
#include "resources/DataPack.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const std::vector<Bytes>& showObjects() {
    static const std::vector<Bytes> objects = [] {
        std::vector<Bytes> out;
        if (LoadPack(VELORIN_BIN_DIR "/data2.zpk")) {
            for (uint16_t id = 2; id <= 6; ++id) {
                uint32_t size = 0;
                const uint8_t* data = PackEntryData(id, size);
                if (data != nullptr) {
                    out.emplace_back(data, data + size);
                }
            }
            FreePack();
        }
        return out;
    }();
    return objects;
}

const std::vector<Bytes>& realWorldObjects() {
    static const std::vector<Bytes> objects = [] {
        std::vector<Bytes> out;
        const std::filesystem::path folder = VELORIN_SOURCE_DIR "/../shared/realworld/lwo2";
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::ifstream in(entry.path(), std::ios::binary);
                Bytes bytes((std::istreambuf_iterator<char>(in)), {});
                if (!bytes.empty()) {
                    out.push_back(std::move(bytes));
                }
            }
        }
        return out;
    }();
    return objects;
}

const std::vector<Bytes>& objectSet(int set) {
    return set == 0 ? showObjects() : realWorldObjects();
}

int64_t totalBytes(const std::vector<Bytes>& objects) {
    int64_t n = 0;
    for (const Bytes& b : objects) {
        n += static_cast<int64_t>(b.size());
    }
    return n;
}

bool haveSet(benchmark::State& state, const std::vector<Bytes>& objects) {
    if (objects.empty()) {
        state.SkipWithError("no files in this set (packs not built or folder absent)");
        return false;
    }
    return true;
}

void BM_LwoObject(benchmark::State& state) {
    const std::vector<Bytes>& objects = objectSet(static_cast<int>(state.range(0)));
    if (!haveSet(state, objects)) {
        return;
    }
    for (auto _ : state) {
        for (const Bytes& b : objects) {
            LwoObject object;
            benchmark::DoNotOptimize(object.loadBytes(b.data(), b.size()));
            benchmark::DoNotOptimize(object.triangleIndices.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(objects));
}

void BM_Assimp(benchmark::State& state) {
    const std::vector<Bytes>& objects = objectSet(static_cast<int>(state.range(0)));
    if (!haveSet(state, objects)) {
        return;
    }
    Assimp::Importer importer;
    for (auto _ : state) {
        for (const Bytes& b : objects) {
            const aiScene* scene = importer.ReadFileFromMemory(b.data(), b.size(), 0, "lwo");
            benchmark::DoNotOptimize(scene);
            importer.FreeScene();
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(objects));
}

void BM_LwoObjectFromFile(benchmark::State& state) {
    const std::vector<Bytes>& objects = showObjects();
    if (!haveSet(state, objects)) {
        return;
    }
    std::vector<std::string> paths;
    for (size_t i = 0; i < objects.size(); ++i) {
        paths.push_back(std::filesystem::temp_directory_path() /
                        ("velorin-lwobench-" + std::to_string(i) + ".lwo"));
        std::ofstream(paths.back(), std::ios::binary)
            .write(reinterpret_cast<const char*>(objects[i].data()),
                   static_cast<std::streamsize>(objects[i].size()));
    }
    for (auto _ : state) {
        for (const std::string& path : paths) {
            LwoObject object;
            benchmark::DoNotOptimize(object.load(path.c_str()));
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(objects));
    for (const std::string& path : paths) {
        std::remove(path.c_str());
    }
}

void sets(benchmark::internal::Benchmark* b) {
    b->ArgName("set")->Arg(0)->Arg(1);
}

BENCHMARK(BM_LwoObject)->Apply(sets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Assimp)->Apply(sets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LwoObjectFromFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
