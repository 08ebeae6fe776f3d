// One music stream of the layer: its decoder, its play state, the device frames it has handed
// out, its position on the output's clock and the mono mix of its recent frames (its
// spectrum). Its frames are handed out from the output frame at which it started to play
// (its origin); its position is the clock since then, never past what it has handed out, so
// it never runs ahead of real time. The owner guards every call with one lock; render and
// settle run on the output's pump, the rest on the caller's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bass/Bass.h"
#include "platform/bass/MusicDecoder.h"
#include "platform/bass/FftAnalyser.h"

class BassStream {
public:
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

    // Starts playing at output frame frontier (the next frame handed out); flush rewinds
    // first. False when the stream was freed at its end (auto-free) or cannot rewind.
    bool play(bool flush, uint64_t frontier);
    bool isPlaying() const { return playing_ && !ended_; }

    // Pump: the next frames frames handed out. Adds the stream's frames into mix
    // (deviceChannels interleaved floats a frame) and returns how many it produced.
    size_t render(float* mix, size_t frames, int deviceChannels);
    // Pump: the output's clock has reached clock. Returns the syncs that fire now: those of a
    // stream whose last frame has been played by then.
    std::vector<Sync> settle(uint64_t clock);

    // Bytes of the 16-bit stream format played by the clock (monotonic).
    QWORD position(uint64_t clock);
    // bytes / (rate x channels x 2) seconds.
    double bytesToSeconds(QWORD bytes) const;
    // The kSpectrumFftSize mono frames that end at the played position (silence before the
    // start, and once the stream has played to its end).
    void recentMono(uint64_t clock, float* samples);

private:
    static constexpr size_t kRingFrames = 16384;

    uint64_t playedDeviceFrames(uint64_t clock);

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
    uint64_t origin_ = 0; // the output frame its first frame was handed at
    uint64_t handed_ = 0; // device frames handed out since then
    uint64_t lastPlayed_ = 0;
};
