/*
 * Mixes decoded frames into the output and converts the output's clock back into a place in the
 * music. render counts what it hands out in handed_; the clock minus origin_, capped at that
 * count, is what has been played. The end therefore comes in two steps: the decoder runs dry in
 * render, then settle sees the clock catch up and returns the syncs.
 */
#include "platform/bass/BassStream.h"

#include <algorithm>

BassStream::BassStream(std::unique_ptr<MusicDecoder> decoder, DWORD flags, int deviceRate)
    : decoder_(std::move(decoder)), flags_(flags), deviceRate_(deviceRate),
      sourceRate_(decoder_->sourceRate()), channels_(decoder_->channels()),
      ring_(kRingFrames, 0.0f) {}

bool BassStream::play(bool flush, uint64_t frontier) {
    if (freed_) {
        return false;
    }
    if (flush || ended_) {
        // Rewinding comes before the resets, so a failure leaves the counters and flags as they
        // were.
        if (!decoder_->rewind()) {
            return false;
        }
        ended_ = false;
        endPlayed_ = false;
        totalSourceFrames_ = 0;
        handed_ = 0;
        lastPlayed_ = 0;
        std::fill(ring_.begin(), ring_.end(), 0.0f);
        origin_ = frontier;
    } else if (!playing_) {
        origin_ = frontier;
    }
    playing_ = true;
    return true;
}

size_t BassStream::render(float* mix, size_t frames, int deviceChannels) {
    if (!playing_ || ended_) {
        return 0;
    }
    scratch_.resize(frames * static_cast<size_t>(channels_));
    const size_t got = decoder_->read(scratch_.data(), frames);
    const float share = 1.0f / static_cast<float>(channels_);
    for (size_t f = 0; f < got; ++f) {
        const float* in = &scratch_[f * static_cast<size_t>(channels_)];
        float mono = 0.0f;
        for (int c = 0; c < channels_; ++c) {
            mono += in[c];
        }
        mono *= share;
        ring_[(handed_ + f) % kRingFrames] = mono;
        float* out = &mix[f * static_cast<size_t>(deviceChannels)];
        if (deviceChannels == 1) {
            out[0] += mono;
        } else {
            out[0] += in[0];
            // A mono source feeds both sides; channels past the second reach only the mono mix.
            out[1] += channels_ >= 2 ? in[1] : in[0];
        }
    }
    handed_ += got;
    if (decoder_->finished()) {
        ended_ = true;
        totalSourceFrames_ = decoder_->decodedFrames();
    }
    return got;
}

std::vector<BassStream::Sync> BassStream::settle(uint64_t clock) {
    // With origin_ 4096 and 1000 frames handed out, the syncs are due once the clock reaches 5096;
    // endPlayed_ then holds them back until a rewind.
    if (!ended_ || endPlayed_ || playedDeviceFrames(clock) < handed_) {
        return {};
    }
    endPlayed_ = true;
    lastPlayed_ = handed_;
    if ((flags_ & BASS_STREAM_AUTOFREE) != 0) {
        freed_ = true;
        decoder_.reset();
    }
    return syncs_;
}

uint64_t BassStream::playedDeviceFrames(uint64_t clock) {
    if (playing_ && clock > origin_) {
        lastPlayed_ = std::max(lastPlayed_, std::min(clock - origin_, handed_));
    }
    return lastPlayed_;
}

QWORD BassStream::position(uint64_t clock) {
    const uint64_t frameBytes = 2ull * static_cast<uint64_t>(channels_);
    if (endPlayed_) {
        // The exact total, since the rate conversion below rounds down and could stop short of the
        // end.
        return totalSourceFrames_ * frameBytes;
    }
    const uint64_t device = playedDeviceFrames(clock);
    // For example, 48000 frames on a 48000 Hz device are 44100 frames of a 44100 Hz source.
    uint64_t source =
        device * static_cast<uint64_t>(sourceRate_) / static_cast<uint64_t>(deviceRate_);
    const uint64_t known = ended_ ? totalSourceFrames_ : decoder_->decodedFrames();
    source = std::min(source, known);
    return source * frameBytes;
}

double BassStream::bytesToSeconds(QWORD bytes) const {
    return static_cast<double>(bytes) /
           (static_cast<double>(sourceRate_) * 2.0 * static_cast<double>(channels_));
}

void BassStream::recentMono(uint64_t clock, float* samples) {
    std::fill(samples, samples + kSpectrumFftSize, 0.0f);
    if (endPlayed_) {
        return;
    }
    const uint64_t end = playedDeviceFrames(clock);
    const uint64_t oldestKept = handed_ > kRingFrames ? handed_ - kRingFrames : 0;
    for (int n = 0; n < kSpectrumFftSize; ++n) {
        const uint64_t back = static_cast<uint64_t>(kSpectrumFftSize - n);
        // With end at 100, samples 0 to 923 stay silent and 924 to 1023 take frames 0 to 99;
        // testing end >= back first keeps the unsigned subtraction from wrapping.
        if (end >= back && end - back >= oldestKept) {
            samples[n] = ring_[(end - back) % kRingFrames];
        }
    }
}
