// Two runs of the generator give the same packs: a fresh run into a temporary folder matches
// the packs the build wrote into build/bin byte for byte.
#include "tests/assetgen/ShowPacks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(AssetGeneratorRuns, GiveIdenticalPacks) {
    const ScratchDir folder("assetgen_again");
    const std::filesystem::path& dir = folder.path();
    const std::string command = std::string("JSIMD_FORCENONE=1 '") + VELORIN_BIN_DIR +
                                "/assetgen' --out '" + dir.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"data2.zpk", "data.zpk"}) {
        const std::vector<uint8_t> built = readFileBytes(std::string(VELORIN_BIN_DIR) + "/" + name);
        const std::vector<uint8_t> again = readFileBytes((dir / name).string());
        ASSERT_FALSE(built.empty()) << name;
        EXPECT_TRUE(built == again) << name << " differs between runs";
    }
}

} // namespace
