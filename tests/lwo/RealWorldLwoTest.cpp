// The reader on LightWave files written by other tools: every file loads or is refused with a
// reason, and what loads is consistent (normals per point, triangle indices inside layer 0).
// For the files read to their end, the layer, polygon and corner counts agree with assimp's
// (`assimp info -r`: no post-processing, one vertex per polygon corner).
#include "models/lwo/LwoObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the reader over the LightWave files in this folder, which is found relative to the source
// tree through a macro set by the build. Both tests take their list from realFiles() and are
// skipped when it is empty. The first checks each object against itself; the second starts the
// assimp command for files read to their end and compares its printed counts with the reader's.
const std::filesystem::path kFolder = VELORIN_SOURCE_DIR "/../shared/realworld/lwo2";

// A missing folder gives an empty list instead of an exception. The order of a directory listing
// is unspecified, so sorting keeps the runs alike.
std::vector<std::filesystem::path> realFiles() {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(kFolder)) {
        for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
            if (entry.path().extension() == ".lwo") {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Returns nothing if the shell cannot be started and does not report the exit status. A failed
// command shows up later as output without the expected lines.
std::string runCommand(const std::string& command) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        // Appends just the n bytes read, since the buffer has no terminating zero and the last
        // block is usually short.
        out.append(buffer.data(), n);
    }
    ::pclose(pipe);
    return out;
}

struct AssimpCounts {
    // Set when a "Faces:" line was found, which tells a real count of 0 from no answer.
    bool read = false;
    long faces = 0;
    long vertices = 0;
    long layers = 0; // nodes of the hierarchy that are not pivot nodes
};

AssimpCounts assimpCounts(const std::filesystem::path& file) {
    AssimpCounts counts;
    std::istringstream lines(
        runCommand(std::string(ASSIMP_TOOL) + " info '" + file.string() + "' -r 2>/dev/null"));
    std::string line;
    bool hierarchy = false;
    while (std::getline(lines, line)) {
        // rfind with position 0 tests for a prefix. The number follows the six characters of
        // "Faces:", and stol skips the blanks before it.
        if (line.rfind("Faces:", 0) == 0) {
            counts.faces = std::stol(line.substr(6));
            counts.read = true;
        } else if (line.rfind("Vertices:", 0) == 0) {
            counts.vertices = std::stol(line.substr(9));
        } else if (line.rfind("Node hierarchy:", 0) == 0) {
            hierarchy = true;
        } else if (hierarchy) {
            // Drop the tree drawing in front of the name.
            const auto first = std::find_if(line.begin(), line.end(), [](char c) {
                // isalnum is undefined for negative values, and the bytes of the tree drawing can
                // be negative as plain char.
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            });
            const std::string name(first, line.end());
            if (!name.empty() && name.rfind("Pivot-", 0) != 0) {
                ++counts.layers;
            }
        }
    }
    return counts;
}

TEST(RealWorldLwo, EveryFileLoadsConsistentlyOrIsRefused) {
    const std::vector<std::filesystem::path> files = realFiles();
    if (files.empty()) {
        GTEST_SKIP() << "the real-world LightWave files are not beside the source tree";
    }
    int loadedCount = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        LwoObject object;
        if (!object.load(file.c_str())) {
            EXPECT_FALSE(object.failureReason().empty());
            EXPECT_EQ(object.layerCount(), 0u);
            continue;
        }
        ++loadedCount;
        ASSERT_GT(object.layerCount(), 0u);
        for (const LwoLayer& layer : object.layers) {
            // Normals may be missing altogether, as when a layer has no polygons, but never in
            // part.
            if (!layer.normals.empty()) {
                EXPECT_EQ(layer.normals.size(), layer.points.size());
            }
            // Polygons are slices of one corner array, so their counts must add up to its size.
            EXPECT_EQ(layer.polygonCorners.size(), [&] {
                size_t n = 0;
                for (const LwoPolygon& p : layer.polygons) {
                    n += static_cast<size_t>(p.vertexCount);
                }
                return n;
            }());
        }
        for (int32_t index : object.triangleIndices) {
            // The triangle list is built from layer 0, so its indices are checked against the
            // points of that layer.
            EXPECT_TRUE(object.layers[0].validCorner(index));
        }
    }
    // Stops the test from passing when nearly everything is refused: of 11 files at least 6 must
    // load.
    EXPECT_GT(loadedCount, static_cast<int>(files.size()) / 2);
}

TEST(RealWorldLwo, CountsAgreeWithAssimpForFilesReadToTheEnd) {
    const std::vector<std::filesystem::path> files = realFiles();
    if (files.empty()) {
        GTEST_SKIP() << "the real-world LightWave files are not beside the source tree";
    }
    int compared = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        LwoObject object;
        // A reading that ended early may lack layers or polygons that assimp sees, so its counts
        // could not agree.
        if (!object.load(file.c_str()) || object.stoppedAtChunk() != 0 || object.ranOutOfData()) {
            continue;
        }
        const AssimpCounts witness = assimpCounts(file);
        ASSERT_TRUE(witness.read) << "assimp could not read it";
        long polygons = 0;
        long corners = 0;
        for (const LwoLayer& layer : object.layers) {
            polygons += layer.polygonCount();
            corners += static_cast<long>(layer.polygonCorners.size());
        }
        EXPECT_EQ(polygons, witness.faces);
        EXPECT_EQ(corners, witness.vertices);
        EXPECT_EQ(static_cast<long>(object.layerCount()), witness.layers);
        ++compared;
    }
    // Without a minimum, the test would pass even if the filter above let nothing through.
    EXPECT_GE(compared, 10) << "most of the files are inside the understood subset";
}

} // namespace
