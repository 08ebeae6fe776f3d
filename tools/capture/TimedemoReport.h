// The timedemo's report: every frame's draw time (from the start of its drawing until the
// renderer has finished it) filed under the scene of its music time, summed up per scene and
// for the whole show as frames, median frames per second, 95th-percentile frame time, and the
// worst frame with its music time; printed as text lines or as JSON. Frames added with their
// work (fragments, vertices, draw calls and state changes) add per scene the median of each
// per frame and, once the fill rate of a calibration pass is known, the scene's fill floor:
// its median fragments at that rate, and how far its median frame time is above it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What one frame drew: the fragments that passed (an occlusion query), the vertices
// submitted (a pipeline statistics query) and the GL calls the show made for it.
struct FrameWork {
    double fragments = 0.0;
    double vertices = 0.0;
    double drawCalls = 0.0;
    double stateChanges = 0.0;
};

struct TimedemoLine {
    int scene = 0; // 0 for the whole show
    std::size_t frames = 0;
    double medianFps = 0.0;
    double p95Ms = 0.0;
    double worstMs = 0.0;
    double worstAt = 0.0;
    FrameWork work;          // the median of each figure over the frames
    double floorMs = 0.0;    // work.fragments at the calibration's fill rate (0 when not known)
    double floorRatio = 0.0; // the median frame time / floorMs (0 when not known)
};

class TimedemoReport {
public:
    // One frame of a scene (1 .. 12) at music time at, drawn in seconds.
    void add(int scene, double at, double seconds);
    // The same with what the frame drew; the report then carries the work figures.
    void add(int scene, double at, double seconds, const FrameWork& work);
    // Fragments per second of the calibration pass, which gives each scene's floor.
    void setFillRate(double fragmentsPerSecond);
    // The run's peak resident memory and that of a bare GL context, in MiB.
    void setMemory(double peakRssMb, double bareContextRssMb);

    // One line per scene that had frames, in scene order, then the whole show's (scene 0).
    std::vector<TimedemoLine> lines() const;

    // "scene  3  frames  1716  median  92.4 fps  p95  14.2 ms  worst  61.0 ms at  57.017 s"
    // lines, the last one "show" instead of a scene number.
    std::string text() const;
    // {"scenes": [{"scene": 1, "frames": N, "median_fps": F, "p95_ms": P, "worst_ms": W,
    //   "worst_at": T}, ...], "show": {"frames": N, ...}}; with work figures every line adds
    //   "fragments", "vertices", "draw_calls", "state_changes" (per frame), "floor_ms" and
    //   "floor_ratio", and the report "fill_rate_mps" (M fragments/s), "peak_rss_mb" and
    //   "bare_context_rss_mb" after "show".
    std::string json() const;

private:
    struct Sample {
        double at;
        double seconds;
        FrameWork work;
    };
    TimedemoLine summarise(int scene, std::vector<Sample> samples) const;

    std::vector<Sample> scenes_[13];
    bool hasWork_ = false;
    double fillRate_ = 0.0;
    double peakRssMb_ = 0.0;
    double bareContextRssMb_ = 0.0;
};
