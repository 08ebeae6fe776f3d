// Encodes the music as Ogg Vorbis in memory through libsndfile. libsndfile gives every new
// stream a random serial number; the writer replaces it with a fixed one (and mends each
// page's checksum), so the same samples always give the same file.
#pragma once

#include "tools/assetgen/SynthVoices.h"

#include <cstdint>
#include <vector>

// Vorbis at the given quality (0..1), 44100 Hz stereo. Empty on any encoder failure.
std::vector<uint8_t> encodeOggVorbis(const StereoBuffer& music, double quality);

// Sets the serial number of every page of an Ogg stream and recomputes the page checksums.
// False, leaving the bytes as they were, when they are not a well-formed sequence of pages.
bool setOggSerial(std::vector<uint8_t>& ogg, uint32_t serial);
