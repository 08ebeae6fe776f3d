// The timedemo's figures: median frames per second, nearest-rank 95th percentile, the worst
// frame and its time, per scene and for the whole show, as text and as JSON.
#include <gtest/gtest.h>

#include <string>

#include "tools/capture/TimedemoReport.h"

namespace {

TEST(TimedemoReportTest, FiguresPerSceneAndForTheShow) {
    TimedemoReport report;
    // Scene 2: 20 frames of 10 ms and one of 50 ms at 20.5 s.
    for (int i = 0; i < 20; ++i) {
        report.add(2, 15.0 + i * 0.1, 0.010);
    }
    // Nearest rank takes the 20th of the 21 sorted times, as 0.95 * 21 = 19.95 rounds up to 20.
    // That is still 10 ms, so the single slow frame shows only in the worst time.
    report.add(2, 20.5, 0.050);
    // Scene 8: 4 ms and 6 ms frames, an even count.
    report.add(8, 150.0, 0.004);
    // With an even count the median is the mean of the middle two times: 5 ms, hence 200 fps. The
    // 95th percentile is rank 2, the 6 ms frame.
    report.add(8, 150.1, 0.006);
    report.add(13, 1.0, 1.0); // no such scene: left out
    const auto lines = report.lines();
    // Only scenes that have frames get a line, in scene order; the whole show follows last as
    // scene 0. Its 23 frames are 21 + 2, without the rejected one.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].scene, 2);
    EXPECT_EQ(lines[0].frames, 21u);
    EXPECT_NEAR(lines[0].medianFps, 100.0, 1e-9);
    EXPECT_NEAR(lines[0].p95Ms, 10.0, 1e-9) << "20 of 21 frames take 10 ms";
    EXPECT_NEAR(lines[0].worstMs, 50.0, 1e-9);
    EXPECT_DOUBLE_EQ(lines[0].worstAt, 20.5);
    EXPECT_EQ(lines[1].scene, 8);
    EXPECT_NEAR(lines[1].medianFps, 200.0, 1e-9) << "median of 4 and 6 ms";
    EXPECT_NEAR(lines[1].p95Ms, 6.0, 1e-9);
    EXPECT_EQ(lines[2].scene, 0);
    EXPECT_EQ(lines[2].frames, 23u);
    EXPECT_NEAR(lines[2].worstMs, 50.0, 1e-9);
}

TEST(TimedemoReportTest, TextAndJsonCarryEveryLine) {
    TimedemoReport report;
    report.add(1, 0.5, 0.008);
    report.add(12, 230.0, 0.002);
    const std::string text = report.text();
    EXPECT_NE(text.find("scene  1  frames      1  median   125.0 fps"), std::string::npos) << text;
    EXPECT_NE(text.find("scene 12"), std::string::npos);
    EXPECT_NE(text.find("show      frames      2"), std::string::npos) << text;
    // The show's median is taken over frame times, not over the scenes' rates: 8 and 2 ms give 5
    // ms, so 200 fps rather than the 312.5 that averaging 125 and 500 would give. Without work,
    // fill rate or memory figures their keys are left out altogether.
    EXPECT_EQ(report.json(),
              "{\"scenes\": [{\"scene\": 1, \"frames\": 1, \"median_fps\": 125.00, \"p95_ms\": "
              "8.000, \"worst_ms\": 8.000, \"worst_at\": 0.500}, {\"scene\": 12, \"frames\": 1, "
              "\"median_fps\": 500.00, \"p95_ms\": 2.000, \"worst_ms\": 2.000, \"worst_at\": "
              "230.000}], \"show\": {\"frames\": 2, \"median_fps\": 200.00, \"p95_ms\": 8.000, "
              "\"worst_ms\": 8.000, \"worst_at\": 0.500}}\n");
}

TEST(TimedemoReportTest, WorkFiguresGiveMediansAndTheFillFloor) {
    TimedemoReport report;
    // Scene 9: three frames of 10, 12 and 30 ms; the median frame draws 2 M fragments.
    report.add(9, 180.0, 0.010, FrameWork{1.0e6, 5000.0, 40.0, 100.0});
    report.add(9, 180.1, 0.012, FrameWork{2.0e6, 7000.0, 42.0, 120.0});
    // Each work figure has its own median, so the results can come from different frames: the
    // fragments are the second frame's, the vertices, draw calls and state changes this one's.
    report.add(9, 180.2, 0.030, FrameWork{9.0e6, 6000.0, 41.0, 110.0});
    report.setFillRate(400.0e6); // 2 M fragments take 5 ms
    report.setMemory(180.5, 80.25);
    const auto lines = report.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].work.fragments, 2.0e6);
    EXPECT_DOUBLE_EQ(lines[0].work.vertices, 6000.0);
    EXPECT_DOUBLE_EQ(lines[0].work.drawCalls, 41.0);
    EXPECT_DOUBLE_EQ(lines[0].work.stateChanges, 110.0);
    EXPECT_NEAR(lines[0].floorMs, 5.0, 1e-9);
    // The ratio sets the median frame time against the floor: 12 ms over 5 ms is 2.4.
    EXPECT_NEAR(lines[0].floorRatio, 12.0 / 5.0, 1e-9) << "median frame 12 ms";
    const std::string json = report.json();
    EXPECT_NE(json.find("\"fragments\": 2000000, \"vertices\": 6000, \"draw_calls\": 41, "
                        "\"state_changes\": 110, \"floor_ms\": 5.000, \"floor_ratio\": 2.40"),
              std::string::npos)
        << json;
    // The fill rate is printed in millions per second. 80.25 lies exactly halfway between two
    // one-decimal values and is printed as 80.2.
    EXPECT_NE(json.find("\"fill_rate_mps\": 400.0, \"peak_rss_mb\": 180.5, "
                        "\"bare_context_rss_mb\": 80.2"),
              std::string::npos)
        << json;
    EXPECT_NE(report.text().find("floor    5.00 ms  x2.40"), std::string::npos) << report.text();
}

// Fragment counts alone give no floor. Both figures stay 0, so a reader of the lines has to take 0
// as unknown, and nothing is divided by a zero rate.
TEST(TimedemoReportTest, NoFloorWithoutAFillRate) {
    TimedemoReport report;
    report.add(3, 50.0, 0.010, FrameWork{1.0e6, 100.0, 1.0, 1.0});
    const auto lines = report.lines();
    EXPECT_DOUBLE_EQ(lines[0].floorMs, 0.0);
    EXPECT_DOUBLE_EQ(lines[0].floorRatio, 0.0);
}

} // namespace
