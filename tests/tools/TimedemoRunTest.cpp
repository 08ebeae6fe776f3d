// velorin-capture --timedemo plays the whole show and reports every scene: twelve scene
// entries whose frame counts add up to the show's, at fixed steps of 1/fps s, each with what
// its frames draw and its fill floor, and the run's memory beside a bare context's.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "demo/Timeline.h"

namespace {

std::string runCapture(const std::string& arguments, int& status) {
    const std::string command =
        std::string(VELORIN_BIN_DIR) + "/velorin-capture " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    char buffer[512];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    status = pclose(pipe);
    return out;
}

// Frames per scene in the report, indexed by scene number.
std::vector<long> sceneFrames(const std::string& out) {
    std::vector<long> frames(13, 0);
    const std::regex scene(R"(\{"scene": (\d+), "frames": (\d+))");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), scene);
         it != std::sregex_iterator(); ++it) {
        frames[static_cast<std::size_t>(std::stoi((*it)[1]))] = std::stol((*it)[2]);
    }
    return frames;
}

TEST(TimedemoRunTest, JsonReportCoversEverySceneOfTheShow) {
    int status = 0;
    const std::string out = runCapture("--timedemo --fps 2 --size 64x48 --json", status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const std::regex scene(R"(\{"scene": (\d+), "frames": (\d+), "median_fps": [0-9.]+)");
    int scenes = 0;
    long frames = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), scene);
         it != std::sregex_iterator(); ++it) {
        ++scenes;
        EXPECT_EQ(std::stoi((*it)[1]), scenes) << "scenes in order";
        EXPECT_GT(std::stol((*it)[2]), 0);
        frames += std::stol((*it)[2]);
    }
    EXPECT_EQ(scenes, 12) << out;
    std::smatch show;
    ASSERT_TRUE(std::regex_search(out, show, std::regex(R"("show": \{"frames": (\d+))")));
    EXPECT_EQ(std::stol(show[1]), frames);
    // Two frames a second over the music's 241 s.
    EXPECT_NEAR(static_cast<double>(frames), 483.0, 3.0);

    // Every scene draws fragments and makes draw calls, so each has a fill floor.
    const std::regex work(
        R"("fragments": (\d+), "vertices": (\d+), "draw_calls": (\d+), "state_changes": \d+, )"
        R"("floor_ms": ([0-9.]+), "floor_ratio": ([0-9.]+))");
    int withWork = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), work); it != std::sregex_iterator();
         ++it) {
        ++withWork;
        EXPECT_GT(std::stol((*it)[1]), 0) << (*it)[0];
        EXPECT_GT(std::stol((*it)[2]), 0) << (*it)[0];
        EXPECT_GT(std::stol((*it)[3]), 0) << (*it)[0];
        EXPECT_GT(std::stod((*it)[4]), 0.0) << (*it)[0];
        EXPECT_GT(std::stod((*it)[5]), 0.0) << (*it)[0];
    }
    EXPECT_EQ(withWork, 13) << "twelve scenes and the show";
    std::smatch memory;
    ASSERT_TRUE(
        std::regex_search(out, memory,
                          std::regex(R"("fill_rate_mps": ([0-9.]+), "peak_rss_mb": ([0-9.]+), )"
                                     R"("bare_context_rss_mb": ([0-9.]+))")))
        << out;
    EXPECT_GT(std::stod(memory[1]), 0.0);
    EXPECT_GT(std::stod(memory[3]), 0.0) << "the bare context ran";
    EXPECT_GT(std::stod(memory[2]), std::stod(memory[3])) << "the show holds more than that";
}

// At 10 steps a second several frames fall on a scene's start (113.7 s, where scene 7 starts,
// among them). The timeline compares the music position, a float, with the time table: the
// frame at 113.700 s is scene 6's last, and each frame is filed under the scene it drew. Only
// scenes 5 to 7 draw (the others draw nothing), which keeps the run short.
TEST(TimedemoRunTest, FramesAreFiledUnderTheSceneTheTimelineDrew) {
    int status = 0;
    const std::string out =
        runCapture("--timedemo --fps 10 --size 32x24 --scenes 5,6,7 --json", status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const std::vector<long> frames = sceneFrames(out);
    long total = 0;
    for (long count : frames) {
        total += count;
    }
    ASSERT_GT(total, 2400) << out;
    std::vector<long> expected(13, 0);
    const double step = 1.0 / 10;
    for (long k = 0; k < total; ++k) {
        const double position = static_cast<float>(static_cast<double>(k) * step);
        int scene = 12;
        while (scene > 1 && position < SceneStartTime(scene)) {
            --scene;
        }
        ++expected[static_cast<std::size_t>(scene)];
    }
    for (int scene = 1; scene <= 12; ++scene) {
        EXPECT_EQ(frames[static_cast<std::size_t>(scene)],
                  expected[static_cast<std::size_t>(scene)])
            << "scene " << scene;
    }
    EXPECT_EQ(expected[6], 70) << "106.8 .. 113.7 s";
}

} // namespace
