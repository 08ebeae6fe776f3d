// The timedemo's report: every frame's draw time (from the start of its drawing until the
// renderer has finished it) filed under the scene of its music time, summed up per scene and
// for the whole show as frames, median frames per second, 95th-percentile frame time, and the
// worst frame with its music time; printed as text lines or as JSON.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct TimedemoLine {
    int scene = 0; // 0 for the whole show
    std::size_t frames = 0;
    double medianFps = 0.0;
    double p95Ms = 0.0;
    double worstMs = 0.0;
    double worstAt = 0.0;
};

class TimedemoReport {
public:
    // One frame of a scene (1 .. 12) at music time at, drawn in seconds.
    void add(int scene, double at, double seconds);

    // One line per scene that had frames, in scene order, then the whole show's (scene 0).
    std::vector<TimedemoLine> lines() const;

    // "scene  3  frames  1716  median  92.4 fps  p95  14.2 ms  worst  61.0 ms at  57.017 s"
    // lines, the last one "show" instead of a scene number.
    std::string text() const;
    // {"scenes": [{"scene": 1, "frames": N, "median_fps": F, "p95_ms": P, "worst_ms": W,
    //   "worst_at": T}, ...], "show": {"frames": N, ...}}
    std::string json() const;

private:
    struct Sample {
        double at;
        double seconds;
    };
    static TimedemoLine summarise(int scene, std::vector<Sample> samples);

    std::vector<Sample> scenes_[13];
};
