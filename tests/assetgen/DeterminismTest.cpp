// Two runs of the generator give the same packs: a fresh run into a temporary folder matches
// the packs the build wrote into build/bin byte for byte.
#include "tests/assetgen/ShowPacks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

TEST(AssetGeneratorRuns, GiveIdenticalPacks) {
    // Named per process: test runs of other builds may share the temporary folder.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("assetgen_again_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string command = std::string("JSIMD_FORCENONE=1 '") + VELORIN_BIN_DIR +
                                "/assetgen' --out '" + dir.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"data2.zpk", "data.zpk"}) {
        const std::vector<uint8_t> built = readFileBytes(std::string(VELORIN_BIN_DIR) + "/" + name);
        const std::vector<uint8_t> again = readFileBytes((dir / name).string());
        ASSERT_FALSE(built.empty()) << name;
        EXPECT_TRUE(built == again) << name << " differs between runs";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
