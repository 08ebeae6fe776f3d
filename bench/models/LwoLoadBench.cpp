// Reading LightWave objects: the program's reader against assimp's importer (no
// post-processing) on the same bytes in memory, per file set, as bytes per second.
// Sets: set:0 the five objects of data2.zpk (entries 2 to 6), set:1 the LightWave files of
// other tools beside the source tree.
//   BM_LwoObject/set        LwoObject::loadBytes
//   BM_Assimp/set           Assimp::Importer::ReadFileFromMemory on the same bytes
//   BM_LwoObjectFromFile/set, BM_AssimpFromFile/set  the same sets from temporary files
//                           (LwoObject::load, Assimp::Importer::ReadFile)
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

// The lambda runs on the first call only, so the pack is read once and later benchmarks get the
// same bytes. If the pack does not load, the set stays empty for the rest of the run.
const std::vector<Bytes>& showObjects() {
    static const std::vector<Bytes> objects = [] {
        std::vector<Bytes> out;
        if (LoadPack(VELORIN_BIN_DIR "/data2.zpk")) {
            for (uint16_t id = 2; id <= 6; ++id) {
                uint32_t size = 0;
                const uint8_t* data = PackEntryData(id, size);
                // An entry without data is left out, so the set can hold fewer than five objects;
                // the byte count follows what was kept.
                if (data != nullptr) {
                    // Copies the entry into its own vector, so the set no longer depends on the
                    // pack once FreePack has run.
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
        // False for a missing folder too, which leaves the set empty and makes haveSet skip the
        // benchmark.
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::ifstream in(entry.path(), std::ios::binary);
                // The empty second argument is the end-of-stream iterator. A file that cannot be
                // opened gives no bytes and is dropped below.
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

// Every value except 0 selects the real-world files; sets registers just 0 and 1.
const std::vector<Bytes>& objectSet(int set) {
    return set == 0 ? showObjects() : realWorldObjects();
}

// Bytes of one pass over a set: objects of 1000 and 500 bytes give 1500, and 10 iterations then
// report 15000 bytes processed.
int64_t totalBytes(const std::vector<Bytes>& objects) {
    int64_t n = 0;
    for (const Bytes& b : objects) {
        n += static_cast<int64_t>(b.size());
    }
    return n;
}

// Call this before the timing loop and return on false: after SkipWithError the benchmark must not
// go on to measure an empty set.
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
            // A new object for each file, so no state carries over from the last one; its
            // construction and destruction are part of the timed work.
            LwoObject object;
            benchmark::DoNotOptimize(object.loadBytes(b.data(), b.size()));
            // Makes the index data's address count as used, so the optimizer cannot drop the work
            // that produced it.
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
    // Made once outside the loop, so the importer's own set-up is not timed.
    Assimp::Importer importer;
    for (auto _ : state) {
        for (const Bytes& b : objects) {
            // The 0 asks for no post-processing steps. Bytes in memory have no file name, so the
            // "lwo" hint supplies the extension.
            const aiScene* scene = importer.ReadFileFromMemory(b.data(), b.size(), 0, "lwo");
            benchmark::DoNotOptimize(scene);
            // Releases the scene inside the timed part, as LwoObject's destructor does for the
            // other reader.
            importer.FreeScene();
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(objects));
}

// The objects of a set written to temporary files, removed again when the benchmark ends.
class SetFiles {
public:
    explicit SetFiles(const std::vector<Bytes>& objects) {
        for (size_t i = 0; i < objects.size(); ++i) {
            // Names depend only on the index (object 0 becomes velorin-lwobench-0.lwo), so only
            // one SetFiles should exist at a time. The extension matters to BM_AssimpFromFile,
            // which passes no hint.
            paths_.push_back(std::filesystem::temp_directory_path() /
                             ("velorin-lwobench-" + std::to_string(i) + ".lwo"));
            // The stream is a temporary: it is flushed and closed at the end of this statement,
            // before any reader opens the file.
            std::ofstream(paths_.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(objects[i].data()),
                       static_cast<std::streamsize>(objects[i].size()));
        }
    }
    ~SetFiles() {
        for (const std::string& path : paths_) {
            std::remove(path.c_str());
        }
    }
    // A copy would hold the same paths, and the first destructor to run would delete the files
    // under the other.
    SetFiles(const SetFiles&) = delete;
    SetFiles& operator=(const SetFiles&) = delete;
    const std::vector<std::string>& paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};

void BM_LwoObjectFromFile(benchmark::State& state) {
    const std::vector<Bytes>& objects = objectSet(static_cast<int>(state.range(0)));
    if (!haveSet(state, objects)) {
        return;
    }
    // Built before the loop, so writing the files is not timed, and destroyed on return, after the
    // last read.
    const SetFiles files(objects);
    for (auto _ : state) {
        for (const std::string& path : files.paths()) {
            LwoObject object;
            benchmark::DoNotOptimize(object.load(path.c_str()));
        }
    }
    // Counts the bytes of the in-memory set, which are the bytes written to the files, so this
    // rate compares directly with BM_LwoObject.
    state.SetBytesProcessed(state.iterations() * totalBytes(objects));
}

void BM_AssimpFromFile(benchmark::State& state) {
    const std::vector<Bytes>& objects = objectSet(static_cast<int>(state.range(0)));
    if (!haveSet(state, objects)) {
        return;
    }
    const SetFiles files(objects);
    Assimp::Importer importer;
    for (auto _ : state) {
        for (const std::string& path : files.paths()) {
            benchmark::DoNotOptimize(importer.ReadFile(path, 0));
            importer.FreeScene();
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(objects));
}

// Registers both sets under a named argument, giving names such as BM_LwoObject/set:0.
void sets(benchmark::internal::Benchmark* b) {
    b->ArgName("set")->Arg(0)->Arg(1);
}

BENCHMARK(BM_LwoObject)->Apply(sets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Assimp)->Apply(sets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LwoObjectFromFile)->Apply(sets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssimpFromFile)->Apply(sets)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
