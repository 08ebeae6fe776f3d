// The LightWave reader on files put together chunk by chunk: the primitive readings, the chunks
// it understands, the hand-over of vertex maps, clips and surfaces to layers, the normals and
// the triangle list, and the files it refuses or stops reading.
#include "models/lwo/LwoObject.h"

#include "tests/lwo/LwoBytes.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

// Corners as file triples, which the reader turns round: {0, 0, 1} becomes the point (1, 0, 0) and
// {0, 1, 0} stays (0, 1, 0). Taken in the order 0, 1, 2 they give the normal (0, 0, -1), which
// several tests below rely on.
const std::vector<std::vector<float>> kTriangle = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};

// Loads the bytes into the caller's object and hands the same object back. It uses EXPECT because
// ASSERT needs a function that returns void, so a failed load is reported with its reason and the
// calling test still goes on.
LwoObject& loaded(LwoObject& object, const Bytes& bytes) {
    EXPECT_TRUE(object.loadBytes(bytes.data(), bytes.size())) << object.failureReason();
    return object;
}

// EXPECT_FLOAT_EQ allows a few units in the last place and takes -0 as equal to 0, so a normal's
// zero components may have either sign.
void expectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(LwoObject, StartsEmpty) {
    LwoObject object;
    EXPECT_EQ(object.layerCount(), 0u);
    EXPECT_EQ(object.tagCount(), 0);
    EXPECT_EQ(object.triangleIndexCount(), 0);
    EXPECT_EQ(object.surfaceTotal, 0);
}

// Each vector in the file is stored back to front: the pivot (4, 5, 6) is kept as (6, 5, 4) and
// the point (-1, 0.5, 8) as (8, 0.5, -1). The values of a triple differ from each other so that a
// wrong order shows.
TEST(LwoObject, PointsAndPivotAreReadInReverseComponentOrder) {
    const Bytes file = lwo({chunk("LAYR", Body().u2(7).u2(0).vec(4, 5, 6).s0("body")),
                            pointsChunk({{1, 2, 3}, {-1, 0.5f, 8}})});
    LwoObject object;
    loaded(object, file);
    ASSERT_EQ(object.layerCount(), 1u);
    const LwoLayer& layer = object.layers[0];
    EXPECT_EQ(layer.number, 7);
    EXPECT_EQ(layer.name, "body");
    // The LAYR body ends with the name here, so no parent was there to read; the next test adds
    // one.
    EXPECT_FALSE(layer.hasParent);
    expectVec(layer.pivot, 6, 5, 4);
    ASSERT_EQ(layer.pointCount(), 2);
    expectVec(layer.points[0], 3, 2, 1);
    expectVec(layer.points[1], 8, 0.5f, -1);
    EXPECT_TRUE(layer.normals.empty()) << "no polygons yet";
    // Zero means that no chunk ended the reading early. Together with ranOutOfData() being false
    // it says that the whole file was read.
    EXPECT_EQ(object.stoppedAtChunk(), 0u);
    EXPECT_FALSE(object.ranOutOfData());
}

// The last two bytes of the body are the parent's number. It is 0, a valid layer number, so
// hasParent is what tells a child of layer 0 from a layer without a parent.
TEST(LwoObject, LayerParentIsReadWhenTheChunkHasRoomForIt) {
    const Bytes file =
        lwo({chunk("LAYR", Body().u2(1).u2(0).vec(0, 0, 0).s0("child").u2(0)), pointsChunk({})});
    LwoObject object;
    loaded(object, file);
    ASSERT_EQ(object.layerCount(), 1u);
    EXPECT_TRUE(object.layers[0].hasParent);
    EXPECT_EQ(object.layers[0].parent, 0);
}

// Both index forms, in POLS and PTAG.
struct IndexCase {
    const char* name;
    // True for the four-byte form of an index, false for the two-byte form.
    bool longForm;
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << c.name;
}

class LwoIndexForms : public testing::TestWithParam<IndexCase> {};

// Only the indices change their width between the two runs; the vertex counts and the tag number
// stay two bytes wide. A reader that took the wrong width for one index would therefore read all
// that follows it out of step, and the second polygon or the tag would come out wrong.
TEST_P(LwoIndexForms, NamePointsAndPolygons) {
    const bool longForm = GetParam().longForm;
    Body faces;
    faces.id("FACE").u2(3).vx(2, longForm).vx(0, longForm).vx(1, longForm);
    faces.u2(3).vx(1, longForm).vx(2, longForm).vx(3, longForm);
    Body tags;
    // Polygon 1 gets tag 5. The file has no TAGS chunk, so this also shows that the tag number is
    // kept as it stands and not checked against the strings.
    tags.id("SURF").vx(1, longForm).u2(5);
    const Bytes file =
        lwo({layerChunk(0), pointsChunk({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
             chunk("POLS", faces), chunk("PTAG", tags)});
    LwoObject object;
    loaded(object, file);
    const LwoLayer& layer = object.layers[0];
    ASSERT_EQ(layer.polygonCount(), 2);
    EXPECT_EQ(layer.polygonType, lwoId("FACE"));
    // corners(i) points at the first index of polygon i, and the range of three is copied into a
    // vector to compare it as a whole. The order 2, 0, 1 must survive, since the winding decides
    // the normal and the culling.
    EXPECT_EQ(std::vector<int32_t>(layer.corners(0), layer.corners(0) + 3),
              (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(std::vector<int32_t>(layer.corners(1), layer.corners(1) + 3),
              (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(layer.tagType, lwoId("SURF"));
    ASSERT_EQ(layer.polygonTagCount(), 1);
    EXPECT_EQ(layer.polygonTags[0].polygon, 1);
    EXPECT_EQ(layer.polygonTags[0].tag, 5);
    // The triangle list is the corners of polygon 0 followed by those of polygon 1, in file order.
    EXPECT_EQ(object.triangleIndices, (std::vector<int32_t>{2, 0, 1, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Forms, LwoIndexForms,
                         testing::Values(IndexCase{"TwoBytes", false},
                                         IndexCase{"FourBytes", true}),
                         [](const testing::TestParamInfo<IndexCase>& param) {
                             // GoogleTest puts this name behind the test's name, where it must be
                             // unique and made of letters, digits and underscores only.
                             return std::string(param.param.name);
                         });

TEST(LwoObject, FourByteIndexCarriesTwentyFourBits) {
    Body tags;
    // Two entries of six bytes each, four for the index and two for the tag. The layer has a
    // single polygon, so 0x012345 (74565) is out of range, while the 0 written in the same long
    // form is valid.
    tags.id("PART").vx(0x012345, true).u2(1).vx(0, true).u2(2);
    const Bytes file =
        lwo({layerChunk(0), pointsChunk(kTriangle), facesChunk({{0, 1, 2}}), chunk("PTAG", tags)});
    LwoObject object;
    loaded(object, file);
    // Polygon 0x012345 does not exist: that entry is dropped, the one after it is read in step.
    const LwoLayer& layer = object.layers[0];
    ASSERT_EQ(layer.polygonTagCount(), 1);
    EXPECT_EQ(layer.polygonTags[0].polygon, 0);
    EXPECT_EQ(layer.polygonTags[0].tag, 2);
}

// With its terminator and padding the strings take 2, 2, 4 and 4 bytes. The lengths 0 to 3 cover
// both cases: "ab" needs three bytes and a pad byte, "abc" fills its four exactly. A missed pad
// byte would show up as an extra empty string or a shifted one.
TEST(LwoObject, TagStringsArePaddedToEvenSizesAndMayBeEmpty) {
    const Bytes file = lwo({chunk("TAGS", Body().s0("").s0("a").s0("ab").s0("abc")),
                            layerChunk(0, ""), pointsChunk(kTriangle)});
    LwoObject object;
    loaded(object, file);
    EXPECT_EQ(object.tags, (std::vector<std::string>{"", "a", "ab", "abc"}));
    ASSERT_EQ(object.layerCount(), 1u);
    EXPECT_EQ(object.layers[0].name, "");
    EXPECT_EQ(object.layers[0].pointCount(), 3) << "the chunks after the strings stay in step";
}

// 0x8003 & 0x3FF is 3. Without the mask the count would be 32771, and the reader would look for
// that many corners in a chunk that holds three.
TEST(LwoObject, VertexCountKeepsOnlyItsLowTenBits) {
    Body faces;
    faces.id("FACE").u2(0x8003).vx(0).vx(1).vx(2);
    const Bytes file = lwo({layerChunk(0), pointsChunk(kTriangle), chunk("POLS", faces)});
    LwoObject object;
    loaded(object, file);
    ASSERT_EQ(object.layers[0].polygonCount(), 1);
    EXPECT_EQ(object.layers[0].polygons[0].vertexCount, 3);
    EXPECT_EQ(object.triangleIndices, (std::vector<int32_t>{0, 1, 2}));
}

TEST(LwoObject, NormalsWeighFacesByAreaAndUseOnlyTheFirstThreeCorners) {
    // Program points (f2, f1, f0): a unit triangle and a larger one sharing point 0 in the
    // plane x = 0 wound the other way round, and a quad whose fourth corner takes no part.
    const Bytes file = lwo({layerChunk(0),
                            pointsChunk({{0, 0, 0},
                                         {0, 0, 1},
                                         {0, 1, 0},
                                         {0, 0, -3},
                                         {0, -3, 0},
                                         {5, 0, 0},
                                         {5, 0, 1},
                                         {5, 1, 0},
                                         {5, 1, 1}}),
                            facesChunk({{0, 1, 2}, {0, 3, 4}, {5, 6, 7, 8}})});
    LwoObject object;
    loaded(object, file);
    const LwoLayer& layer = object.layers[0];
    // There is one normal per point, used by a face or not. The face normals are summed first and
    // then brought to length 1: point 0 collects (0, 0, -1) and (0, 0, -9), which makes (0, 0,
    // -10) and is stored as (0, 0, -1).
    ASSERT_EQ(layer.normals.size(), 9u);
    // Triangle 0: points (0,0,0), (1,0,0), (0,1,0): s x r = (0,1,0) x (1,0,0) = (0,0,-1).
    expectVec(layer.normals[1], 0, 0, -1);
    // Triangle 1: (0,0,0), (-3,0,0), (0,-3,0): (0,-3,0) x (-3,0,0) = (0,0,-9).
    expectVec(layer.normals[3], 0, 0, -1);
    // Point 0 has the sum of both: still -Z.
    expectVec(layer.normals[0], 0, 0, -1);
    // Quad: only its first three corners get a normal.
    expectVec(layer.normals[5], 0, 0, -1);
    // No triangle uses point 8, so its sum stays zero. It must be left at (0, 0, 0), as dividing
    // by its length of zero would give NaN.
    expectVec(layer.normals[8], 0, 0, 0);
    // The quad adds one triangle, 5, 6, 7, and not two: polygons are not split, they are cut down
    // to their first three corners.
    EXPECT_EQ(object.triangleIndices, (std::vector<int32_t>{0, 1, 2, 0, 3, 4, 5, 6, 7}));
}

TEST(LwoObject, AreaDecidesBetweenOpposedFaces) {
    // Two faces at point 0 with opposite windings: the larger one wins.
    const Bytes file =
        lwo({layerChunk(0), pointsChunk({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 3, 0}, {0, 0, 3}}),
             facesChunk({{0, 1, 2}, {0, 3, 4}})});
    LwoObject object;
    loaded(object, file);
    // The small face gives (0, 0, -1). The large one has the edges (0, 3, 0) and (3, 0, 0) and
    // gives (0, 0, 9), so the sum is (0, 0, 8) and points to +Z. Had each face been scaled to
    // length 1 before the sum, the two would have cancelled out to zero.
    expectVec(object.layers[0].normals[0], 0, 0, 1);
}

TEST(LwoObject, BadCornersAndShortPolygonsAddNothing) {
    // Point 9 does not exist: that polygon gives a degenerate triangle and no normals; polygons
    // of one and two corners give neither.
    const Bytes file = lwo(
        {layerChunk(0), pointsChunk(kTriangle), facesChunk({{0}, {0, 1}, {0, 9, 2}, {0, 1, 2}})});
    LwoObject object;
    loaded(object, file);
    const LwoLayer& layer = object.layers[0];
    // All four polygons are kept, although only the two with three corners reach the triangle
    // list.
    EXPECT_EQ(layer.polygonCount(), 4);
    // The corner 9 is replaced by 0, which turns 0, 9, 2 into 0, 0, 2: a triangle without area
    // whose indices all lie within the points. The two short polygons leave no gap in the list.
    EXPECT_EQ(object.triangleIndices, (std::vector<int32_t>{0, 0, 2, 0, 1, 2}));
    expectVec(layer.normals[0], 0, 0, -1);
    expectVec(layer.normals[2], 0, 0, -1);
}

// With no points at all there is not even a point 0 to stand in for a bad corner, so the polygon
// is kept but gives no indices.
TEST(LwoObject, LayerWithoutPointsHasNoTriangles) {
    const Bytes file = lwo({layerChunk(0), pointsChunk({}), facesChunk({{0, 1, 2}})});
    LwoObject object;
    loaded(object, file);
    EXPECT_EQ(object.layers[0].polygonCount(), 1);
    EXPECT_EQ(object.triangleIndexCount(), 0);
}

TEST(LwoObject, PointsAfterPolygonsKeepOneNormalEach) {
    // An empty POLS still gives the first points their normals; points read after it, with or
    // without polygons, get one normal each again.
    const std::vector<std::vector<float>> four = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // The braced list lives as long as the loop, so the reference to each file stays valid in the
    // body.
    for (const Bytes& file :
         {lwo({layerChunk(0), pointsChunk(four), facesChunk({}), pointsChunk(kTriangle)}),
          lwo({layerChunk(0), pointsChunk(kTriangle), facesChunk({{0, 1, 2}}),
               pointsChunk(four)})}) {
        LwoObject object;
        loaded(object, file);
        const LwoLayer& layer = object.layers[0];
        // The triangle list indexes points and normals alike when a layer is drawn, so a normals
        // array shorter than the points would be read past its end.
        EXPECT_EQ(layer.normals.size(), layer.points.size());
    }
}

TEST(LwoObject, VertexMapsKeepTheirEntriesForExistingPoints) {
    // A map body is its type, the number of values per entry and its name, then entries of a point
    // index and that many floats. The entry for point 40 is dropped, yet its two floats have to be
    // consumed, or the entry for point 0 would be read from the wrong place.
    Body map;
    map.id("TXUV").u2(2).s0("uv");
    map.vx(2).f4(0.25f).f4(0.75f);
    map.vx(40).f4(9).f4(9); // no such point: dropped
    map.vx(0).f4(1).f4(0);
    const Bytes file = lwo({layerChunk(0), pointsChunk(kTriangle), chunk("VMAP", map)});
    LwoObject object;
    loaded(object, file);
    const LwoLayer& layer = object.layers[0];
    ASSERT_EQ(layer.vertexMapCount(), 1);
    const LwoVertexMap& m = layer.vertexMaps[0];
    EXPECT_EQ(m.mapType, lwoId("TXUV"));
    EXPECT_EQ(m.dimension, 2);
    EXPECT_EQ(m.name, "uv");
    ASSERT_EQ(m.entryCount(), 2);
    // The entries keep the order of the file and are not sorted by point.
    EXPECT_EQ(m.points, (std::vector<int32_t>{2, 0}));
    EXPECT_FLOAT_EQ(m.value(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(m.value(0, 1), 0.75f);
    // value() takes the number of the entry, not of the point: entry 1 is the one for point 0,
    // because the dropped entry takes up no place.
    EXPECT_FLOAT_EQ(m.value(1, 0), 1.0f);
}

TEST(LwoObject, HandsVertexMapsToTheirLayerAndLaterClipsAndSurfacesToTheLast) {
    Body map;
    map.id("TXUV").u2(2).s0("first").vx(0).f4(0).f4(0);
    Body clip;
    clip.u4(1).sub("STIL", Body().s0("walls.jpg"));
    // The order of the chunks decides which layer gets what. The VMAP follows the points of "one",
    // while the CLIP and both SURF chunks come after the LAYR of "two".
    const Bytes file =
        lwo({chunk("TAGS", Body().s0("Skin")), layerChunk(0, "one"), pointsChunk(kTriangle),
             chunk("VMAP", map), facesChunk({{0, 1, 2}}), layerChunk(1, "two"),
             pointsChunk(kTriangle), chunk("CLIP", clip), chunk("SURF", Body().s0("Skin").s0("")),
             chunk("SURF", Body().s0("Bone").s0(""))});
    LwoObject object;
    loaded(object, file);
    ASSERT_EQ(object.layerCount(), 2u);
    const LwoLayer& one = object.layers[0];
    const LwoLayer& two = object.layers[1];
    EXPECT_EQ(one.vertexMapCount(), 1);
    EXPECT_EQ(one.clipCount(), 0);
    EXPECT_EQ(one.surfaceCount(), 0);
    EXPECT_EQ(two.vertexMapCount(), 0);
    ASSERT_EQ(two.clipCount(), 1);
    EXPECT_EQ(two.clips[0].index, 1u);
    EXPECT_EQ(two.clips[0].clipType, lwoId("STIL"));
    EXPECT_EQ(two.clips[0].fileName, "walls.jpg");
    ASSERT_EQ(two.surfaceCount(), 2);
    EXPECT_EQ(two.surfaces[0].name, "Skin");
    // "Bone" is not among the TAGS strings; a surface is stored whether or not a tag names it.
    EXPECT_EQ(two.surfaces[1].name, "Bone");
    EXPECT_EQ(object.surfaceTotal, 2);
    EXPECT_EQ(object.triangleIndexCount(), 3) << "from layer 0";
}

// The body holds only the surface's name and its source, so each field checked after those two
// must still have the value it starts with.
TEST(LwoObject, SurfaceWithoutSubChunksKeepsItsDefaults) {
    const Bytes file =
        lwo({layerChunk(0), pointsChunk(kTriangle), chunk("SURF", Body().s0("Plain").s0(""))});
    LwoObject object;
    loaded(object, file);
    // at() throws when no surface was read, which GoogleTest reports as a failure of this test;
    // indexing an empty vector would be undefined.
    const LwoSurface& s = object.layers[0].surfaces.at(0);
    EXPECT_EQ(s.name, "Plain");
    EXPECT_EQ(s.source, "");
    expectVec(s.colour, 1, 1, 1);
    EXPECT_FLOAT_EQ(s.transparency, 1.0f);
    EXPECT_FLOAT_EQ(s.reflection, 0.0f);
    EXPECT_EQ(s.reflectionOptions, 0);
    EXPECT_EQ(s.reflectionImage, 0u);
    EXPECT_FLOAT_EQ(s.vertexColourIntensity, 0.0f);
    EXPECT_EQ(s.vertexColourMapName, "");
    EXPECT_EQ(s.blockCount(), 0);
}

TEST(LwoObject, SurfaceReadsItsSubChunksAndSkipsOthers) {
    Body imap;
    // The block's header is built on its own because its length is written in front of it. The
    // one-byte string with its terminator takes 2 bytes and CHAN takes 4 + 2 + 4, so the length is
    // 12.
    const Body imapHeader = Body().s0("\x80").sub("CHAN", Body().id("COLR"));
    imap.id("IMAP").u2(static_cast<uint16_t>(imapHeader.size())).raw(imapHeader.bytes());
    // An unknown sub-chunk of an image block ends the reading, as the next test shows. The ones
    // listed from here on must therefore each be recognised, even though only the VMAP name is
    // checked afterwards.
    imap.sub("PROJ", Body().u2(5)).sub("AXIS", Body().u2(1)).sub("IMAG", Body().vx(1));
    imap.sub("WRAP", Body().u2(1).u2(1)).sub("WRPW", Body().f4(1).vx(0));
    imap.sub("WRPH", Body().f4(1).vx(0)).sub("AAST", Body().u2(1).f4(1));
    imap.sub("PIXB", Body().u2(1)).sub("NEGA", Body().u2(0));
    imap.sub("TMAP",
             Body().sub("CNTR", Body().vec(0, 0, 0).vx(0)).sub("SIZE", Body().vec(1, 1, 1).vx(0)));
    imap.sub("VMAP", Body().s0("uvmap"));
    Body grad;
    // The headers of this block and of the PROC block hold nothing but the two-byte string, hence
    // the length 2; the sub-chunks that follow are outside the header.
    grad.id("GRAD").u2(2).s0("\x81").sub("GRST", Body().f4(0)).sub("GREN", Body().f4(1));
    grad.sub("GRPT", Body().u2(0)).sub("FKEY", Body().f4(0).f4(1).f4(1).f4(1).f4(1));
    grad.sub("IKEY", Body().u2(0)).sub("INAM", Body().s0("in")).sub("PNAM", Body().s0("p"));
    Body proc;
    proc.id("PROC").u2(2).s0("\x82").sub("FUNC", Body().s0("Turbulence").f4(3));
    Body surf;
    surf.s0("Shell").s0("Base");
    surf.sub("COLR", Body().vec(0.1f, 0.2f, 0.3f).vx(0));
    surf.sub("DIFF", Body().f4(0.8f).vx(0)); // not read: skipped by its length
    surf.sub("REFL", Body().f4(0.4f).vx(0));
    surf.sub("RFOP", Body().u2(3));
    // 0x20000 does not fit into two bytes and needs the long form. A reader that kept only the low
    // 16 bits would end up with 0.
    surf.sub("RIMG", Body().vx(0x20000, true));
    surf.sub("SIDE", Body().u2(3));
    surf.sub("TRAN", Body().f4(0.6f).vx(0));
    surf.sub("VCOL", Body().f4(0.9f).vx(0).id("RGBA").s0("paint"));
    surf.sub("CMNT", Body().s0("odd"));
    surf.sub("BLOK", imap).sub("BLOK", grad).sub("BLOK", proc);
    // The second surface shows that the first one ended where its length says, after the skipped
    // sub-chunks and the three blocks.
    const Bytes file = lwo({layerChunk(0), pointsChunk(kTriangle), chunk("SURF", surf),
                            chunk("SURF", Body().s0("Next").s0(""))});
    LwoObject object;
    loaded(object, file);
    ASSERT_EQ(object.layers[0].surfaceCount(), 2);
    EXPECT_EQ(object.surfaceTotal, 2);
    const LwoSurface& s = object.layers[0].surfaces[0];
    EXPECT_EQ(s.source, "Base");
    // Unlike points and pivots, a colour keeps the order of the file.
    expectVec(s.colour, 0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(s.reflection, 0.4f);
    EXPECT_EQ(s.reflectionOptions, 3);
    EXPECT_EQ(s.reflectionImage, 0x20000u);
    EXPECT_EQ(s.sidedness, 3);
    EXPECT_FLOAT_EQ(s.transparency, 0.6f);
    EXPECT_FLOAT_EQ(s.vertexColourIntensity, 0.9f);
    EXPECT_EQ(s.vertexColourMapType, lwoId("RGBA"));
    EXPECT_EQ(s.vertexColourMapName, "paint");
    ASSERT_EQ(s.blockCount(), 3);
    EXPECT_EQ(s.blocks[0].blockType, lwoId("IMAP"));
    EXPECT_EQ(s.blocks[0].uvMapName, "uvmap");
    EXPECT_EQ(s.blocks[1].blockType, lwoId("GRAD"));
    EXPECT_EQ(s.blocks[2].blockType, lwoId("PROC"));
    EXPECT_EQ(object.layers[0].surfaces[1].name, "Next");
}

// SIDE stands before the block and is kept. WHAT then stops the whole reading and not just the
// block, so the surface "Lost" is never reached, yet the load still counts as a success.
TEST(LwoObject, UnknownSubChunkOfAnImageBlockEndsTheReading) {
    Body imap;
    imap.id("IMAP").u2(2).s0("\x80").sub("WHAT", Body().u2(0));
    Body surf;
    surf.s0("Shell").s0("").sub("SIDE", Body().u2(1)).sub("BLOK", imap);
    const Bytes file = lwo({layerChunk(0), pointsChunk(kTriangle), chunk("SURF", surf),
                            chunk("SURF", Body().s0("Lost").s0(""))});
    LwoObject object;
    loaded(object, file);
    ASSERT_EQ(object.layers[0].surfaceCount(), 1) << "kept with what was read";
    EXPECT_EQ(object.layers[0].surfaces[0].sidedness, 1);
    EXPECT_EQ(object.layers[0].surfaces[0].blockCount(), 1);
    // The total stays 0 although the layer holds a surface: a surface in which the reading ended
    // is not counted, so the total and surfaceCount() may differ.
    EXPECT_EQ(object.surfaceTotal, 0);
}

TEST(LwoObject, ClipsOfImageSequencesKeepTheirExtraValue) {
    Body clip;
    clip.u4(4).sub("ISEQ", Body().u4(0x03000001).s0("frame")).sub("FLAG", Body().u2(1).u2(0));
    // The envelope body is 2 + 2 + 9 = 13 bytes. Chunks start at even offsets, so a pad byte
    // follows that the chunk's length does not count; without skipping it the reader would look
    // for CLIP one byte too early.
    Body envelope;
    envelope.u2(0).u2(1).raw(Bytes(9, 0));
    const Bytes file = lwo({layerChunk(0), pointsChunk(kTriangle), chunk("ENVL", envelope),
                            chunk("CLIP", clip), layerChunk(1)});
    // The LAYR at the end of the file acts as a marker: layer 1 can only be found if the chunks
    // before it were passed by their exact sizes.
    LwoObject object;
    loaded(object, file);
    ASSERT_EQ(object.layerCount(), 2u) << "the odd envelope and the clip are skipped in step";
    const LwoClip& c = object.layers[0].clips.at(0);
    EXPECT_EQ(c.index, 4u);
    EXPECT_EQ(c.clipType, lwoId("ISEQ"));
    EXPECT_EQ(c.extra, 0x03000001u);
    EXPECT_EQ(c.fileName, "frame");
}

TEST(LwoObject, UnknownChunkEndsTheReadingWithSuccess) {
    struct Stop {
        const char* text;
        // The same four letters as a number, the form in which stoppedAtChunk() reports them.
        uint32_t id;
    };
    const Stop stops[] = {{"DESC", lwoId("DESC")},
                          {"TEXT", lwoId("TEXT")},
                          {"ICON", lwoId("ICON")},
                          {"VMAD", lwoId("VMAD")}};
    for (const Stop& stop : stops) {
        const char* id = stop.text;
        // Adds the chunk's name to the failures of this round, including those reported inside
        // loaded().
        SCOPED_TRACE(id);
        const Bytes file =
            lwo({layerChunk(0), pointsChunk(kTriangle), facesChunk({{0, 1, 2}}),
                 chunk(id, Body().s0("words")), layerChunk(1), pointsChunk(kTriangle)});
        LwoObject object;
        loaded(object, file);
        EXPECT_EQ(object.layerCount(), 1u);
        EXPECT_EQ(object.layers[0].polygonCount(), 1);
        EXPECT_EQ(object.stoppedAtChunk(), stop.id);
        // The normals and the triangle list are still made when the reading ends early; the three
        // indices are those of layer 0.
        EXPECT_EQ(object.triangleIndexCount(), 3);
    }
}

TEST(LwoObject, ShortFileKeepsItsCompleteChunks) {
    const Bytes whole = lwo({chunk("TAGS", Body().s0("Skin")), layerChunk(0, "one"),
                             pointsChunk(kTriangle), facesChunk({{0, 1, 2}, {2, 1, 0}})});
    // Cut inside the POLS chunk: its first polygon is complete, the second is not.
    const size_t cut = whole.size() - 4;
    LwoObject object;
    loaded(object, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    ASSERT_EQ(object.layerCount(), 1u);
    EXPECT_EQ(object.tags, (std::vector<std::string>{"Skin"}));
    EXPECT_EQ(object.layers[0].pointCount(), 3);
    EXPECT_EQ(object.layers[0].polygonCount(), 1);
    EXPECT_TRUE(object.ranOutOfData());

    // Every cut after the first LAYR loads; none reads past what it was given.
    for (size_t n = 12; n < whole.size(); ++n) {
        Bytes part(whole.begin(), whole.begin() + static_cast<long>(n));
        // Asks for an allocation no larger than the data, so that a memory checker can notice a
        // read even one byte past the end.
        part.shrink_to_fit();
        LwoObject piece;
        const bool ok = piece.loadBytes(part.data(), part.size());
        // Success and a kept layer must go together at every length: neither a load that fails and
        // leaves a layer nor one that succeeds without any is allowed.
        EXPECT_EQ(ok, piece.layerCount() == 1u) << n;
    }
}

TEST(LwoObject, ChunkLongerThanTheFileEndsTheReading) {
    // A PTAG claiming nearly 2 GiB and a PNTS claiming as much, in files of a few dozen bytes:
    // both end, and the points array holds only the points that are there.
    const Bytes tags = lwo({layerChunk(0), pointsChunk(kTriangle), facesChunk({{0, 1, 2}}),
                            chunk("PTAG", Body().id("SURF").vx(0).u2(0), 0x7FFFFFF0)});
    LwoObject a;
    loaded(a, tags);
    ASSERT_EQ(a.layers[0].polygonTagCount(), 1);
    EXPECT_TRUE(a.ranOutOfData());

    // The FORM size is raised as well, to the largest value the reader takes, so that only the
    // true length of the data is left to stop it.
    const Bytes points = lwo(
        {layerChunk(0), chunk("PNTS", Body().vec(1, 2, 3).vec(4, 5, 6), 0x7FFFFFF0)}, 0x7FFFFFFF);
    LwoObject b;
    loaded(b, points);
    EXPECT_EQ(b.layers[0].pointCount(), 2);
    // The claimed size would be room for 178956969 points of 12 bytes, about 2 GiB. A capacity of
    // at most 2 shows that memory was reserved for the 24 bytes that are there.
    EXPECT_LE(b.layers[0].points.capacity(), 2u);
}

TEST(LwoObject, PointsCutShortKeepTheCompleteOnes) {
    const Bytes whole = lwo({layerChunk(0), pointsChunk({{1, 2, 3}, {4, 5, 6}})});
    LwoObject object;
    // The four bytes cut off are the last float of the second point. Two of its three values
    // remain, and such a point is not kept.
    loaded(object, Bytes(whole.begin(), whole.end() - 4));
    ASSERT_EQ(object.layers[0].pointCount(), 1);
    expectVec(object.layers[0].points[0], 3, 2, 1);
    EXPECT_TRUE(object.ranOutOfData());
}

// The FORM size is the one lwo() wrote for the inner chunks and is not adjusted, so the appended
// LAYR is complete but lies outside the form.
TEST(LwoObject, ChunksAfterTheFormSizeAreNotRead) {
    const Bytes inner = lwo({layerChunk(0), pointsChunk(kTriangle)});
    Bytes file = inner;
    const Bytes extra = layerChunk(1);
    file.insert(file.end(), extra.begin(), extra.end());
    LwoObject object;
    loaded(object, file);
    EXPECT_EQ(object.layerCount(), 1u);
}

struct RefusedCase {
    const char* name;
    Bytes bytes;
};

// Prints only the name, which keeps the bytes of the file out of the test output.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class LwoRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(LwoRefused, LeavesNoLayersAndSaysWhy) {
    const Bytes& bytes = GetParam().bytes;
    LwoObject object;
    // A previous load is dropped as well.
    const Bytes good = lwo({layerChunk(0), pointsChunk(kTriangle), facesChunk({{0, 1, 2}})});
    // Without this load the checks for emptiness below would pass on any fresh object. With it
    // there are one layer and three indices that the refused load has to drop.
    ASSERT_TRUE(object.loadBytes(good.data(), good.size()));
    EXPECT_FALSE(object.loadBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(object.layerCount(), 0u);
    EXPECT_EQ(object.tagCount(), 0);
    EXPECT_EQ(object.triangleIndexCount(), 0);
    EXPECT_FALSE(object.failureReason().empty());
}

// Writes the 12-byte header with the given values followed by one layer. The size is not worked
// out from the contents, so a case can claim any size it wants.
Bytes withHeader(const char* magic, uint32_t size, const char* type) {
    Body b;
    b.id(magic).u4(size).id(type);
    b.raw(layerChunk(0));
    return b.bytes();
}

// Headers that are incomplete or not an LWO2 form, forms without any layer, and chunks that need a
// layer but come before the first LAYR. Sizes from 0x80000000 up are refused, while 0x7FFFFFFF is
// accepted above. The array is filled at program start and uses kTriangle, so it has to stay below
// it in this file.
const RefusedCase kRefused[] = {
    {"Empty", {}},
    {"ShorterThanTheHeader", {'F', 'O', 'R', 'M', 0}},
    {"NotAForm", withHeader("LIST", 24, "LWO2")},
    {"FormSizeZero", withHeader("FORM", 0, "LWO2")},
    {"FormSizeTwoGiB", withHeader("FORM", 0x80000000u, "LWO2")},
    {"FormSizeLargest", withHeader("FORM", 0xFFFFFFFFu, "LWO2")},
    {"OlderLightWave", withHeader("FORM", 24, "LWOB")},
    {"TagsWhereTheDataEnds", lwo({Body().id("TAGS").bytes()})},
    {"NoLayer", lwo({chunk("TAGS", Body().s0("a")), chunk("SURF", Body().s0("a").s0(""))})},
    {"NothingAfterTheType", lwo({})},
    {"PointsBeforeTheFirstLayer", lwo({pointsChunk(kTriangle), layerChunk(0)})},
    {"PolygonsBeforeTheFirstLayer", lwo({facesChunk({{0, 1, 2}}), layerChunk(0)})},
    {"TagsOfPolygonsBeforeTheFirstLayer",
     lwo({chunk("PTAG", Body().id("SURF").vx(0).u2(0)), layerChunk(0)})},
    {"BoxBeforeTheFirstLayer",
     lwo({chunk("BBOX", Body().vec(0, 0, 0).vec(1, 1, 1)), layerChunk(0)})},
};

INSTANTIATE_TEST_SUITE_P(Files, LwoRefused, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(LwoObjectFile, LoadsFromAFileAndRefusesAMissingOne) {
    const ScratchDir folder("lwo_object");
    const std::string path = folder.file("triangle.lwo");
    const Bytes file = lwo({layerChunk(0), pointsChunk(kTriangle), facesChunk({{0, 1, 2}})});
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), out), file.size());
    // Closing writes out what the stream still buffers; the load below opens the file on its own
    // and would otherwise see it short or empty.
    std::fclose(out);

    LwoObject object;
    EXPECT_TRUE(object.load(path.c_str()));
    EXPECT_EQ(object.layerCount(), 1u);
    EXPECT_EQ(object.triangleIndexCount(), 3);
    // The same path now names no file, and the object still holds the triangle, so the next load
    // has to fail and empty it.
    std::remove(path.c_str());

    EXPECT_FALSE(object.load(path.c_str()));
    EXPECT_EQ(object.layerCount(), 0u);
    EXPECT_EQ(object.failureReason(), "cannot be opened");
    // A null path is refused like a missing file.
    EXPECT_FALSE(object.load(nullptr));
}

} // namespace
