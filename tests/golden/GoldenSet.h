// The list of golden frames (tests/golden/frames.txt): a line "capture OPTIONS..." with the
// capture tool's options, one music time in seconds on every other line, "#" starting a
// comment line. The pictures are named as the capture tool names its frames.
#pragma once

#include <string>
#include <vector>

struct GoldenSet {
    std::vector<std::string> captureOptions;
    std::vector<double> times;
};

// Reads the list. False with a one-line reason in error when the file cannot be read, a line
// is neither a comment, the options nor a time (a negative or infinite time counts as malformed),
// there is no options line or more than one, or no time at all.
bool readGoldenSet(const std::string& path, GoldenSet& set, std::string& error);
