// The show's music: an original piece in A minor, synthesised from the instruments of
// SynthVoices.h. Its sections follow the scene table of the show (changes at 14.3, 42.4, 71,
// 85.4, 106.7, 113.7, 143, 177.7, 199, 213.5 and 227.5 s). Scene 3 (42.4 to 71 s) runs on a
// 1.76 s bar (136.4 beats per minute) counted from 42.4 s, and from 57 to 71 s its kick drum
// carries a strong sub-bass hit on the drop at 57 s and on every beat of that grid, which the
// show reads from the spectrum.
#pragma once

#include "tools/assetgen/SynthVoices.h"

#include <vector>

class MusicScore {
public:
    // Length of the piece in seconds.
    static constexpr double kLength = 241.0;
    // The loud-beat stretch and its beat.
    static constexpr double kLoudStart = 57.0;
    static constexpr double kLoudEnd = 71.0;
    static constexpr double kSceneThreeBpm = 240.0 / 1.76;
    static constexpr double kSceneThreeGrid = 42.4;

    // The times of the loud hits: the drop at kLoudStart, then every beat of the scene-3 grid
    // at least a tenth of a second later, up to kLoudEnd.
    static std::vector<double> loudHits();

    // Renders the whole piece, limited to -1..1.
    static StereoBuffer render();
};
