// The instruments of the show's music, each adding one note into a stereo buffer. All of
// them are plain functions of their arguments (noise comes from a seeded generator), so the
// same score always renders to the same samples.
#pragma once

#include "tools/assetgen/StereoBuffer.h"

#include <cstdint>
#include <vector>

// Kick drum: a sine that falls from about 160 Hz to endHz, decaying with the time constant
// decay (seconds); centred, so left and right carry the same signal.
void addKick(StereoBuffer& out, double time, float amplitude, float endHz, float decay);
// Snare: a short tone at 190 Hz and a band of noise.
void addSnare(StereoBuffer& out, double time, float amplitude, uint32_t seed);
// Hi-hat: high noise; open hats ring longer. pan -1 (left) .. 1 (right).
void addHat(StereoBuffer& out, double time, float amplitude, bool open, float pan, uint32_t seed);
// Crash cymbal: bright noise decaying over about 1.5 s.
void addCrash(StereoBuffer& out, double time, float amplitude, uint32_t seed);
// Noise swell rising in brightness over the duration, for build-ups.
void addRiser(StereoBuffer& out, double time, double duration, float amplitude, uint32_t seed);
// Bass: a filtered saw with a short pluck envelope.
void addBass(StereoBuffer& out, double time, double duration, float hz, float amplitude);
// Pad chord: three detuned saws per note, low-pass filtered, slow attack and release,
// spread across the stereo field. brightness 0..1 opens the filter.
void addPad(StereoBuffer& out, double time, double duration, const std::vector<float>& hz,
            float amplitude, float brightness);
// Pluck: a soft square with a fast decay, for arpeggios.
void addPluck(StereoBuffer& out, double time, float hz, float amplitude, float pan);
// Lead: a sine with a little vibrato and an octave partial, smooth attack.
void addLead(StereoBuffer& out, double time, double duration, float hz, float amplitude);
// Bell: two-operator FM, long decay.
void addBell(StereoBuffer& out, double time, float hz, float amplitude, float pan);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(int midiNote);
