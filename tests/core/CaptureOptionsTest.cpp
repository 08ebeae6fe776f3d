// The capture tool's command line, frame schedule, file names and capture clock.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/capture/CaptureOptions.h"
#include "tools/capture/CaptureSound.h"
#include "tools/capture/FrameSchedule.h"

namespace {

// Exercises the capture tool's building blocks through their functions, without starting the tool
// itself. Argument lists go through parse, which puts a program name in front so that the real
// arguments begin at index 1, and the resulting options or error text are compared. Target times
// go to buildSchedule; outputs reduces the frames to the times that get written, and
// expectAscending checks their order. The sound tests share a fixture that writes a small WAV file
// before each test and removes it afterwards; they load it, set a time, update the spectrum and
// only then read its bins.
bool parse(std::vector<const char*> args, CaptureOptions& options, std::string& error) {
    args.insert(args.begin(), "velorin-capture");
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CaptureOptionsTest, AtTimesAndSize) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--size", "320x200", "--at", "12.5,235", "--out", "d"}, options, error))
        << error;
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 200);
    EXPECT_EQ(options.at, (std::vector<double>{12.5, 235.0}));
    // No --replay was given: still frames fall back to Scene, while a video without the option
    // falls back to Full.
    EXPECT_EQ(options.replay, ReplayMode::Scene);
    EXPECT_EQ(options.outDir, "d");
    EXPECT_TRUE(options.scenes.empty());
    CaptureOptions only;
    ASSERT_TRUE(parse({"--at", "1", "--out", "d", "--scenes", "12,8"}, only, error)) << error;
    // The list keeps the order typed; 12,8 is not sorted.
    EXPECT_EQ(only.scenes, (std::vector<int>{12, 8}));
}

TEST(CaptureOptionsTest, VideoDefaultsToFullReplayOfTheWholeShow) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--video", "show.mp4"}, options, error)) << error;
    EXPECT_EQ(options.replay, ReplayMode::Full);
    EXPECT_TRUE(options.toEnd);
    EXPECT_EQ(options.fps, 60);
    CaptureOptions ranged;
    ASSERT_TRUE(
        parse({"--video", "a.mp4", "--from", "1", "--to", "2", "--replay", "scene"}, ranged, error))
        << error;
    // An explicit range clears toEnd, which a video without --from and --to sets.
    EXPECT_FALSE(ranged.toEnd);
    EXPECT_EQ(ranged.replay, ReplayMode::Scene);
}

// One command line for each form of the usage text, with every common option given.
TEST(CaptureOptionsTest, EveryFormOfTheUsageIsAccepted) {
    const std::vector<std::vector<const char*>> forms = {
        {"--out", "d", "--at", "1,2"},
        {"--out", "d", "--from", "1", "--to", "2", "--loading-screen"},
        {"--out", "d", "--loading-screen"},
        {"--video", "v.mp4"},
        {"--video", "v.mp4", "--from", "1", "--to", "2"},
    };
    const std::vector<const char*> common = {"--size", "320x240", "--fps", "30",       "--replay",
                                             "scene",  "--seed",  "7",     "--scenes", "1,2"};
    // Each form is copied, because the common options are inserted into it.
    for (std::vector<const char*> args : forms) {
        args.insert(args.begin(), common.begin(), common.end());
        CaptureOptions options;
        std::string error;
        // The common options fill indices 0 to 9, so 10 and 11 are the form's own first two words.
        // A form with fewer than two words would make this read past the end.
        EXPECT_TRUE(parse(args, options, error)) << args[10] << " " << args[11] << ": " << error;
        EXPECT_EQ(options.fps, 30);
        EXPECT_EQ(options.scenes, (std::vector<int>{1, 2}));
    }
}

TEST(CaptureOptionsTest, BadArgumentsAreRefused) {
    // Covers a missing mode or output, modes that exclude each other, malformed or out-of-range
    // values, and options used outside their mode. With the accepted lists elsewhere, the scene
    // cases pin the range to 1 to 12: 0 and 13 fail here, while 1 and 12 parse.
    const std::vector<std::vector<const char*>> bad = {
        {},
        {"--at", "1"},
        {"--at", "1", "--out", "d", "--video", "v.mp4"},
        {"--at", "x", "--out", "d"},
        {"--at", "1,,2", "--out", "d"},
        {"--at", "-1", "--out", "d"},
        {"--at", "nan", "--out", "d"},
        {"--size", "640", "--at", "1", "--out", "d"},
        {"--size", "8x8", "--at", "1", "--out", "d"},
        {"--size", "640x480x3", "--at", "1", "--out", "d"},
        {"--from", "5", "--to", "4", "--out", "d"},
        {"--from", "5", "--out", "d"},
        {"--from", "1", "--to", "2", "--at", "1", "--out", "d"},
        {"--from", "1", "--to", "2", "--fps", "0", "--out", "d"},
        {"--from", "1", "--to", "2", "--fps", "30.5", "--out", "d"},
        {"--at", "1", "--video", "v.mp4"},
        {"--at", "1", "--out", "d", "--replay", "some"},
        {"--at", "1", "--out", "d", "--bogus", "1"},
        {"--at", "1", "--out"},
        {"--loading-screen", "--video", "v.mp4"},
        {"--at", "1", "--out", "d", "--scenes", "0"},
        {"--at", "1", "--out", "d", "--scenes", "13"},
        {"--at", "1", "--out", "d", "--scenes", "2.5"},
        {"--at", "1", "--out", "d", "stray"},
        {"--at=", "--out", "d"},
        {"--loading-screen=yes", "--out", "d"},
        {"--timedemo", "--out", "d"},
        {"--timedemo", "--at", "1"},
        {"--json", "--at", "1", "--out", "d"},
        {"--bare-context", "--timedemo"},
        {"--bare-context", "--out", "d", "--at", "1"},
        {"--bare-context", "--json"},
    };
    for (const auto& args : bad) {
        CaptureOptions options;
        std::string error;
        // The first case is an empty list, so args[0] may only be read after the check.
        EXPECT_FALSE(parse(args, options, error)) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(error.empty());
    }
}

TEST(CaptureOptionsTest, ValuesAfterAnEqualsSignAndTheTimedemo) {
    CaptureOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--size=320x240", "--at=1.5,2", "--out=d", "--fps=30"}, options, error))
        << error;
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.at, (std::vector<double>{1.5, 2.0}));
    EXPECT_EQ(options.outDir, "d");
    EXPECT_EQ(options.fps, 30);
    CaptureOptions demo;
    // --json is accepted next to --timedemo; with --at or --bare-context it is refused.
    ASSERT_TRUE(parse({"--timedemo", "--json", "--fps", "30", "--size", "1024x768"}, demo, error))
        << error;
    EXPECT_TRUE(demo.timedemo);
    EXPECT_TRUE(demo.json);
    CaptureOptions bare;
    ASSERT_TRUE(parse({"--bare-context", "--size", "320x240"}, bare, error)) << error;
    EXPECT_TRUE(bare.bareContext);
    EXPECT_EQ(bare.width, 320);
    CaptureOptions version;
    ASSERT_TRUE(parse({"--version"}, version, error));
    EXPECT_TRUE(version.version);
    // The reason names the option without its value.
    CaptureOptions missing;
    EXPECT_FALSE(parse({"--out", "d", "--at"}, missing, error));
    // The comparison is exact and error is reused from earlier calls, so a failing parse has to
    // replace the old text, not append to it.
    EXPECT_EQ(error, "missing value for --at");
    EXPECT_FALSE(parse({"--out", "d", "--frobnicate=2"}, missing, error));
    // An unknown option, by contrast, is quoted as typed, value included.
    EXPECT_EQ(error, "unknown option '--frobnicate=2'");
}

TEST(CaptureOptionsTest, TimesPastTheEndOfTheMusicAreItsEndWithAWarning) {
    struct Case {
        std::vector<const char*> args;
        const char* warning; // empty: within
    };
    const Case cases[] = {
        {{"--at", "0,241", "--out", "d"}, ""},
        {{"--at", "12,9999", "--out", "d"},
         "--at 9999 is past the end of the music (241.000 s); 241.000 s is used"},
        {{"--from", "100", "--to", "241", "--out", "d"}, ""},
        {{"--from", "100", "--to", "300", "--out", "d"},
         "--to 300 is past the end of the music (241.000 s); 241.000 s is used"},
        {{"--from", "250", "--to", "260", "--video", "v.mp4"},
         "--from 250 is past the end of the music (241.000 s); 241.000 s is used"},
        {{"--video", "v.mp4"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"velorin-capture"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CaptureOptions options;
        std::string error;
        ASSERT_TRUE(parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), options, error))
            << error;
        const std::vector<std::string> warnings = clampTimesToMusic(options, 241.0);
        // Only the first warning is compared, with an empty string standing for none. For 250 to
        // 260 both ends lie past the music, and the warning about --from has to come first. A time
        // of exactly 241 is still within and gives no warning.
        EXPECT_EQ(warnings.empty() ? std::string() : warnings.front(), c.warning) << c.args[0];
        for (double seconds : options.at) {
            EXPECT_LE(seconds, 241.0);
        }
        EXPECT_LE(options.from, 241.0);
        EXPECT_LE(options.to, 241.0);
    }
}

TEST(CaptureOptionsTest, RateIsNeverBelow31) {
    EXPECT_EQ(simulationRate(60), 60);
    EXPECT_EQ(simulationRate(31), 31);
    // Rates under 31 are raised to the smallest whole multiple that reaches 31, so each output
    // frame still falls on a simulation step: 30 x 2 = 60, 10 x 4 = 40 (x 3 would give only 30), 1
    // x 31 = 31.
    EXPECT_EQ(simulationRate(30), 60);
    EXPECT_EQ(simulationRate(10), 40);
    EXPECT_EQ(simulationRate(1), 31);
}

TEST(CaptureOptionsTest, FrameFileNames) {
    // Whole seconds are padded to three digits and followed by three decimals, so names sort in
    // time order up to 999.999 s.
    EXPECT_EQ(frameFileName(12.5), "t012.500.png");
    EXPECT_EQ(frameFileName(235.0), "t235.000.png");
    EXPECT_EQ(frameFileName(0.0), "t000.000.png");
}

// Keeps the times of frames marked for output, in schedule order; frames that only advance the
// replay are dropped.
std::vector<double> outputs(const std::vector<ScheduledFrame>& frames) {
    std::vector<double> times;
    for (const ScheduledFrame& f : frames) {
        if (f.output) {
            times.push_back(f.time);
        }
    }
    return times;
}

// The comparison is strict, so two frames at the same time fail as well as a step backwards.
void expectAscending(const std::vector<ScheduledFrame>& frames) {
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_LT(frames[i - 1].time, frames[i].time) << i;
    }
}

TEST(FrameScheduleTest, FullReplayPlaysEveryStepFromZero) {
    const auto frames = buildSchedule({1.0, 1.5}, ReplayMode::Full, 60);
    EXPECT_EQ(outputs(frames), (std::vector<double>{1.0, 1.5}));
    EXPECT_EQ(frames.front().time, 0.0);
    // Both targets lie on the 1/60 s grid, as steps 60 and 90, and add no frames of their own:
    // steps 0 to 90 make 91.
    EXPECT_EQ(frames.size(), 91u); // 0 .. 59/60, 1.0, 61/60 .. 89/60, 1.5
    expectAscending(frames);
    for (const ScheduledFrame& f : frames) {
        EXPECT_TRUE(f.step) << f.time;
        EXPECT_FALSE(f.small) << f.time;
    }
}

TEST(FrameScheduleTest, ATargetBetweenStepsIsDrawnAsideAndTheStepsGoOn) {
    const auto frames = buildSchedule({0.51, 1.0}, ReplayMode::Full, 10);
    ASSERT_EQ(frames.size(), 12u); // 0 .. 0.5, 0.51 aside, 0.6 .. 0.9, 1.0
    EXPECT_EQ(outputs(frames), (std::vector<double>{0.51, 1.0}));
    expectAscending(frames);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Indices 0 to 5 are the steps 0 to 0.5, index 6 is the target at 0.51, and 7 to 11 are
        // 0.6 to 1.0. Only the target is not a step.
        EXPECT_EQ(frames[i].step, i != 6) << i;
    }
    EXPECT_DOUBLE_EQ(frames[5].time, 0.5);
    // The grid is not shifted by the target: the step after 0.51 is 0.6, not 0.61.
    EXPECT_DOUBLE_EQ(frames[7].time, 0.6);
}

TEST(FrameScheduleTest, ATargetsStepsDoNotDependOnTheOtherTargets) {
    // The steps before 75 s, alone or after other targets, in both modes.
    const auto alone = buildSchedule({75.0}, ReplayMode::Full, 31);
    for (const std::vector<double>& targets : std::vector<std::vector<double>>{
             {46.0, 75.0}, {12.345, 75.0}, {74.99, 75.0}, {0.0, 30.1, 75.0}}) {
        for (ReplayMode mode : {ReplayMode::Full, ReplayMode::Scene}) {
            std::vector<double> steps;
            for (const ScheduledFrame& f : buildSchedule(targets, mode, 31)) {
                if (f.step) {
                    steps.push_back(f.time);
                }
            }
            // Must stop the test on a mismatch, since the loop below indexes alone by the
            // positions in steps.
            ASSERT_EQ(steps.size(), alone.size()) << targets.front();
            for (std::size_t i = 0; i < steps.size(); ++i) {
                EXPECT_DOUBLE_EQ(steps[i], alone[i].time) << i;
            }
        }
    }
}

TEST(FrameScheduleTest, SceneReplayDrawsTheStepsSmallUntilJustBeforeTheNextTargetsScene) {
    const auto frames = buildSchedule({20.0, 75.0}, ReplayMode::Scene, 50); // scenes 2 and 4
    // Scene replay changes the size at which frames are drawn, not how many there are.
    EXPECT_EQ(frames.size(), buildSchedule({20.0, 75.0}, ReplayMode::Full, 50).size());
    EXPECT_EQ(outputs(frames), (std::vector<double>{20.0, 75.0}));
    for (const ScheduledFrame& f : frames) {
        // Small frames lie in two stretches: from the start to kFullSizeLead before 14.3, where
        // the scene of the 20 s target begins, and from just after 20 to the same lead before 71,
        // for the 75 s target. From there up to each target the frames are full size.
        const bool wellBefore =
            f.time < 14.3 - kFullSizeLead || (f.time > 20.0 && f.time < 71.0 - kFullSizeLead);
        EXPECT_EQ(f.small, wellBefore && !f.output) << f.time;
    }
}

TEST(FrameScheduleTest, RepeatedTargetIsWrittenOnce) {
    const auto frames = buildSchedule({5.0, 5.0}, ReplayMode::Scene, 60);
    EXPECT_EQ(outputs(frames), (std::vector<double>{5.0}));
}

TEST(FrameScheduleTest, RangeTargets) {
    // Both ends are included: at 20 frames a second the spacing is 0.05 s, giving three targets.
    // Equal ends give one target, not an empty list.
    EXPECT_EQ(rangeTargets(1.0, 1.1, 20), (std::vector<double>{1.0, 1.05, 1.1}));
    EXPECT_EQ(rangeTargets(2.0, 2.0, 60), std::vector<double>{2.0});
}

class CaptureSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from overwriting or
        // deleting each other's file.
        path_ = ::testing::TempDir() + "core_capture_tone_" + std::to_string(getpid()) + ".wav";
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(path_.c_str(), SFM_WRITE, &info);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its file.
        ASSERT_NE(file, nullptr);
        // One second of silence, then one second of a sine on bin 64 (left) and silence (right).
        std::vector<float> frames(static_cast<std::size_t>(kRate) * 2 * 2, 0.0f);
        for (int n = kRate; n < 2 * kRate; ++n) {
            // A 1024-sample window has bins 44100 / 1024 = 43.07 Hz apart, so bin 64 is 2756.25
            // Hz. Exactly 64 periods fit in the window, which keeps the tone centred on that bin.
            const double bin = 64.0 * kRate / 1024.0;
            frames[static_cast<std::size_t>(n) * 2] =
                static_cast<float>(std::sin(2.0 * 3.141592653589793 * bin * n / kRate));
        }
        // Counts are in frames, not samples: 88200 frames are 176400 interleaved floats.
        ASSERT_EQ(sf_writef_float(file, frames.data(), 2 * kRate), 2 * kRate);
        // Closing completes the file on disk, so it has to happen before a test opens it for
        // reading.
        sf_close(file);
    }
    void TearDown() override { std::remove(path_.c_str()); }

    static constexpr int kRate = 44100;
    std::string path_;
};

TEST_F(CaptureSoundTest, PositionIsTheCaptureTimeAndSpectrumFollowsIt) {
    CaptureSound sound;
    ASSERT_TRUE(sound.LoadMusic(path_.c_str()));
    EXPECT_NEAR(sound.duration(), 2.0, 1e-9);
    sound.setTime(0.5);
    EXPECT_FLOAT_EQ(sound.GetPosition(), 0.5f);
    sound.UpdateSpectrum();
    // The window lies wholly within the silent first second, so the bin is exactly zero.
    EXPECT_EQ(sound.GetSpectrumValue(64), 0.0f);
    sound.setTime(1.5);
    sound.UpdateSpectrum();
    // Mono mix halves the left channel's sine.
    EXPECT_NEAR(sound.GetSpectrumValue(64), 0.5f, 0.02f);
    EXPECT_LT(sound.GetSpectrumValue(200), 0.01f);
    // Valid bins run from 0 to 511; an index on either side reads as zero.
    EXPECT_EQ(sound.GetSpectrumValue(-1), 0.0f);
    EXPECT_EQ(sound.GetSpectrumValue(512), 0.0f);
    sound.setTime(10.0);
    sound.UpdateSpectrum();
    // Ten seconds is past the end of the two-second file. The bin held about 0.5 after the
    // previous update, so zero also shows that the old spectrum was replaced.
    EXPECT_EQ(sound.GetSpectrumValue(64), 0.0f);
}

TEST_F(CaptureSoundTest, UndecodableFileIsRefused) {
    CaptureSound sound;
    EXPECT_FALSE(sound.LoadMusic("/nonexistent/music.ogg"));
    EXPECT_FALSE(sound.LoadMusic(nullptr));
    // A failed load leaves the length at zero.
    EXPECT_EQ(sound.duration(), 0.0);
}

} // namespace
