/*
 * Starts both channels silent and equally long, dropping any part frame.
 */
#include "tools/assetgen/StereoBuffer.h"

StereoBuffer::StereoBuffer(double seconds)
    : left_(static_cast<size_t>(seconds * kMusicRate), 0.0f),
      right_(static_cast<size_t>(seconds * kMusicRate), 0.0f) {}
