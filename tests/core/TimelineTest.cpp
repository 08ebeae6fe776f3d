// The time table, the first-frame flags, the order of the load steps and the music step, with
// scripted scenes and a scripted sound interface.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <unistd.h>
#include <string>
#include <vector>

#include "demo/Timeline.h"
#include "resources/DataPack.h"
#include "resources/PackWriter.h"
#include "resources/TempFile.h"
#include "tests/core/ScriptedSound.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/ShowContext.h"
#include "shell/ShellValues.h"

namespace {

// What the scripted scenes did, in order ("L7" load of scene 7, "F2" first frame, "D2" draw).
std::vector<std::string> calls;
// Indexed by scene number, so slot 0 is unused. A true entry makes that scene's load step report
// failure.
bool failLoad[13] = {};

// The call is logged before the flag is read, so a load that fails still counts as one that ran.
template <int N> bool load() {
    calls.push_back("L" + std::to_string(N));
    return !failLoad[N];
}
template <int N> void firstFrame() {
    calls.push_back("F" + std::to_string(N));
}
template <int N> void draw() {
    calls.push_back("D" + std::to_string(N));
}
void lights() {
    calls.push_back("lights");
}

// Scene 1 alone carries the lighting step. A first-frame step is supplied for every scene, 1 and 9
// included, so a missing "F1" or "F9" in the log is the timeline's decision and not a gap in the
// script.
template <int N> SceneSteps steps() {
    return {load<N>, firstFrame<N>, draw<N>, N == 1 ? lights : nullptr};
}

SceneSteps scriptedScene(int number) {
    using Maker = SceneSteps (*)();
    // The scene number is a template argument, so a run-time number has to pick a ready-made
    // instance. Slot 0 is null and must stay behind the range check below.
    static const Maker makers[13] = {nullptr,   steps<1>,  steps<2>, steps<3>, steps<4>,
                                     steps<5>,  steps<6>,  steps<7>, steps<8>, steps<9>,
                                     steps<10>, steps<11>, steps<12>};
    return number >= 1 && number <= 12 ? makers[number]() : SceneSteps{};
}

// Scenes 3 and 10 are not registered.
SceneSteps partlyRegistered(int number) {
    return number == 3 || number == 10 ? SceneSteps{} : scriptedScene(number);
}

class TimelineTest : public ::testing::Test {
protected:
    // The log, the failure flags, the lookup, the first-frame flags and the sound pointer all
    // outlive a single test. Without this reset a first-frame step used up by one test would be
    // missing in the next.
    void SetUp() override {
        calls.clear();
        for (bool& f : failLoad) {
            f = false;
        }
        SetSceneLookup(scriptedScene);
        ResetFirstFrameFlags();
        SetShowSound(&sound_);
    }
    void TearDown() override {
        // sound_ is destroyed with the fixture, so the show must let go of its address first.
        SetShowSound(nullptr);
        SetSceneLookup(nullptr);
        ResetFirstFrameFlags();
        FreePack();
    }

    int sceneAt(float time) {
        sound_.setTime(time);
        return CurrentSceneNumber();
    }

    ScriptedSound sound_;
};

TEST_F(TimelineTest, TimeTableBoundaries) {
    // The bounds are compared in double precision with the float time as read: 14.3f lies just
    // above 14.3, while 106.7f, 113.7f and 177.7f lie just below their bounds.
    struct Case {
        float time;
        int scene;
    } cases[] = {{0.0f, 1},    {14.29f, 1},  {14.3f, 2},   {42.39f, 2},  {42.4f, 3},
                 {70.99f, 3},  {71.0f, 4},   {85.4f, 5},   {106.7f, 5},  {106.71f, 6},
                 {113.7f, 6},  {113.71f, 7}, {142.99f, 7}, {143.0f, 8},  {177.7f, 8},
                 {177.71f, 9}, {198.99f, 9}, {199.0f, 10}, {213.5f, 11}, {227.49f, 11},
                 {227.5f, 12}, {400.0f, 12}, {-1.0f, 1}};
    // Times outside the table stay on its ends: -1 gives scene 1 and 400 gives scene 12.
    for (const Case& c : cases) {
        EXPECT_EQ(sceneAt(c.time), c.scene) << "t = " << c.time;
    }
}

TEST_F(TimelineTest, StartAndEndTimesFollowTheTable) {
    EXPECT_EQ(SceneStartTime(1), 0.0);
    EXPECT_EQ(SceneEndTime(1), 14.3);
    EXPECT_EQ(SceneStartTime(9), 177.7);
    EXPECT_EQ(SceneEndTime(9), 199.0);
    EXPECT_EQ(SceneStartTime(12), 227.5);
    // The last scene has no successor to end it, so only a very large end time is required.
    EXPECT_GT(SceneEndTime(12), 1.0e6);
    for (int number = 1; number < 12; ++number) {
        EXPECT_EQ(SceneEndTime(number), SceneStartTime(number + 1)) << number;
        // The extra 0.01 clears the float rounding: scene 6 starts at 106.7, but 106.7f lies just
        // below that and would still give scene 5.
        EXPECT_EQ(sceneAt(static_cast<float>(SceneStartTime(number + 1)) + 0.01f), number + 1);
    }
    // Numbers outside 1 to 12 answer 0 instead of reading past the table.
    EXPECT_EQ(SceneStartTime(0), 0.0);
    EXPECT_EQ(SceneEndTime(13), 0.0);
}

TEST_F(TimelineTest, EveryRowReadsTheTimeAfresh) {
    // The first row sees 20 (not below 14.3), the second row sees 10 (below 42.4).
    sound_.script({20.0f, 10.0f});
    EXPECT_EQ(CurrentSceneNumber(), 2);
    sound_.setTime(300.0f);
    // Reaching scene 12 means failing the eleven upper bounds from 14.3 to 227.5, with one read of
    // the time for each; the last row needs none. The count is a difference because the lookup
    // above has already read the time.
    const int before = sound_.positionCalls();
    EXPECT_EQ(CurrentSceneNumber(), 12);
    EXPECT_EQ(sound_.positionCalls() - before, 11);
}

TEST_F(TimelineTest, NoSoundMeansSceneOne) {
    SetShowSound(nullptr);
    EXPECT_EQ(GetMusicTime(), 0.0f);
    EXPECT_EQ(CurrentSceneNumber(), 1);
}

TEST_F(TimelineTest, FirstFrameStepsRunOnceBeforeTheFirstDraw) {
    // 15, 16 and 20 fall in scene 2, 43 and 44 in scene 3, so each scene is entered once and then
    // drawn again.
    for (float t : {15.0f, 16.0f, 20.0f, 43.0f, 44.0f}) {
        sound_.setTime(t);
        EXPECT_TRUE(RunTimeline());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"F2", "D2", "D2", "D2", "F3", "D3", "D3"}));
    // Going back does not run a first-frame step again.
    calls.clear();
    sound_.setTime(15.0f);
    RunTimeline();
    EXPECT_EQ(calls, std::vector<std::string>{"D2"});
}

TEST_F(TimelineTest, ScenesOneAndNineHaveNoFirstFrameStep) {
    for (float t : {1.0f, 180.0f, 181.0f}) {
        sound_.setTime(t);
        RunTimeline();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"D1", "D9", "D9"}));
    EXPECT_FALSE(SceneHasFirstFrame(1));
    EXPECT_FALSE(SceneHasFirstFrame(9));
    EXPECT_TRUE(SceneHasFirstFrame(12));
}

TEST_F(TimelineTest, UnregisteredScenesDrawNothingAndSkipLoading) {
    SetSceneLookup(partlyRegistered);
    // 50 lies in scene 3 and 200 in scene 10, the two scenes the lookup leaves empty.
    sound_.setTime(50.0f);
    RunTimeline();
    sound_.setTime(200.0f);
    RunTimeline();
    EXPECT_TRUE(calls.empty());
    // A scene without a load step is passed over and does not count as a failure.
    EXPECT_TRUE(LoadAllScenes());
    EXPECT_EQ(calls, (std::vector<std::string>{"L7", "L9", "L11", "L8", "L12", "L1", "L2", "L4",
                                               "L5", "L6", "lights"}));
}

TEST_F(TimelineTest, LoadOrderAndLightingLast) {
    // Scene 10 is registered with a load step here, yet it is not in the expected order: eleven
    // loads run for twelve scenes.
    EXPECT_TRUE(LoadAllScenes());
    EXPECT_EQ(calls, (std::vector<std::string>{"L7", "L9", "L11", "L8", "L12", "L1", "L2", "L3",
                                               "L4", "L5", "L6", "lights"}));
    EXPECT_EQ(PackImage(), nullptr);
}

// Every load step stops the start when it fails, but those of scenes 8 and 12; a step that
// sets no text gets one naming the scene and the pack, and "data.zpk" does not stay loaded.
TEST_F(TimelineTest, AllButScenesEightAndTwelveStopTheStart) {
    struct Case {
        int failing;
        bool result;
        std::size_t loads; // load steps run
        const char* text;
    } cases[] = {{7, false, 1, "data2.zpk: scene 7 could not be loaded from it"},
                 {9, false, 2, nullptr},
                 {11, false, 3, nullptr},
                 {8, true, 11, nullptr},
                 {12, true, 11, nullptr},
                 {1, false, 6, "data.zpk: scene 1 could not be loaded from it"},
                 {5, false, 10, nullptr},
                 {6, false, 11, nullptr}};
    for (const Case& c : cases) {
        calls.clear();
        for (bool& f : failLoad) {
            f = false;
        }
        failLoad[c.failing] = true;
        ASSERT_TRUE(LoadPack("data2.zpk"));
        LastErrorText = nullptr;
        EXPECT_EQ(LoadAllScenes(), c.result) << "scene " << c.failing;
        EXPECT_FALSE(LoadingWasStopped());
        std::size_t loads = 0;
        for (const std::string& call : calls) {
            loads += call[0] == 'L' ? 1 : 0;
        }
        EXPECT_EQ(loads, c.loads) << "scene " << c.failing;
        if (!c.result) {
            ASSERT_NE(LastErrorText, nullptr) << "scene " << c.failing;
            EXPECT_NE(std::string(LastErrorText).find("scene " + std::to_string(c.failing)),
                      std::string::npos)
                << LastErrorText;
        }
        if (c.text != nullptr) {
            EXPECT_STREQ(LastErrorText, c.text);
        }
        if (c.failing <= 6) {
            EXPECT_EQ(PackImage(), nullptr) << "scene " << c.failing;
        }
        FreePack();
    }
}

// Without a whole "data.zpk" loading ends before scenes 1 to 6, with the pack's fault.
TEST_F(TimelineTest, MissingOrDamagedDataPackStopsTheStart) {
    const ScratchDir scratch("core_timeline");
    const std::string dir = scratch.path().string();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    struct Case {
        const char* what;
        bool present;
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {"missing", false, {}, "data.zpk: the pack cannot be read: No such file or directory"},
        {"empty", true, {}, "data.zpk: the pack is damaged: it is empty"},
        {"wrong magic",
         true,
         {'p', 'i', 'e', 'n', 'i', 'x', 1, 0, 0, 0, 0, 0},
         "data.zpk: the pack is damaged: it does not start with \"pienia\""},
        {"size past the end",
         true,
         {'p', 'i', 'e', 'n', 'i', 'a', 32, 0, 9, 0, 0, 0, 1, 2},
         "data.zpk: entry 32 is damaged: its size (9 bytes) runs past the end of the pack (2 "
         "bytes left)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("data.zpk");
        if (c.present) {
            std::FILE* file = std::fopen("data.zpk", "wb");
            ASSERT_NE(file, nullptr);
            if (!c.bytes.empty()) {
                EXPECT_EQ(std::fwrite(c.bytes.data(), 1, c.bytes.size(), file), c.bytes.size());
            }
            std::fclose(file);
        }
        calls.clear();
        LastErrorText = nullptr;
        EXPECT_FALSE(LoadAllScenes());
        ASSERT_NE(LastErrorText, nullptr);
        EXPECT_STREQ(LastErrorText, c.text);
        EXPECT_EQ(calls, (std::vector<std::string>{"L7", "L9", "L11", "L8", "L12"}));
    }
    ASSERT_EQ(chdir(cwd), 0);
}

bool stopAfterTwoLoads() {
    return calls.size() >= 2;
}

// A stop request ends loading between two steps: no failure, nothing more loaded.
TEST_F(TimelineTest, StopRequestEndsLoadingBetweenSteps) {
    SetShowStopCheck(stopAfterTwoLoads);
    LastErrorText = nullptr;
    EXPECT_FALSE(LoadAllScenes());
    SetShowStopCheck(nullptr);
    EXPECT_TRUE(LoadingWasStopped());
    EXPECT_EQ(calls, (std::vector<std::string>{"L7", "L9"}));
    EXPECT_EQ(LastErrorText, nullptr);
    EXPECT_TRUE(LoadAllScenes());
    EXPECT_FALSE(LoadingWasStopped());
}

class MusicStepTest : public TimelineTest {
protected:
    void SetUp() override {
        TimelineTest::SetUp();
        // The process id keeps test processes running at the same time from sharing one pack file.
        packPath_ = ::testing::TempDir() + "core_music_pack_" + std::to_string(getpid()) + ".zpk";
        PackWriter writer;
        // Entry 0 holds different bytes, so extracting the wrong entry would show in loadedBytes.
        writer.add(0, {1, 2, 3});
        writer.add(1, {'m', 'u', 's', 'i', 'c'});
        ASSERT_TRUE(writer.writeFile(packPath_));
        ASSERT_TRUE(LoadPack(packPath_.c_str()));
    }
    void TearDown() override {
        // The base class frees the pack before its file is removed.
        TimelineTest::TearDown();
        std::remove(packPath_.c_str());
    }
    std::string packPath_;
};

// The sound interface reads the file in LoadMusic; right after, the file leaves the disk,
// whether the music was taken or refused.
TEST_F(MusicStepTest, ExtractsEntryOneForTheSoundInterfaceAndDeletesItOnceLoaded) {
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        sound_.loadResult = taken;
        sound_.loadedPath.clear();
        EXPECT_EQ(LoadShowMusic(), taken);
        EXPECT_EQ(sound_.loadedBytes, "music");
        EXPECT_NE(sound_.loadedPath.find("VLR"), std::string::npos) << sound_.loadedPath;
        EXPECT_FALSE(std::filesystem::exists(sound_.loadedPath)) << sound_.loadedPath;
        EXPECT_STREQ(MusicFile.path(), "");
        EXPECT_EQ(sound_.errorsShown, taken ? 0 : 1);
    }
}

// Without the entry the sound system still gets the call, with an empty path, and its answer
// decides: a module refuses it, and the step fails with a text naming the missing entry (the
// module's own error, about a corrupt music file, is not shown); the no-sound system accepts
// it.
TEST_F(MusicStepTest, MissingEntryLeavesTheAnswerToTheSoundSystem) {
    PackWriter writer;
    writer.add(0, {1, 2, 3});
    ASSERT_TRUE(writer.writeFile(packPath_));
    ASSERT_TRUE(LoadPack(packPath_.c_str()));
    sound_.loadedPath = "unset";
    sound_.loadResult = false;
    LastErrorText = nullptr;
    EXPECT_FALSE(LoadShowMusic());
    EXPECT_TRUE(sound_.loadedPath.empty());
    EXPECT_EQ(sound_.errorsShown, 0);
    ASSERT_NE(LastErrorText, nullptr);
    EXPECT_EQ(std::string(LastErrorText), packPath_ + ": entry 1 (music) is missing");
    FreePack();
    sound_.errorsShown = 1;

    sound_.loadedPath = "unset";
    sound_.loadResult = true;
    EXPECT_TRUE(LoadShowMusic());
    EXPECT_TRUE(sound_.loadedPath.empty());
    EXPECT_EQ(sound_.errorsShown, 1);
}

} // namespace
