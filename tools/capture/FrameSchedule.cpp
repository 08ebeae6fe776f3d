/*
 * Turns target times into the ordered list of frames to draw. buildSchedule walks the targets
 * once, carrying the time of the last new frame, and fills the gap before a later target with
 * lead-in frames that are not output. playGrid supplies the evenly spaced ones, and the scene
 * table bounds the rest. Grid times come from an index times the step, not from a running sum, so
 * rounding does not build up.
 */
#include "tools/capture/FrameSchedule.h"

#include <cmath>

#include "demo/Timeline.h"

namespace {

constexpr double kEpsilon = 1.0e-9;

// Appends the grid frames start + k / rate that lie strictly between after and before.
void playGrid(std::vector<ScheduledFrame>& frames, double start, double after, double before,
              int rate) {
    const double step = 1.0 / rate;
    // Begins at or just before after and lets the test below drop what is not later: with after -
    // start = 0.5 at rate 60, k starts near 30 and the first frame kept is k = 31.
    long k = after > start ? static_cast<long>(std::floor((after - start) / step)) : 0;
    for (;; ++k) {
        const double t = start + static_cast<double>(k) * step;
        if (t >= before - kEpsilon) {
            break;
        }
        if (t > after + kEpsilon) {
            frames.push_back({t, false});
        }
    }
}

} // namespace

double sceneStartTime(int number) {
    return SceneStartTime(number);
}

double sceneEndTime(int number) {
    return SceneEndTime(number);
}

int sceneOfTime(double seconds) {
    for (int number = 1; number < 12; ++number) {
        if (seconds < SceneEndTime(number)) {
            return number;
        }
    }
    return 12;
}

std::vector<ScheduledFrame> buildSchedule(const std::vector<double>& targets, ReplayMode mode,
                                          int rate) {
    std::vector<ScheduledFrame> frames;
    const double step = 1.0 / rate;
    double last = -1.0; // time of the last frame rendered; -1 before the first
    for (double target : targets) {
        // last stays as it is here, so a repeated or earlier target does not move the playback
        // point back.
        if (target <= last) {
            frames.push_back({target, true});
            continue;
        }
        const int scene = sceneOfTime(target);
        if (mode == ReplayMode::Full) {
            playGrid(frames, 0.0, last, target, rate);
        } else {
            const int current = last < 0.0 ? 0 : sceneOfTime(last);
            if (current == scene) {
                playGrid(frames, sceneStartTime(scene), last, target, rate);
            } else {
                // From inside scene 2 to a target in scene 4 this gives one step before the end of
                // 2 (if still ahead of last), then the start of 3 and one step before its end.
                for (int q = current == 0 ? 1 : current; q < scene; ++q) {
                    const double start = sceneStartTime(q);
                    const double beforeEnd = sceneEndTime(q) - step;
                    if (q != current) {
                        frames.push_back({start, false});
                    }
                    if (beforeEnd > start && (q != current || beforeEnd > last)) {
                        frames.push_back({beforeEnd, false});
                    }
                }
                const double start = sceneStartTime(scene);
                // playGrid below leaves out its own start, so the start frame is added here,
                // unless the target itself is that frame.
                if (target > start + kEpsilon) {
                    frames.push_back({start, false});
                }
                playGrid(frames, start, start, target, rate);
            }
        }
        frames.push_back({target, true});
        last = target;
    }
    return frames;
}

std::vector<double> rangeTargets(double from, double to, int fps) {
    std::vector<double> targets;
    for (long k = 0;; ++k) {
        const double t = from + static_cast<double>(k) / fps;
        if (t > to + kEpsilon) {
            break;
        }
        targets.push_back(t);
    }
    return targets;
}
