/*
 * Turns target times into an ordered list of frames by walking one step counter forward through
 * all targets, so no step is listed twice.
 */
#include "tools/capture/FrameSchedule.h"

#include <cmath>

#include "demo/Timeline.h"

namespace {

constexpr double kEpsilon = 1.0e-9;

} // namespace

double sceneStartTime(int number) {
    return SceneStartTime(number);
}

double sceneEndTime(int number) {
    return SceneEndTime(number);
}

int sceneOfTime(double seconds) {
    // An end time belongs to the next scene, and whatever lies past scene 11 is scene 12.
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
    long k = 0;         // the next step
    double last = -1.0; // the last target; -1 before the first
    for (double target : targets) {
        if (target <= last + kEpsilon) {
            continue;
        }
        const double fullFrom = sceneStartTime(sceneOfTime(target)) - kFullSizeLead;
        for (;; ++k) {
            const double t = static_cast<double>(k) / rate;
            if (t >= target - kEpsilon) {
                break;
            }
            frames.push_back({t, false, true, mode == ReplayMode::Scene && t < fullFrom});
        }
        // A target between steps leaves k alone, so that step is still drawn later. At rate 10,
        // target 0.25 follows step 0.2 with k at 3, and 0.3 comes next.
        const bool onStep = static_cast<double>(k) / rate <= target + kEpsilon;
        frames.push_back({target, true, onStep, false});
        k += onStep ? 1 : 0;
        last = target;
    }
    return frames;
}

std::vector<double> rangeTargets(double from, double to, int fps) {
    std::vector<double> targets;
    for (long k = 0;; ++k) {
        // Computed from k rather than summed, so rounding errors do not build up; the epsilon
        // keeps a target that lands on to.
        const double t = from + static_cast<double>(k) / fps;
        if (t > to + kEpsilon) {
            break;
        }
        targets.push_back(t);
    }
    return targets;
}
