// The whole show played frame by frame from the start (velorin-capture --replay full) at
// 320 x 240 and 31 frames per second of music, up to the last second of the music: the run
// completes, every scene's frame differs from every other scene's, and the frame checks of
// scenes 9 and 10 hold on it as they do on their own runs.
#include "demo/Timeline.h"
#include "demo/scenes/SceneRegistry.h"
#include "tests/scenes910/Scene910Checks.h"
#include "tests/support/CapturedFrames.h"
#include "tests/support/OffscreenShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kScenes = 12;
// The music lasts 241 s; the last frame is drawn just before its end.
constexpr double kLastFrame = 240.5;

// A time in the middle of each scene's stretch (scene 12 runs to the end of the music).
double sceneTime(int number) {
    const double start = SceneStartTime(number);
    const double end = number == kScenes ? kLastFrame : SceneEndTime(number);
    return (start + end) / 2.0;
}

bool registered(int number) {
    return RegisteredScene(number).draw != nullptr;
}

// The share of pixels whose channels differ by more than 24 in sum.
double differingShare(const Frame& a, const Frame& b) {
    long differ = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            d += std::abs(a.rgb[i + c] - b.rgb[i + c]);
        }
        differ += d > 24 ? 1 : 0;
    }
    return static_cast<double>(differ) / (kWidth * kHeight);
}

// The capture of the whole show, one run for all the checks below.
std::map<int, Frame> replayWholeShow() {
    std::vector<double> times;
    for (int number = 1; number <= kScenes; ++number) {
        times.push_back(sceneTime(number));
    }
    for (double t : {180.0, 190.0, 198.0, 205.0, 205.5, kLastFrame}) {
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    return CaptureFrames(times, kWidth, kHeight, 31, {"--replay", "full"});
}

const Frame* frameAt(const std::map<int, Frame>& run, double seconds) {
    auto found = run.find(FrameKey(seconds));
    return found != run.end() && found->second.width == kWidth && found->second.height == kHeight
               ? &found->second
               : nullptr;
}

void expectDistinctSceneFrames(const std::map<int, Frame>& run) {
    std::vector<int> scenes;
    for (int number = 1; number <= kScenes; ++number) {
        if (registered(number)) {
            scenes.push_back(number);
        }
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Frame* a = frameAt(run, sceneTime(scenes[i]));
        ASSERT_NE(a, nullptr) << "scene " << scenes[i];
        for (std::size_t j = i + 1; j < scenes.size(); ++j) {
            const Frame* b = frameAt(run, sceneTime(scenes[j]));
            ASSERT_NE(b, nullptr) << "scene " << scenes[j];
            EXPECT_GE(differingShare(*a, *b), 0.05)
                << "scenes " << scenes[i] << " and " << scenes[j];
        }
    }
}

void expectScene9And10Checks(const std::map<int, Frame>& run) {
    const Frame* early = frameAt(run, 180.0);
    const Frame* open = frameAt(run, 190.0);
    const Frame* late = frameAt(run, 198.0);
    const Frame* band = frameAt(run, 205.0);
    const Frame* later = frameAt(run, 205.5);
    ASSERT_TRUE(early && open && late && band && later);
    EXPECT_TRUE(oppositeSidesShown(puzzlePictureShares(*early)));
    EXPECT_FALSE(oppositeSidesShown(puzzlePictureShares(*late)));
    EXPECT_GE(lensInteriorShare(*open, ScannerLens::AtP5, 0.0, 0.9), 0.9);
    EXPECT_LE(lensInteriorShare(*open, ScannerLens::AtP5, 1.1, 1.3), 0.1);
    const BandCheck mirror = mirrorBand(*band, *later);
    EXPECT_EQ(mirror.litOutside, 0);
    EXPECT_GE(mirror.litShare, 0.95);
    EXPECT_GE(mirror.differingShare, 0.2);
}

TEST(WholeShow, FullReplayCompletesWithAFrameOfItsOwnForEveryScene) {
    const std::map<int, Frame> run = replayWholeShow();
    EXPECT_NE(frameAt(run, kLastFrame), nullptr) << "the last second of the music";
    for (int number = 1; number <= kScenes; ++number) {
        EXPECT_NE(frameAt(run, sceneTime(number)), nullptr) << "scene " << number;
    }
    {
        SCOPED_TRACE("every registered scene's frame differs from the others'");
        expectDistinctSceneFrames(run);
    }
    if (registered(9) && registered(10)) {
        SCOPED_TRACE("scenes 9 and 10");
        expectScene9And10Checks(run);
    }
}

TEST(WholeShow, AllTwelveScenesAreInTheShow) {
    std::string missing;
    for (int number = 1; number <= kScenes; ++number) {
        if (!registered(number)) {
            missing += " " + std::to_string(number);
        }
    }
    EXPECT_TRUE(missing.empty()) << "scenes not yet in the show:" << missing;
}

} // namespace
