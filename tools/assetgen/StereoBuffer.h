// The music being synthesised: two channels of float samples at kMusicRate, nominally
// -1..1, to which the instruments add their notes.
#pragma once

#include <cstddef>
#include <vector>

constexpr int kMusicRate = 44100;

class StereoBuffer {
public:
    // Silence of the given length.
    explicit StereoBuffer(double seconds);

    size_t frames() const { return left_.size(); }
    // Adds a sample pair at a frame index; indices outside the buffer are ignored.
    void add(size_t frame, float left, float right) {
        if (frame < left_.size()) {
            left_[frame] += left;
            right_[frame] += right;
        }
    }
    float left(size_t frame) const { return left_[frame]; }
    float right(size_t frame) const { return right_[frame]; }
    void set(size_t frame, float left, float right) {
        left_[frame] = left;
        right_[frame] = right;
    }

private:
    std::vector<float> left_;
    std::vector<float> right_;
};
