// Frames rendered by velorin-capture for frame tests: one run of the tool for a list of music
// times, the PNG frames read back and removed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top to bottom

    std::array<int, 3> at(int x, int row) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

struct CaptureRun {
    int exitCode = -1;
    // Keyed by music time in ms (rounded); a frame the run did not write is missing.
    std::map<int, CapturedFrame> frames;
};

// Runs build/bin/velorin-capture --size WxH --at T1,T2,... --out TEMP plus the extra arguments
// (for instance --fps 31, --replay full), output discarded, and reads the frames.
CaptureRun captureFrames(int width, int height, const std::vector<double>& times,
                         const std::vector<std::string>& extraArgs);

// The music time key of a frame: t in ms, rounded.
int frameKey(double seconds);
