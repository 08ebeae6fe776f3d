// Replay driver for fuzz targets built without libFuzzer: feeds every file named on the
// command line (files or folders of files) to LLVMFuzzerTestOneInput, then a fixed number
// of deterministic mutations of each (bit flips, truncations, byte runs, length fields set
// to extreme values). Any crash, sanitizer report or hang fails the CTest run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Supplied by the fuzz target this driver is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Each seed file thus counts as 301 runs: itself and 300 mutations.
constexpr int kMutationsPerInput = 300;

// A file that cannot be opened gives an empty vector rather than an error.
std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Makes one random edit in place. The data may grow by a byte or shrink to nothing, in which case
// the next round starts it again with one random byte.
void mutate(std::vector<uint8_t>& data, std::mt19937& rng) {
    if (data.empty()) {
        data.push_back(static_cast<uint8_t>(rng()));
        return;
    }
    std::uniform_int_distribution<size_t> pos(0, data.size() - 1);
    switch (rng() % 6) {
    case 0:
        data[pos(rng)] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
    case 1:
        // The new length is at most size - 1, so at least one byte is cut off.
        data.resize(pos(rng));
        break;
    case 2: {
        const size_t at = pos(rng);
        const uint8_t value = (rng() % 2) ? 0xFF : 0x00;
        // The run stops at the end of the data: with 10 bytes and at = 8, only two are set.
        for (size_t i = at; i < data.size() && i < at + 4; ++i) {
            data[i] = value;
        }
        break;
    }
    case 3:
        data[pos(rng)] = static_cast<uint8_t>(rng());
        break;
    case 4: {
        const size_t from = pos(rng);
        const size_t to = pos(rng);
        // Copies one byte to another place: 0A 0B 0C with from = 0 and to = 2 becomes 0A 0B 0A 0C.
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(to), data[from]);
        break;
    }
    default: {
        const size_t at = pos(rng);
        // Half the time this is the largest signed 32-bit value, written low byte first as FF FF
        // FF 7F.
        const uint32_t value = (rng() % 2) ? 0x7FFFFFFFu : static_cast<uint32_t>(rng());
        for (size_t i = 0; i < 4 && at + i < data.size(); ++i) {
            data[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        break;
    }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(entry.path());
                }
            }
        } else if (std::filesystem::is_regular_file(arg)) {
            inputs.push_back(arg);
        }
    }
    // Folder iteration has no fixed order; sorting, together with the constant seed below, gives
    // each file the same mutations on every run.
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no seed files found: a replay without seeds checks nothing\n");
        return 1;
    }
    std::mt19937 rng(12345);
    size_t runs = 0;
    // The empty input is tried once with a null pointer and is not counted in runs.
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (const auto& path : inputs) {
        const std::vector<uint8_t> original = readFile(path);
        LLVMFuzzerTestOneInput(original.data(), original.size());
        ++runs;
        for (int m = 0; m < kMutationsPerInput; ++m) {
            // Each mutation starts from the untouched seed, so edits add up only over its own one
            // to four rounds.
            std::vector<uint8_t> data = original;
            const int rounds = 1 + static_cast<int>(rng() % 4);
            for (int r = 0; r < rounds; ++r) {
                mutate(data, rng);
            }
            LLVMFuzzerTestOneInput(data.data(), data.size());
            ++runs;
        }
    }
    std::printf("replayed %zu inputs from %zu seed files\n", runs, inputs.size());
    return 0;
}
