// velorin-capture --timedemo plays the whole show and reports every scene: twelve scene
// entries whose frame counts add up to the show's, at fixed steps of 1/fps s, each with what
// its frames draw and its fill floor, and the run's memory beside a bare context's.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

TEST(TimedemoRunTest, JsonReportCoversEverySceneOfTheShow) {
    const std::string command = std::string(VELORIN_BIN_DIR) +
                                "/velorin-capture --timedemo --fps 2 --size 64x48 --json "
                                "2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    const int status = pclose(pipe);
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

} // namespace
