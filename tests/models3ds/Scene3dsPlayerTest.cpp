// The scene player's CPU side: starting the tracks, stepping animation frames up to the frame
// of a music time, parents' increments, the camera path and the view matrix.
#include "models/3ds/Scene3dsPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Builds small scenes by hand, starts their tracks with PrepareCamera and PrepareObject, moves
// them with AdvanceScene3ds and checks the resulting matrices and positions. The player adds one
// increment per animation frame and keeps the sum in the scene, so expected values are mostly a
// step times the number of frames in which it was applied. Steps and playback state are derived
// from the keys while preparing, so a test that changes keys must prepare again before advancing.
// Time only moves forward: an earlier music time leaves the scene as it is.
constexpr float kHalfTurn = 3.14159265f;

void ExpectVector(Vector3 v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// A tolerance of zero demands equal elements, which the tests use where a matrix must not have
// been touched at all.
void ExpectMatrix(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
    }
}

bool Finite(const Matrix4& m) {
    for (float v : m.m) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// The arrays of a track run in parallel and keyCount must equal their length, so all are extended
// together. Nothing is sorted here: callers have to add keys in ascending frame order.
void AddKey(KeyTrack& track, uint32_t frame, Vector3 value, float angle = 0.0f) {
    track.frames.push_back(frame);
    track.values.push_back(value);
    track.angles.push_back(angle);
    track.splineFlags.push_back(0);
    track.keyCount = static_cast<uint32_t>(track.frames.size());
}

// The music time at which the scene shows animation frame f.
float TimeOfFrame(const Scene3ds& scene, float f) {
    // Inverts TargetFrame, so endFrame must not be zero. In a scene of 40 frames, frame 20 lies
    // half of kScene3dsSeconds after the start.
    return scene.startTime + f / static_cast<float>(scene.endFrame) * kScene3dsSeconds;
}

// A scene of frames 0 .. 40 starting at music time 10 with one object: a turn of a quarter
// about y over frames 0 .. 10, then a move by (2, 0, 0) over frames 10 .. 30 (the first
// position key sits at frame 10).
std::unique_ptr<Scene3ds> TurningScene() {
    auto scene = std::make_unique<Scene3ds>();
    scene->endFrame = 40;
    scene->startTime = 10.0f;
    scene->objectCount = 1;
    SceneObject& object = scene->objects[0];
    std::strcpy(object.name, "rotor");
    // Marks a root. With another value the object would take on the increments of the object at
    // parentIndex.
    object.parentNode = kNoParentNode;
    AddKey(object.tracks[kTrackRotation], 0, MakeVector(0, 1, 0), 0.0f);
    // The angle of a key is the turn made on the way to it from the key before, here 90 degrees
    // over ten frames, or 9 degrees per frame.
    AddKey(object.tracks[kTrackRotation], 10, MakeVector(0, 1, 0), kHalfTurn / 2.0f);
    AddKey(object.tracks[kTrackPosition], 10, MakeVector(0, 0, 0));
    AddKey(object.tracks[kTrackPosition], 30, MakeVector(2, 0, 0));
    // Tests that add camera keys afterwards call this again, because the camera has no keys yet at
    // this point.
    PrepareCamera(*scene);
    PrepareObject(object);
    return scene;
}

TEST(Scene3dsPlayer, TargetFrameFollowsTheMusicTime) {
    auto owner = std::make_unique<Scene3ds>();
    Scene3ds& scene = *owner;
    scene.endFrame = 795;
    scene.startTime = 85.4f;
    EXPECT_FLOAT_EQ(TargetFrame(scene, 85.4f), 0.0f);
    EXPECT_NEAR(TargetFrame(scene, 85.4f + 26.5f), 795.0f, 1e-3f);
    // 795 frames in 26.5 seconds are 30 per second, so 4.6 seconds after the start is frame 138.
    // Times before the start give negative frames and are not clamped.
    EXPECT_NEAR(TargetFrame(scene, 90.0f), 795.0f * 4.6f / 26.5f, 1e-2f);
    EXPECT_LT(TargetFrame(scene, 80.0f), 0.0f);
}

TEST(Scene3dsPlayer, ACallAtTheStartTimeStepsNothing) {
    auto scene = TurningScene();
    // A copy, since the object's own matrix is what advancing would change.
    const Matrix4 prepared = scene->objects[0].matrix;
    AdvanceScene3ds(*scene, scene->startTime);
    // Frame 0 is the prepared state, so reaching it applies no increment; the same is true of a
    // time before the start.
    EXPECT_EQ(scene->frame, 0);
    ExpectMatrix(scene->objects[0].matrix, prepared, 0.0f);
    AdvanceScene3ds(*scene, scene->startTime - 5.0f);
    EXPECT_EQ(scene->frame, 0);
}

TEST(Scene3dsPlayer, OneCallGoesThroughEveryFrameOnTheWay) {
    auto stepwise = TurningScene();
    auto direct = TurningScene();
    // Frame 25 lies past the end of the turn and within the move, so the comparison covers a track
    // ending and another starting inside a single call.
    for (int f = 1; f <= 25; ++f) {
        AdvanceScene3ds(*stepwise, TimeOfFrame(*stepwise, static_cast<float>(f)));
    }
    AdvanceScene3ds(*direct, TimeOfFrame(*direct, 25.0f));
    EXPECT_EQ(stepwise->frame, 25);
    EXPECT_EQ(direct->frame, 25);
    ExpectMatrix(direct->objects[0].matrix, stepwise->objects[0].matrix, 1e-6f);
    // Going back steps nothing.
    AdvanceScene3ds(*direct, TimeOfFrame(*direct, 5.0f));
    EXPECT_EQ(direct->frame, 25);
}

TEST(Scene3dsPlayer, TracksPlayTheirKeysAtTheirFrames) {
    auto scene = TurningScene();
    const SceneObject& object = scene->objects[0];
    EXPECT_EQ(object.positionActive, 1);
    // An index of -1 means that the track waits for its first key. It is active all the same, or
    // it would not start at frame 10.
    EXPECT_EQ(object.positionPlayback.keyIndex, -1) << "the first position key is at frame 10";
    // Frames 1 to 9 each turn a tenth of the quarter; frame 10 ends the track and gets none.
    AdvanceScene3ds(*scene, TimeOfFrame(*scene, 10.0f));
    // Nine steps of 9 degrees make 81 degrees, not the full quarter.
    const Matrix4 turn = AxisAngleMatrix(0, 1, 0, 0.9f * kHalfTurn / 2.0f);
    // These are the rotation elements. The translation in 12 to 14 is left out because the move
    // has already begun in this frame.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        EXPECT_NEAR(object.matrix.m[i], turn.m[i], 1e-5f) << "element " << i;
    }
    EXPECT_EQ(object.rotationActive, 0) << "the rotation track has ended";
    // The move starts at frame 10 with a step of 0.1 per frame, in that frame already, and
    // frame 30 ends it without a step of its own.
    EXPECT_NEAR(object.matrix.m[12], 0.1f, 1e-5f);
    AdvanceScene3ds(*scene, TimeOfFrame(*scene, 20.0f));
    // Frames 10 to 20 are eleven steps of 0.1.
    EXPECT_NEAR(object.matrix.m[12], 1.1f, 1e-5f);
    AdvanceScene3ds(*scene, TimeOfFrame(*scene, 40.0f));
    // Frames 10 to 29 give twenty steps, which is the full distance. The object is turned by 81
    // degrees, yet x receives all of it, so the move is applied along the scene's axes and not the
    // object's own.
    EXPECT_NEAR(object.matrix.m[12], 2.0f, 1e-5f);
    EXPECT_NEAR(object.matrix.m[13], 0.0f, 1e-5f);
    EXPECT_EQ(object.positionActive, 0);
}

TEST(Scene3dsPlayer, ARotationWhoseFirstKeyIsLaterHoldsStillUntilThen) {
    auto scene = TurningScene();
    SceneObject& object = scene->objects[0];
    // Both old tracks are emptied before the new keys go in, and PrepareObject replaces the
    // playback state left from the first preparation.
    object.tracks[kTrackRotation] = KeyTrack{};
    object.tracks[kTrackPosition] = KeyTrack{};
    AddKey(object.tracks[kTrackRotation], 10, MakeVector(0, 0, 1), 0.0f);
    AddKey(object.tracks[kTrackRotation], 20, MakeVector(0, 0, 1), 1.0f);
    PrepareObject(object);
    AdvanceScene3ds(*scene, TimeOfFrame(*scene, 9.0f));
    ExpectMatrix(object.matrix, Matrix4(), 0.0f);
    // From frame 10 on, a tenth of key 1's angle per frame.
    AdvanceScene3ds(*scene, TimeOfFrame(*scene, 15.0f));
    // Frames 10 to 15 are six steps of 0.1 radian.
    ExpectMatrix(object.matrix, AxisAngleMatrix(0, 0, 1, 0.6f));
}

TEST(Scene3dsPlayer, KeysOnTheSameFrameStepByZero) {
    auto scene = TurningScene();
    SceneObject& object = scene->objects[0];
    object.tracks[kTrackRotation] = KeyTrack{};
    object.tracks[kTrackPosition] = KeyTrack{};
    // The steps are differences divided by the number of frames between two keys. That number is
    // zero for the pairs on one frame, here at the start of both tracks, at the end of the
    // position track and in the camera's path.
    AddKey(object.tracks[kTrackRotation], 0, MakeVector(0, 1, 0));
    AddKey(object.tracks[kTrackRotation], 0, MakeVector(0, 1, 0), 1.0f);
    AddKey(object.tracks[kTrackRotation], 4, MakeVector(0, 1, 0), 1.0f);
    AddKey(object.tracks[kTrackPosition], 0, MakeVector(0, 0, 0));
    AddKey(object.tracks[kTrackPosition], 0, MakeVector(5, 0, 0));
    AddKey(object.tracks[kTrackPosition], 6, MakeVector(5, 0, 0));
    AddKey(object.tracks[kTrackPosition], 6, MakeVector(9, 0, 0));
    AddKey(scene->cameraNode.tracks[kNodePosition], 3, MakeVector(1, 0, 0));
    AddKey(scene->cameraNode.tracks[kNodePosition], 3, MakeVector(2, 0, 0));
    PrepareCamera(*scene);
    PrepareObject(object);
    EXPECT_EQ(object.rotationStep, 0.0f);
    AdvanceScene3ds(*scene, TimeOfFrame(*scene, 12.0f));
    // A single infinite or undefined step would stay in the accumulated matrix for good, so one
    // check after frame 12 covers all the keys passed.
    EXPECT_TRUE(Finite(object.matrix));
    ExpectVector(scene->cameraPosition, 2, 0, 0); // snapped to the last key at frame 3
}

TEST(Scene3dsPlayer, TwoEqualPositionKeysLeaveTheTrackStill) {
    SceneObject object;
    AddKey(object.tracks[kTrackPosition], 0, MakeVector(1, 2, 3));
    AddKey(object.tracks[kTrackPosition], 10, MakeVector(1, 2, 3));
    PrepareObject(object);
    // The shortcut applies to exactly two equal position keys. With a third equal key the track
    // counts as active although it moves nothing.
    EXPECT_EQ(object.positionActive, 0);
    AddKey(object.tracks[kTrackPosition], 20, MakeVector(1, 2, 3));
    PrepareObject(object);
    EXPECT_EQ(object.positionActive, 1);
}

TEST(Scene3dsPlayer, ChildrenTakeTheirParentsIncrement) {
    // Object 1 follows object 0, which comes earlier: it takes this frame's increment. Object
    // 2 follows object 3, a copy of object 0 that comes later: it takes the increment of the
    // frame before.
    auto scene = TurningScene();
    // Objects 1 and 2 have no keys, so whatever their matrices gain comes from the parents.
    scene->objectCount = 4;
    SceneObject& copy = scene->objects[3];
    copy.parentNode = kNoParentNode;
    for (int t = 0; t < kObjectTrackCount; ++t) {
        copy.tracks[t] = scene->objects[0].tracks[t];
    }
    PrepareObject(copy);
    // The value only has to differ from kNoParentNode; which object is followed depends on
    // parentIndex.
    scene->objects[1].parentNode = 1;
    scene->objects[1].parentIndex = 0;
    scene->objects[2].parentNode = 2;
    scene->objects[2].parentIndex = 3;
    auto earlier = TurningScene();
    // One frame less than the main scene: object 2 is handled before its parent and so has
    // received the increments up to frame 14 when the scene stands at frame 15.
    AdvanceScene3ds(*earlier, TimeOfFrame(*earlier, 14.0f));
    AdvanceScene3ds(*scene, TimeOfFrame(*scene, 15.0f));
    ExpectMatrix(scene->objects[1].matrix, scene->objects[0].matrix);
    ExpectMatrix(scene->objects[1].frameDelta, scene->objects[0].frameDelta, 0.0f);
    ExpectMatrix(scene->objects[2].matrix, earlier->objects[0].matrix);
}

TEST(Scene3dsPlayer, PrepareObjectBuildsTheMatrixTheNameAsksFor) {
    const Vector3 position = MakeVector(1, 2, 3);
    const Vector3 pivot = MakeVector(-0.5f, 0, 0);
    const Matrix4 p = TranslationMatrix(1, 2, 3);
    const Matrix4 r = AxisAngleMatrix(0, 1, 0, 0.5f);
    // The scale key (2, 2, 2) enters the matrix as its inverse.
    const Matrix4 s = InverseScaleMatrix(2, 2, 2);
    const Matrix4 v = TranslationMatrix(-0.5f, 0, 0);
    // Two products are possible. This one runs position, rotation, scale, pivot; the other starts
    // with the pivot, puts the position after the scale and ends with a fixed offset.
    const Matrix4 prs = MatrixMultiply(MatrixMultiply(MatrixMultiply(p, r), s), v);
    const Matrix4 vrs = MatrixMultiply(MatrixMultiply(MatrixMultiply(MatrixMultiply(v, r), s), p),
                                       TranslationMatrix(-0.06f, 0, -0.01f));
    // A translation that none of the keys could produce, so finding it afterwards proves that
    // preparing left the matrix alone.
    const Matrix4 kept = TranslationMatrix(7, 7, 7);
    const struct {
        const char* name;
        const Matrix4* expected;
    } cases[] = {{"tank", &prs}, {"windows", &kept}, {"cabinetB", &prs},
                 {"pump", &vrs}, {"roppersB", &vrs}, {"ab", &kept}};
    // The keys are the same for every case and only the name differs, so the name alone selects
    // the matrix.
    for (const auto& c : cases) {
        SceneObject object;
        std::strcpy(object.name, c.name);
        object.matrix = kept;
        object.pivot = pivot;
        AddKey(object.tracks[kTrackPosition], 0, position);
        AddKey(object.tracks[kTrackRotation], 0, MakeVector(0, 1, 0), 0.5f);
        AddKey(object.tracks[kTrackScale], 0, MakeVector(2, 2, 2));
        PrepareObject(object);
        SCOPED_TRACE(c.name);
        ExpectMatrix(object.matrix, *c.expected);
    }
}

TEST(Scene3dsPlayer, CameraReachesEachKeyAtItsFrameAndStaysAtTheLast) {
    auto scene = TurningScene();
    KeyTrack& camera = scene->cameraNode.tracks[kNodePosition];
    AddKey(camera, 0, MakeVector(0, 0, 0));
    AddKey(camera, 10, MakeVector(3, 0, 0));
    AddKey(camera, 30, MakeVector(3, 4, 0));
    scene->cameraTarget = MakeVector(9, 9, 9);
    PrepareCamera(*scene);
    ExpectVector(scene->cameraPosition, 0, 0, 0);
    SCOPED_TRACE("a target without keys keeps the editor camera's");
    ExpectVector(scene->cameraTarget, 9, 9, 9);
    const struct {
        float frame;
        Vector3 expected;
    } path[] = {
        {5, {1.5f, 0, 0}}, {10, {3, 0, 0}}, {20, {3, 2, 0}}, {30, {3, 4, 0}}, {40, {3, 4, 0}}};
    // The frames have to ascend, as the player does not go back. Halfway between keys the camera
    // is halfway along: (1.5, 0, 0) at frame 5 and (3, 2, 0) at frame 20. Unlike an object, it
    // stands exactly on a key at that key's frame.
    for (const auto& point : path) {
        AdvanceScene3ds(*scene, TimeOfFrame(*scene, point.frame));
        SCOPED_TRACE(point.frame);
        ExpectVector(scene->cameraPosition, point.expected.x, point.expected.y, point.expected.z);
    }
    EXPECT_EQ(scene->cameraPlayback.moving, 0);
}

TEST(Scene3dsPlayer, ViewMatrixLooksFromTheCameraAtTheTarget) {
    auto scene = std::make_unique<Scene3ds>();
    // The target is the origin and each camera is 5 away from it, so the target appears at depth
    // -5. For the level camera d points from target to camera, (0, 0, 1) as a unit vector, and
    // right is (-1, 0, 0): world x appears with its sign reversed.
    const struct {
        const char* what;
        Vector3 camera;
        Vector3 probe;    // a world point
        Vector3 expected; // where the view puts it
    } cases[] = {
        {"level, from +z", {0, 0, 5}, {0, 0, 0}, {0, 0, -5}},
        {"level, up stays up", {0, 0, 5}, {0, 1, 0}, {0, 1, -5}},
        {"level, right is (-d.z, 0, d.x)", {0, 0, 5}, {1, 0, 0}, {-1, 0, -5}},
        {"straight down", {0, 5, 0}, {0, 0, 0}, {0, 0, -5}},
        {"straight down, x is right", {0, 5, 0}, {1, 0, 0}, {1, 0, -5}},
        {"straight down, z is up", {0, 5, 0}, {0, 0, 1}, {0, 1, -5}},
        {"straight up", {0, -5, 0}, {1, 0, 0}, {1, 0, -5}},
    };
    for (const auto& c : cases) {
        scene->cameraPosition = c.camera;
        scene->cameraTarget = MakeVector(0, 0, 0);
        BuildViewMatrix(*scene);
        SCOPED_TRACE(c.what);
        // Looking straight up or down, d.x and d.z are zero and so is the usual right vector.
        // Normalising it would fill the matrix with undefined values, so these views need fixed
        // axes.
        ASSERT_TRUE(Finite(scene->viewMatrix));
        const Vector3 eye = TransformPoint(c.probe, scene->viewMatrix);
        ExpectVector(eye, c.expected.x, c.expected.y, c.expected.z);
    }
    // Looking down at an angle stretches sideways by 1 / cos(elevation).
    scene->cameraPosition = MakeVector(0, 3, 4);
    BuildViewMatrix(*scene);
    const Vector3 side = TransformPoint(MakeVector(1, 0, 0), scene->viewMatrix);
    // The camera is 5 from the origin and 4 of that is horizontal, so the cosine is 0.8 and one
    // unit of x appears as 1.25. The absolute value disregards the reversed sign of x.
    EXPECT_NEAR(std::fabs(side.x), 1.0f / 0.8f, 1e-4f);
}

} // namespace
