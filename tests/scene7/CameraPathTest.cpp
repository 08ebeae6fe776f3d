/*
 * Checks that camera and target layers pair up into segments, that the frame number picks the
 * segment and the point on its curves, and that the view matrix and object position follow from
 * them. Synthetic layers from LayerFile go through setUp; a test then sets the frame before
 * updateCamera or placeObject computes the values it reads. The current segment and the camera's
 * side vector carry over between updateCamera calls, so call order matters. The last test loads
 * real curves from a data pack instead.
 */
#include "effects/CameraPath.h"

#include "resources/DataPack.h"
#include "resources/TempFile.h"

#include "tests/scene7/Vec3Checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Layers as a file would hold them: names and point lists, viewed as CameraPathLayer.
struct LayerFile {
    std::vector<std::string> names;
    // Marks layers that must reach setUp with a null name pointer, which an empty string in names
    // could not express.
    std::vector<bool> unnamed;
    std::vector<std::vector<Vec3>> points;
    // Holds raw pointers into names and points, so it is good only until either list changes.
    std::vector<CameraPathLayer> views;

    // The three lists stay parallel: index i describes the same layer in each.
    void add(const std::string& name, std::vector<Vec3> p, bool hasName = true) {
        names.push_back(name);
        unnamed.push_back(!hasName);
        points.push_back(std::move(p));
    }
    // Rebuilds the views on each call, so edits made to names or points after one setUp reach the
    // next. The loop runs over names alone, so shortening names drops layers even when points is
    // longer.
    const CameraPathLayer* layers() {
        views.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            views.push_back({unnamed[i] ? nullptr : names[i].c_str(), points[i].data(),
                             static_cast<uint32_t>(points[i].size())});
        }
        return views.data();
    }
    uint32_t count() const { return static_cast<uint32_t>(names.size()); }
};

std::vector<Vec3> line(Vec3 from, Vec3 to) {
    return {from, to};
}

// Camera layers with the given ranges, each followed by its target, padded with filler layers
// to at least 14, with the object's curve at layer 13.
LayerFile pathFile(const std::vector<std::string>& ranges) {
    LayerFile file;
    // Segment i runs from x = i to x = i + 1, so the eye's x tells which segment is active and how
    // far along it is.
    float x = 0.0f;
    for (const std::string& range : ranges) {
        file.add(range + " camera", line(Vec3(x, 0, 10), Vec3(x + 1, 0, 10)));
        file.add("target", line(Vec3(x, 0, 0), Vec3(x + 1, 0, 0)));
        x += 1.0f;
    }
    // Pairs give an even count, so up to six ranges are padded to exactly 13 layers and the ball
    // lands at index 13.
    while (file.count() < 13) {
        file.add("filler", line(Vec3(0, 0, 0), Vec3(1, 1, 1)));
    }
    if (file.count() == 13) {
        file.add("ball", {Vec3(0, 5, 0), Vec3(10, 5, 0), Vec3(20, 5, 0)});
    } else {
        // Seven ranges already make 14 layers, so the ball goes between the seventh camera at
        // index 12 and its target, which moves to 14. All three lists need the same insertion to
        // stay parallel.
        file.names.insert(file.names.begin() + 13, "ball");
        file.unnamed.insert(file.unnamed.begin() + 13, false);
        file.points.insert(file.points.begin() + 13, {Vec3(0, 5, 0), Vec3(10, 5, 0)});
    }
    return file;
}

struct RangeCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold no blanks or
    // dashes.
    const char* label;
    const char* name;
    int32_t start;
    uint32_t end;
};

class FrameRangeNames : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FrameRangeNames, ReadsTheNumbersBeforeTheFirstBlank) {
    const RangeCase& c = GetParam();
    // The values -7 and 7 are markers: finding one afterwards shows that parseFrameRange left that
    // output alone.
    int32_t start = -7;
    uint32_t end = 7;
    CameraPath::parseFrameRange(c.name, start, end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
}

// Without a dash before the first blank only the end is written: "347 camera" gives -7 and 347,
// and "5 camera-9" gives 5 because its dash comes too late. A leading word reads as end 0, and a
// null name changes neither output.
INSTANTIATE_TEST_SUITE_P(Names, FrameRangeNames,
                         ::testing::Values(RangeCase{"Range", "0-120 camera", 0, 120},
                                           RangeCase{"LaterRange", "100-250 camera01", 100, 250},
                                           RangeCase{"EndOnly", "347 camera", -7, 347},
                                           RangeCase{"NoBlank", "30-60", 30, 60},
                                           RangeCase{"WordFirst", "camera 0-10", -7, 0},
                                           RangeCase{"DashAfterBlank", "5 camera-9", -7, 5},
                                           RangeCase{"NullName", nullptr, -7, 7}),
                         [](const ::testing::TestParamInfo<RangeCase>& param) {
                             return std::string(param.param.label);
                         });

TEST(CameraPath, FifteenLayersGiveSevenSegmentsInFileOrder) {
    LayerFile file =
        pathFile({"0-130", "130-260", "260-390", "390-520", "520-650", "650-780", "780-910"});
    ASSERT_EQ(file.count(), 15u);
    CameraPath path;
    ASSERT_TRUE(path.setUp(file.layers(), file.count()));
    EXPECT_EQ(path.segmentCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(path.startFrame(i), 130 * i);
        EXPECT_EQ(path.endFrame(i), 130u * (i + 1));
        expectNear(path.cameraCurve(i).points()[0], Vec3(static_cast<float>(i), 0, 10));
        expectNear(path.targetCurve(i).points()[0], Vec3(static_cast<float>(i), 0, 0));
    }
    EXPECT_EQ(path.lastEndFrame(), 910u);
    // The point (10, 5, 0) belongs to the ball, so index 13 was taken as the object's curve
    // although it sits inside the seventh pair.
    ASSERT_EQ(path.objectPath().count(), 2u);
    expectNear(path.objectPath().points()[1], Vec3(10, 5, 0));
}

TEST(CameraPath, TwoPairsGiveTwoSegmentsAndTheSecondStartsAfterTheFirstEnd) {
    LayerFile file = pathFile({"0-100", "100-250"});
    CameraPath path;
    ASSERT_TRUE(path.setUp(file.layers(), file.count()));
    EXPECT_EQ(path.segmentCount(), 2);
    // Frame 100 is the first segment's end and still belongs to it: t = 1 puts the eye on the
    // curve's last point. Only a later frame moves on.
    path.setFrame(100);
    path.updateCamera();
    EXPECT_EQ(path.segment(), 0);
    expectNear(path.eye(), Vec3(1, 0, 10));
    path.setFrame(101);
    path.updateCamera();
    EXPECT_EQ(path.segment(), 1);
    // t = 1 / 150 along the second camera curve.
    expectNear(path.eye(), path.cameraCurve(1).evaluate(1.0f / 150.0f));
}

TEST(CameraPath, AdvancesOneSegmentPerFrameAndNeverPastTheLast) {
    LayerFile file = pathFile({"0-10", "10-20", "20-30"});
    CameraPath path;
    ASSERT_TRUE(path.setUp(file.layers(), file.count()));
    path.setFrame(1000); // a jump far past every segment
    // Each call steps at most one segment, so reaching segment 2 from 0 takes two calls however
    // far the frame jumped.
    path.updateCamera();
    EXPECT_EQ(path.segment(), 1);
    path.updateCamera();
    EXPECT_EQ(path.segment(), 2);
    for (int i = 0; i < 5; ++i) {
        path.updateCamera();
    }
    EXPECT_EQ(path.segment(), 2);
    // Past its end the curve holds its last point.
    expectNear(path.eye(), Vec3(3, 0, 10));
}

TEST(CameraPath, ExtraCameraAndTargetLayersAreIgnored) {
    LayerFile file = pathFile({"0-10", "10-20", "20-30", "30-40", "40-50", "50-60", "60-70"});
    file.add("70-80 camera", line(Vec3(0, 0, 0), Vec3(1, 0, 0)));
    file.add("target", line(Vec3(0, 0, 0), Vec3(1, 0, 0)));
    ASSERT_EQ(file.count(), 17u); // 8 slots, 8 pairs
    file.add("80-90 camera", line(Vec3(0, 0, 0), Vec3(1, 0, 0)));
    file.add("90-100 camera", line(Vec3(0, 0, 0), Vec3(1, 0, 0)));
    // 19 layers: 9 slots, 10 cameras but only 8 targets.
    CameraPath path;
    // The smallest count wins: of 9 slots, 10 cameras and 8 targets, 8 segments remain. The eighth
    // camera is "70-80", hence the last end frame 80.
    ASSERT_TRUE(path.setUp(file.layers(), file.count()));
    EXPECT_EQ(path.segmentCount(), 8);
    EXPECT_EQ(path.lastEndFrame(), 80u);
}

TEST(CameraPath, UnnamedLayersMatchNothing) {
    LayerFile file = pathFile({"0-10", "10-20"});
    // With hasName false, setUp receives a null pointer for this layer and must cope with it while
    // looking for cameras and targets.
    file.add("", line(Vec3(0, 0, 0), Vec3(1, 0, 0)), false);
    CameraPath path;
    ASSERT_TRUE(path.setUp(file.layers(), file.count()));
    EXPECT_EQ(path.segmentCount(), 2);
}

struct RefusedCase {
    const char* label;
    void (*damage)(LayerFile&);
};

class RefusedPaths : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPaths, LeaveThePathCleared) {
    // Undamaged, this two-pair file is accepted, as the tests above show, so a refusal comes from
    // the damage alone.
    LayerFile file = pathFile({"0-10", "10-20"});
    GetParam().damage(file);
    CameraPath path;
    EXPECT_FALSE(path.setUp(file.layers(), file.count()));
    EXPECT_EQ(path.segmentCount(), 0);
    EXPECT_EQ(path.objectPath().count(), 0u);
    path.updateCamera(); // nothing to evaluate, and nothing breaks
    path.placeObject();
    // Time 120 is 6.3 seconds after the scene start at 113.7, so an accepted path would leave
    // frame 0 here; a cleared one has no end frame to count towards.
    path.advanceFrame(120.0f);
    EXPECT_EQ(path.frame(), 0u);
}

// Indices 0 and 2 are cameras, 1 and 3 targets, 13 the object. ThirteenLayers shortens only names,
// which is enough because count() reads that list. ShortCameraCurve spoils just the second pair,
// yet the whole path is refused: one bad curve is not simply skipped.
INSTANTIATE_TEST_SUITE_P(
    Damaged, RefusedPaths,
    ::testing::Values(
        RefusedCase{"ThirteenLayers", [](LayerFile& f) { f.names.resize(13); }},
        RefusedCase{"NoCameraLayer", [](LayerFile& f) { f.names[0] = f.names[2] = "view"; }},
        RefusedCase{"NoTargetLayer", [](LayerFile& f) { f.names[1] = f.names[3] = "aim"; }},
        RefusedCase{"ShortCameraCurve", [](LayerFile& f) { f.points[2].resize(1); }},
        RefusedCase{"EmptyTargetCurve", [](LayerFile& f) { f.points[1].clear(); }},
        RefusedCase{"ShortObjectCurve", [](LayerFile& f) { f.points[13].resize(1); }}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) {
        return std::string(param.param.label);
    });

class CameraFrames : public ::testing::Test {
protected:
    void SetUp() override {
        // Eye and target both move 10 units down -Z over 100 frames, so the target stays 10 units
        // ahead and the viewing direction never changes.
        file.add("0-100 camera", line(Vec3(0, 0, 10), Vec3(0, 0, 0)));
        file.add("target", line(Vec3(0, 0, 0), Vec3(0, 0, -10)));
        while (file.count() < 13) {
            file.add("filler", line(Vec3(0, 0, 0), Vec3(1, 1, 1)));
        }
        // Five evenly spaced points over 100 frames make the ball's x equal to the frame number.
        file.add("ball",
                 {Vec3(0, 0, 0), Vec3(25, 0, 0), Vec3(50, 0, 0), Vec3(75, 0, 0), Vec3(100, 0, 0)});
        ASSERT_TRUE(path.setUp(file.layers(), file.count()));
    }
    LayerFile file;
    CameraPath path;
};

TEST_F(CameraFrames, ViewLooksFromTheEyeDownTheTargetDirection) {
    // Frame 50 of 100 gives t = 0.5, halfway along both curves.
    path.setFrame(50);
    path.updateCamera();
    expectNear(path.eye(), Vec3(0, 0, 5));
    expectNear(path.target(), Vec3(0, 0, -5));
    // Looking down -Z with Y up: the orientation is the identity, the view its inverse.
    Mat4 product = path.orientation();
    product.multiply(path.view());
    // Indices 0, 5, 10 and 15 form the diagonal of a 4 x 4 matrix, so the product must be the
    // identity.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;
    }
    expectNear(path.orientation().row(0), Vec3(1, 0, 0));
    expectNear(path.orientation().row(1), Vec3(0, 1, 0));
}

TEST_F(CameraFrames, TargetStraightAboveKeepsThePreviousSide) {
    // A target curve turning from straight ahead to straight above the eye.
    file.points[1] = {Vec3(-10, 0, 10), Vec3(0, 10, 10)};
    // Two equal points hold the eye still, so only the target turns the view.
    file.points[0] = {Vec3(0, 0, 10), Vec3(0, 0, 10)};
    // The path was set up in SetUp with the old points; the edited curves count only after another
    // setUp.
    ASSERT_TRUE(path.setUp(file.layers(), file.count()));
    path.setFrame(0);
    path.updateCamera(); // looking along -X: side = (-X) x Y = -Z
    const Vec3 sideBefore(path.orientation().m[0], path.orientation().m[1],
                          path.orientation().m[2]);
    expectNear(sideBefore, Vec3(0, 0, -1));
    // Forward is now parallel to Y, so their cross product is zero and gives no side. The one from
    // the frame 0 update has to be reused, which is why that update comes first.
    path.setFrame(100);
    path.updateCamera(); // straight up
    const Vec3 sideAfter(path.orientation().m[0], path.orientation().m[1], path.orientation().m[2]);
    expectNear(sideAfter, sideBefore);
    // Backward is -forward = (0, -1, 0).
    expectNear(Vec3(path.orientation().m[8], path.orientation().m[9], path.orientation().m[10]),
               Vec3(0, -1, 0));
}

TEST_F(CameraFrames, AVerticalFirstViewTakesTheXAxisAsSide) {
    // The eye starts at (0, 0, 10), directly below this target. No earlier update has left a side
    // to reuse, so the X axis stands in.
    file.points[1] = {Vec3(0, 20, 10), Vec3(0, 20, 0)};
    ASSERT_TRUE(path.setUp(file.layers(), file.count()));
    path.updateCamera();
    const Mat4& o = path.orientation();
    expectNear(Vec3(o.m[0], o.m[1], o.m[2]), Vec3(1, 0, 0));
    // Normalizing a zero cross product would put NaN into the matrix.
    for (float e : o.m) {
        EXPECT_TRUE(std::isfinite(e));
    }
}

struct FrameCase {
    const char* label;
    float musicTime;
    uint32_t frame;
};

// Uses WithParamInterface because TestWithParam would bring in a second ::testing::Test base
// beside the fixture's.
class MusicFrames : public CameraFrames, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(MusicFrames, CountThirtyOnePerSecondHeldAtTheLastEnd) {
    path.advanceFrame(GetParam().musicTime);
    EXPECT_EQ(path.frame(), GetParam().frame);
}

// Frames are (time - 113.7) x 31, cut to a whole number: 115.2 gives 1.5 x 31 = 46.5, so 46. Time
// 140 would give 815 and is held at 100. A time before the start also ends at 100, not at 0.
INSTANTIATE_TEST_SUITE_P(Times, MusicFrames,
                         ::testing::Values(FrameCase{"SceneStart", 113.7f, 0},
                                           FrameCase{"TwoSecondsIn", 115.7f, 62},
                                           FrameCase{"InsideTheRange", 115.2f, 46},
                                           FrameCase{"PastTheEnd", 140.0f, 100},
                                           FrameCase{"BeforeTheStart", 100.0f, 100}),
                         [](const ::testing::TestParamInfo<FrameCase>& param) {
                             return std::string(param.param.label);
                         });

TEST_F(CameraFrames, ObjectRidesItsCurveAtFrameOverLastEnd) {
    // 25 / 100 = 0.25 of a curve with four spans is exactly its second point.
    path.setFrame(25);
    path.placeObject();
    expectNear(path.objectPosition(), Vec3(25, 0, 0));
    path.setFrame(100);
    path.placeObject();
    expectNear(path.objectPosition(), Vec3(100, 0, 0));
}

TEST(CameraPath, LoadsTheShowsCurvesFromItsLightWaveEntry) {
    ASSERT_TRUE(LoadPack(VELORIN_BIN_DIR "/data2.zpk"));
    TempFile holder;
    CameraPath path;
    ASSERT_TRUE(path.load(holder.Extract(3)));
    // The pack is released before the checks, so the loaded curves must not depend on it.
    FreePack();
    EXPECT_EQ(path.segmentCount(), 7);
    EXPECT_EQ(path.startFrame(0), 0);
    EXPECT_EQ(path.endFrame(0), 130u);
    EXPECT_EQ(path.startFrame(6), 780);
    EXPECT_EQ(path.lastEndFrame(), 910u);
    EXPECT_GE(path.objectPath().count(), 2u);
    // A failed load must also drop the seven segments of the earlier successful one.
    EXPECT_FALSE(path.load("/nonexistent/camera.lwo"));
    EXPECT_EQ(path.segmentCount(), 0);
}

} // namespace
