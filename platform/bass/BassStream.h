// One music stream of the layer: its decoder, its play state, the device frames it has handed
// out (its position) and the mono mix of its recent frames (its spectrum). The owner guards
// every call with one lock; render runs on the device's thread, the rest on the caller's.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bass/Bass.h"
#include "platform/bass/MusicDecoder.h"
#include "platform/bass/FftAnalyser.h"

class BassStream {
public:
    using Clock = std::chrono::steady_clock;

    struct Sync {
        HSYNC handle;
        bool message; // post procOrMessage as a window message, else call it as a SYNCPROC
        uintptr_t procOrMessage;
        DWORD user;
    };

    BassStream(std::unique_ptr<MusicDecoder> decoder, DWORD flags, int deviceRate);
    BassStream(const BassStream&) = delete;
    BassStream& operator=(const BassStream&) = delete;

    void addSync(const Sync& sync) { syncs_.push_back(sync); }

    // Starts playing from the next device buffer; flush rewinds first. False when the stream
    // was freed at its end (auto-free) or cannot rewind.
    bool play(bool flush);
    bool isPlaying() const { return playing_ && !ended_; }

    // Device thread: a new device buffer of frames frames begins now. Adds the stream's frames
    // into mix (deviceChannels interleaved floats a frame) and returns how many it produced.
    size_t render(float* mix, size_t frames, int deviceChannels, Clock::time_point now);
    // Device thread: the device has played everything handed out so far (consumedAtOnce
    // devices call it after render, the others at the start of the next buffer). Returns
    // the syncs that fire now: those of a stream whose last frame has been played.
    std::vector<Sync> settle();

    // Bytes of the 16-bit stream format played by now (monotonic).
    QWORD position(Clock::time_point now);
    // bytes / (rate x channels x 2) seconds.
    double bytesToSeconds(QWORD bytes) const;
    // The kSpectrumFftSize mono frames that end at the played position (silence before the
    // start, and once the stream has played to its end).
    void recentMono(Clock::time_point now, float* samples);

private:
    static constexpr size_t kRingFrames = 16384;

    uint64_t playedDeviceFrames(Clock::time_point now);

    std::unique_ptr<MusicDecoder> decoder_;
    DWORD flags_;
    int deviceRate_;
    int sourceRate_;
    int channels_;
    std::vector<Sync> syncs_;
    std::vector<float> scratch_;
    std::vector<float> ring_;

    bool playing_ = false;
    bool ended_ = false;     // the decoder has given its last frame
    bool endPlayed_ = false; // and the device has played it
    bool freed_ = false;     // auto-free released the decoder
    uint64_t totalSourceFrames_ = 0;
    uint64_t handedBefore_ = 0; // device frames handed out before the current buffer
    uint64_t handedAfter_ = 0;  // and including it
    Clock::time_point bufferStart_{};
    uint64_t lastPlayed_ = 0;
};
