// Frames of the show for frame tests, drawn the program's own way (renderer module, graphics
// set-up, all load steps) at 640 x 480 on the offscreen context:
//   captureShowFrames  runs velorin-capture (scene replay) in its own process and reads its
//                      PNG frames back;
//   startShowSession   brings the show up in the test's own process through the capture
//                      session (one per process), for tests that look at GL state or draw
//                      frames at times of their own choosing.
#pragma once

#include "tools/capture/CaptureSession.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ShowFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom

    // R, G, B of column x, row counted from the top.
    std::array<int, 3> at(int x, int row) const;
};

// The letter-box band of a 640 x 480 frame: rows 72 .. 407 counted from the top.
constexpr int kShowBandTop = 72;
constexpr int kShowBandEnd = 408;

// The frames velorin-capture draws at the given music times with --fps fps, keyed by time in
// milliseconds; a frame that could not be read is empty (and the test has failed).
std::map<int, ShowFrame> captureShowFrames(const std::vector<double>& times, int fps = 31);
// The same at width x height, with further velorin-capture arguments (for instance
// {"--replay", "full"}).
std::map<int, ShowFrame> captureShowFrames(const std::vector<double>& times, int fps, int width,
                                           int height, const std::vector<std::string>& extraArgs);
// The key of a music time in the frame maps: milliseconds, rounded.
int showFrameKey(double seconds);

// The pixels outside the letter-box band whose R + G + B is above 6.
int litOutsideTheBand(const ShowFrame& frame);

// Enters the build's bin folder, selects the offscreen backend and the virtual clock, starts
// the renderer at width x height and loads the show. Null, with the reason in error, when any
// of that fails.
std::unique_ptr<CaptureSession> startShowSession(int width, int height, std::string& error);
