/*
 * Checks how strips of indices become plain triangle lists and how index ranges gather into runs.
 * A table of strip cases feeds one parameterised test of StripTriangles, with null input checked
 * apart. AddIndexRun is tested by one sequence of calls on the same list, so the order of those
 * calls decides which runs are expected.
 */
#include "effects/LockedStrips.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct StripCase {
    const char* name;
    std::vector<uint32_t> indices;
    uint32_t stripCount;
    // Indices per strip; a strip of n gives n - 2 triangles, so 5 indices give 3 and 2 give none.
    uint32_t stripLength;
    std::vector<uint32_t> triangles;
};

// Odd triangles swap their first two corners, so every triangle keeps the facing it has in
// the strip; each strip starts its own alternation.
const StripCase kStripCases[] = {
    {"OneTriangle", {4, 5, 6}, 1, 3, {4, 5, 6}},
    {"OneQuad", {10, 0, 11, 1}, 1, 4, {10, 0, 11, 11, 0, 1}},
    {"FiveIndices", {1, 2, 3, 4, 5}, 1, 5, {1, 2, 3, 3, 2, 4, 3, 4, 5}},
    {"TwoStripsEachStartEven",
     {7, 8, 9, 10, 20, 21, 22, 23},
     2,
     4,
     {7, 8, 9, 9, 8, 10, 20, 21, 22, 22, 21, 23}},
    {"DegenerateTrianglesKept", {3, 3, 4, 4}, 1, 4, {3, 3, 4, 4, 3, 4}},
    {"StripsTooShortAddNothing", {1, 2, 3, 4}, 2, 2, {}},
    {"NoStrips", {1, 2, 3}, 0, 3, {}},
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo(const StripCase& c, std::ostream* os) {
    *os << c.name;
}

class StripTrianglesCases : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripTrianglesCases, ListTheStripsTrianglesInOrderWithTheirFacing) {
    const StripCase& c = GetParam();
    EXPECT_EQ(StripTriangles(c.indices.data(), c.stripCount, c.stripLength), c.triangles);
}

INSTANTIATE_TEST_SUITE_P(LockedStrips, StripTrianglesCases, ::testing::ValuesIn(kStripCases),
                         [](const ::testing::TestParamInfo<StripCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(LockedStrips, NoIndicesGiveNoTriangles) {
    EXPECT_TRUE(StripTriangles(nullptr, 4, 6).empty());
}

TEST(LockedStrips, IndexRunsJoinWhereTheyTouch) {
    std::vector<IndexRun> runs;
    AddIndexRun(runs, 0, 6);
    AddIndexRun(runs, 6, 12); // continues the first
    AddIndexRun(runs, 30, 6); // a gap: a new run
    AddIndexRun(runs, 36, 0); // empty: nothing
    AddIndexRun(runs, 40, 3);
    // The first run has grown to 6 + 12 = 18 indices. The second ends at 30 + 6 = 36, so the range
    // at 40 leaves a gap and opens a third.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].first, 0u);
    EXPECT_EQ(runs[0].count, 18u);
    EXPECT_EQ(runs[1].first, 30u);
    EXPECT_EQ(runs[1].count, 6u);
    EXPECT_EQ(runs[2].first, 40u);
    EXPECT_EQ(runs[2].count, 3u);
}

} // namespace
