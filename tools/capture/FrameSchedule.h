// Which frames the capture tool renders, in order, to reach its target times. Frames depend on
// GL state and simulation left by earlier frames, so a frame at time t is reached by playing
// the show forward to t.
#pragma once

#include <vector>

#include "tools/capture/CaptureOptions.h"

struct ScheduledFrame {
    double time;
    bool output; // one of the target frames
};

// The show's time table (demo/Timeline.h) for the schedule: a scene's start and end, and the
// scene of a music time.
double sceneStartTime(int number);
double sceneEndTime(int number);
int sceneOfTime(double seconds);

// Frames for the targets (ascending; a target not after the previous one is rendered again
// right away) at the simulation rate: Full plays every 1 / rate step from 0; Scene gives each
// scene before a target's scene one frame at its start and one 1 / rate before its end, then
// plays the target's scene from its start. Every target appears once with output set.
std::vector<ScheduledFrame> buildSchedule(const std::vector<double>& targets, ReplayMode mode,
                                          int rate);

// The targets of a range: from, from + 1 / fps, ... up to to.
std::vector<double> rangeTargets(double from, double to, int fps);
