// Encodes the music as Ogg Vorbis in memory with libvorbisenc and libogg. The stream's serial
// number is a fixed one, so the same samples always give the same file.
#pragma once

#include "tools/assetgen/SynthVoices.h"

#include <cstdint>
#include <vector>

// The serial number of the stream's pages.
constexpr uint32_t kOggSerial = 0x564c5231;

// Vorbis in variable bit-rate mode at the given quality (0..1), 44100 Hz stereo. Empty on any
// encoder failure.
std::vector<uint8_t> encodeOggVorbis(const StereoBuffer& music, double quality);
