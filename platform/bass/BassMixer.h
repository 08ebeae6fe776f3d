// The open device of the music library layer and the streams that play on it: mixes the
// playing streams into the device's format on the output's pump, fires end syncs there once
// the output's clock has passed a stream's last frame, and answers position and spectrum
// queries on the caller's thread from that clock. Every method returns a BASS error number
// (BASS_OK on success).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/bass/Bass.h"
#include "platform/bass/BassOutput.h"
#include "platform/bass/BassStream.h"
#include "platform/bass/MusicDecoder.h"
#include "platform/bass/FftAnalyser.h"

class BassMixer {
public:
    BassMixer() = default;
    ~BassMixer();
    BassMixer(const BassMixer&) = delete;
    BassMixer& operator=(const BassMixer&) = delete;

    // sdlName as for BassOutput::open. flags: BASS_DEVICE_ bits.
    DWORD open(BassOutput::Kind kind, const char* sdlName, DWORD rate, DWORD flags, HWND window);
    bool isOpen() const { return output_.isOpen(); }
    // Closes the device (waiting for its thread) and frees every stream.
    void close();
    DWORD start();
    DWORD info(BASS_INFO* info) const;
    int rate() const { return output_.rate(); }

    // A new stream of the decoder; 0 when none is open.
    HSTREAM addStream(std::unique_ptr<MusicDecoder> decoder, DWORD flags);
    DWORD setSync(DWORD handle, DWORD type, uintptr_t procOrMessage, DWORD user, HSYNC* sync);
    DWORD play(DWORD handle, bool flush);
    DWORD position(DWORD handle, QWORD* bytes);
    DWORD bytesToSeconds(DWORD handle, QWORD bytes, float* seconds);
    DWORD spectrum(DWORD handle, float* magnitudes);

    size_t consumeNull(size_t frames) { return output_.consumeNull(frames); }
    void stallNull(size_t frames) { output_.stallNull(frames); }
    bool outputLost() const { return output_.lost(); }
    bool outputStuck() const { return output_.stuck(); }
    const std::vector<unsigned char>& lastNullOutput() const { return output_.lastNullOutput(); }

private:
    struct FiredSync {
        BassStream::Sync sync;
        DWORD channel;
    };

    void render(unsigned char* out, size_t frames);
    void tick(uint64_t clock);
    void fire(const std::vector<FiredSync>& fired) const;
    BassStream* find(DWORD handle);

    BassOutput output_;
    DWORD flags_ = 0;
    HWND window_ = nullptr;
    std::mutex mutex_;
    std::map<HSTREAM, std::unique_ptr<BassStream>> streams_;
    HSTREAM nextStream_ = 1;
    HSYNC nextSync_ = 1;
    uint64_t frontier_ = 0; // output frames mixed so far
    std::vector<float> mix_;
    FftAnalyser spectrum_;
    float mono_[kSpectrumFftSize] = {};
};
