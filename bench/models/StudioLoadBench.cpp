// Reading 3D Studio files from memory: LoadScene3dsFromMemory against lib3ds (its reader over a
// memory stream) and against assimp's importer (ReadFileFromMemory, no post-processing), on
// the same bytes in the same run: the show's machine room (entry 32 of the built data.zpk) and
// the real-world files beside the source tree. Each benchmark reports bytes per second; each
// read makes its scene (or file) and frees it again inside the timed part, as a load does.
#include "models/3ds/LoadScene3ds.h"
#include "resources/DataPack.h"

#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <lib3ds/file.h>
#include <lib3ds/io.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// --- lib3ds over a memory stream --------------------------------------------------------

struct MemoryStream {
    const Bytes* bytes;
    long at;
};

Lib3dsBool StreamError(void*) {
    return LIB3DS_FALSE;
}
long StreamSeek(void* self, long offset, Lib3dsIoSeek origin) {
    auto* stream = static_cast<MemoryStream*>(self);
    const long size = static_cast<long>(stream->bytes->size());
    const long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? stream->at : size;
    stream->at = std::clamp(base + offset, 0L, size);
    return 0;
}
long StreamTell(void* self) {
    return static_cast<MemoryStream*>(self)->at;
}
size_t StreamRead(void* self, void* buffer, size_t size) {
    auto* stream = static_cast<MemoryStream*>(self);
    const size_t n = std::min(size, stream->bytes->size() - static_cast<size_t>(stream->at));
    std::memcpy(buffer, stream->bytes->data() + stream->at, n);
    stream->at += static_cast<long>(n);
    return n;
}
size_t StreamWrite(void*, const void*, size_t) {
    return 0;
}

// --- the three readers --------------------------------------------------------------------

void BM_LoadScene3ds(benchmark::State& state, const Bytes* bytes) {
    for (auto _ : state) {
        auto scene = std::make_unique<Scene3ds>();
        LoadScene3dsFromMemory(*scene, bytes->data(), bytes->size(), 0.01f);
        benchmark::DoNotOptimize(scene->objectCount);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->size()));
}

void BM_Lib3ds(benchmark::State& state, const Bytes* bytes) {
    for (auto _ : state) {
        MemoryStream stream{bytes, 0};
        Lib3dsIo* io =
            lib3ds_io_new(&stream, StreamError, StreamSeek, StreamTell, StreamRead, StreamWrite);
        Lib3dsFile* file = lib3ds_file_new();
        benchmark::DoNotOptimize(lib3ds_file_read(file, io));
        lib3ds_file_free(file);
        lib3ds_io_free(io);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->size()));
}

void BM_Assimp(benchmark::State& state, const Bytes* bytes) {
    Assimp::Importer importer;
    for (auto _ : state) {
        const aiScene* scene = importer.ReadFileFromMemory(bytes->data(), bytes->size(), 0, "3ds");
        benchmark::DoNotOptimize(scene);
        importer.FreeScene();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->size()));
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The files to read, by name: the machine room first, then the real-world files.
std::vector<std::pair<std::string, Bytes>> Inputs() {
    std::vector<std::pair<std::string, Bytes>> inputs;
    if (LoadPack(VELORIN_BIN_DIR "/data.zpk")) {
        uint32_t size = 0;
        const uint8_t* data = PackEntryData(32, size);
        if (data != nullptr) {
            inputs.emplace_back("machine-room", Bytes(data, data + size));
        }
        FreePack();
    }
    // Beside the source tree (a checkout), or beside the folder of work trees that holds it.
    std::filesystem::path folder = VELORIN_SOURCE_DIR "/../shared/realworld/3ds";
    if (!std::filesystem::is_directory(folder)) {
        folder = VELORIN_SOURCE_DIR "/../../shared/realworld/3ds";
    }
    if (std::filesystem::is_directory(folder)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            Bytes bytes = ReadFile(path);
            if (!bytes.empty()) {
                inputs.emplace_back(path.filename().string(), std::move(bytes));
            }
        }
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    static const std::vector<std::pair<std::string, Bytes>> inputs = Inputs();
    for (const auto& [name, bytes] : inputs) {
        benchmark::RegisterBenchmark(("BM_LoadScene3ds/" + name).c_str(), BM_LoadScene3ds, &bytes);
        benchmark::RegisterBenchmark(("BM_Lib3ds/" + name).c_str(), BM_Lib3ds, &bytes);
        benchmark::RegisterBenchmark(("BM_Assimp/" + name).c_str(), BM_Assimp, &bytes);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
