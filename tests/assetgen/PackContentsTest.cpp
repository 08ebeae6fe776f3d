// The generated packs hold every entry of the show's tables, each of its stated kind, and
// stay within the size budget.
#include "tests/assetgen/ShowPacks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the two packs against the table from expectedEntries() in both directions: a listed entry
// must be found in its pack with the kind that detectKind() reads from its bytes, and an id found
// in a pack must be listed for that pack. isModel() splits the table, because model entries may be
// absent altogether while the other kinds are required. Two further tests search the source text
// of the shader programs, ids 32 and 33 of data2.zpk. No test depends on another having run first.
constexpr size_t kPackBudget = 15u * 1024u * 1024u;

bool isModel(EntryKind kind) {
    return kind == EntryKind::LightWave || kind == EntryKind::Studio3ds;
}

TEST(ShowPacks, HaveMagicAndAscendingUniqueIds) {
    for (const char* name : {"data2.zpk", "data.zpk"}) {
        const ShowPack& pack = showPack(name);
        ASSERT_TRUE(pack.loaded) << name;
        EXPECT_TRUE(pack.magicOk) << name;
        ASSERT_FALSE(pack.ids.empty()) << name;
        for (size_t i = 0; i < pack.ids.size(); ++i) {
            EXPECT_NE(pack.ids[i], 0xFFFF) << name;
            // The comparison is strict, so a repeated id fails as well as a wrong order: 4, 7, 7
            // fails at entry 2. The first entry has no predecessor to compare with.
            if (i > 0) {
                EXPECT_LT(pack.ids[i - 1], pack.ids[i]) << name << " entry " << i;
            }
        }
    }
}

TEST(ShowPacks, PicturesMusicAndProgramsArePresentWithTheirKind) {
    int checked = 0;
    for (const ExpectedEntry& e : expectedEntries()) {
        if (isModel(e.kind)) {
            continue;
        }
        const ShowPack& pack = showPack(e.pack);
        const auto found = pack.entries.find(e.id);
        ASSERT_NE(found, pack.entries.end()) << e.pack << " id " << e.id;
        EXPECT_EQ(detectKind(found->second), kindName(e.kind)) << e.pack << " id " << e.id;
        ++checked;
    }
    // Without this count a table that lost rows would still pass, just with fewer checks.
    EXPECT_EQ(checked, 30 + 46); // 27 pictures, music and two programs; 46 pictures
}

TEST(ShowPacks, HoldNothingBeyondTheTables) {
    for (const char* name : {"data2.zpk", "data.zpk"}) {
        for (uint16_t id : showPack(name).ids) {
            bool listed = false;
            for (const ExpectedEntry& e : expectedEntries()) {
                // Both packs use some of the same ids, 9 for example, so the pack name must match
                // too. The std::string makes this a comparison of text rather than of pointers.
                listed = listed || (e.id == id && std::string(e.pack) == name);
            }
            EXPECT_TRUE(listed) << name << " id " << id;
        }
    }
}

TEST(ShowPacks, ModelEntriesHaveModelKindsOnceGenerated) {
    int present = 0;
    for (const ExpectedEntry& e : expectedEntries()) {
        if (isModel(e.kind) && showPack(e.pack).entries.count(e.id) != 0) {
            ++present;
        }
    }
    // Only a complete absence skips the test. A single model entry in either pack makes every
    // model row of the table required below.
    if (present == 0) {
        GTEST_SKIP() << "the generator adds no model entries yet";
    }
    for (const ExpectedEntry& e : expectedEntries()) {
        if (!isModel(e.kind)) {
            continue;
        }
        const auto& entries = showPack(e.pack).entries;
        const auto found = entries.find(e.id);
        ASSERT_NE(found, entries.end()) << e.pack << " id " << e.id;
        EXPECT_EQ(detectKind(found->second), kindName(e.kind)) << e.pack << " id " << e.id;
    }
}

TEST(ShowPacks, StayWithinTheSizeBudget) {
    const size_t total = readFileBytes(std::string(VELORIN_BIN_DIR) + "/data2.zpk").size() +
                         readFileBytes(std::string(VELORIN_BIN_DIR) + "/data.zpk").size();
    // A total of zero would also be under the budget, so it is ruled out first.
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, kPackBudget);
}

TEST(ShowPacks, CgProgramsDeclareTheReflectionParameters) {
    const auto& entries = showPack("data2.zpk").entries;
    // at() throws for an absent id; asserting the counts first turns that into an ordinary test
    // failure.
    ASSERT_EQ(entries.count(32), 1u);
    ASSERT_EQ(entries.count(33), 1u);
    const std::string fragment(entries.at(32).begin(), entries.at(32).end());
    const std::string vertex(entries.at(33).begin(), entries.at(33).end());
    for (const char* declaration :
         {"uniform float4x4 mtrx4x4ObjToClip", "uniform float4x4 mtrx4x4ObjToWorld",
          "uniform float3 pntEyePositionObjSpace", "uniform float3 X", "uniform float3 Y",
          "uniform float3 Z", "void main(", ": POSITION", ": TEXCOORD0"}) {
        // This is a plain substring search, so spelling and the single spaces inside each
        // declaration must match exactly.
        EXPECT_NE(vertex.find(declaration), std::string::npos) << declaration;
    }
    for (const char* declaration :
         {"uniform sampler2D texNormalmap", "uniform samplerCUBE texReflection", "main(",
          "tex2D(texNormalmap", "texCUBE(texReflection", ": COLOR"}) {
        EXPECT_NE(fragment.find(declaration), std::string::npos) << declaration;
    }
}

// The sphere sends positions and texture coordinate 0 only: every varying input of the
// vertex program (a parameter that is neither uniform nor out) must be one of those two.
TEST(ShowPacks, VertexProgramReadsOnlyPositionAndTexCoord0) {
    const auto& bytes = showPack("data2.zpk").entries.at(33);
    const std::string text(bytes.begin(), bytes.end());
    const size_t open = text.find("main(");
    const size_t close = text.find(')', open);
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    // The 5 is the length of "main(". The list ends at the first closing parenthesis, so no
    // parameter may contain one itself.
    const std::string params = text.substr(open + 5, close - open - 5);
    std::vector<std::string> inputs;
    size_t start = 0;
    while (start < params.size()) {
        size_t comma = params.find(',', start);
        if (comma == std::string::npos) {
            // The last parameter has no comma after it; taking the end of the text instead also
            // makes start pass the end and stops the loop.
            comma = params.size();
        }
        std::string p = params.substr(start, comma - start);
        // Leading blanks and line breaks go first, because the prefix tests below look at position
        // 0 only.
        p.erase(0, p.find_first_not_of(" \n\t"));
        if (p.rfind("uniform", 0) != 0 && p.rfind("out", 0) != 0) {
            // Keeps the semantic after the colon: "float4 p : POSITION" gives " POSITION". Without
            // a colon, npos + 1 wraps to 0 and the whole parameter is kept, so it still counts as
            // an input.
            inputs.push_back(p.substr(p.find(':') + 1));
        }
        start = comma + 1;
    }
    // The size must be asserted before indexing. The checks below also fix the order, position
    // first.
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_NE(inputs[0].find("POSITION"), std::string::npos);
    EXPECT_NE(inputs[1].find("TEXCOORD0"), std::string::npos);
}

} // namespace
