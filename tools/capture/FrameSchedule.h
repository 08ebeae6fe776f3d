// Which frames the capture tool renders, in order, to reach its target times. A captured frame
// is the frame the show draws at its music time when it plays at the capture's step rate from
// the start: the steps 0, 1 / rate, 2 / rate, ... before it, then that time. Every frame depends
// on all the frames before it (demo/ShowState.h lists what carries over), so every step before
// a target is drawn, whatever else the request holds; only their size differs between the
// replay modes.
#pragma once

#include <vector>

#include "tools/capture/CaptureOptions.h"

struct ScheduledFrame {
    double time;
    bool output; // one of the target frames
    // One of the show's steps k / rate. A target between two steps is drawn aside: what it
    // changes is put back before the next step (CaptureSession::keepShow).
    bool step;
    // Drawn into a tiny frame buffer: a step that only moves the show on, well before the
    // scene of the next target (Scene replay).
    bool small;
};

// How long before the scene of the next target the steps are drawn at full size again, so that
// whatever a frame reads back from the frame buffer of the frames before it is whole.
constexpr double kFullSizeLead = 0.5;

// The show's time table (demo/Timeline.h) for the schedule: a scene's start and end, and the
// scene of a music time.
double sceneStartTime(int number);
double sceneEndTime(int number);
int sceneOfTime(double seconds);

// Frames for the targets (ascending; a target not after the previous one is left out, its
// frame is written once) at the simulation rate: every step k / rate from 0 up to the last
// target, and each target as the step of its time or drawn aside after the step before it.
// Full draws every step at full size; Scene draws the steps before kFullSizeLead ahead of the
// next target's scene small. Every target appears once with output set.
std::vector<ScheduledFrame> buildSchedule(const std::vector<double>& targets, ReplayMode mode,
                                          int rate);

// The targets of a range: from, from + 1 / fps, ... up to to.
std::vector<double> rangeTargets(double from, double to, int fps);
