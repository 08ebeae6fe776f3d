// One music file decoded with libsndfile and resampled to the device rate: the source of a
// stream. Owns a copy of the file's bytes. Used on one thread at a time (the stream's owner
// serialises calls).
#pragma once

#include <SDL2/SDL.h>
#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct MusicDecoderBytes;

class MusicDecoder {
public:
    // The file formats a stream accepts.
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 384000;

    ~MusicDecoder();
    MusicDecoder(const MusicDecoder&) = delete;
    MusicDecoder& operator=(const MusicDecoder&) = delete;

    // Opens the file in bytes for output at deviceRate. Null when libsndfile does not
    // recognise it, or its channel count or rate lies outside the limits above.
    static std::unique_ptr<MusicDecoder> open(std::vector<unsigned char> bytes, int deviceRate);

    int sourceRate() const { return sourceRate_; }
    int channels() const { return channels_; }
    // Source frames decoded so far (the full length once finished() is true).
    uint64_t decodedFrames() const { return decodedFrames_; }
    // Whether the last read() reached the end of the music.
    bool finished() const { return finished_; }

    // Writes up to frames frames at the device rate, channels() interleaved floats each, and
    // returns how many it wrote; fewer than asked means the music has ended. A read error in
    // the middle of the file ends the music there.
    size_t read(float* out, size_t frames);

    // Back to the first frame. False when the file cannot seek.
    bool rewind();

private:
    MusicDecoder() = default;
    size_t readDirect(float* out, size_t frames);
    size_t readResampled(float* out, size_t frames);

    std::unique_ptr<MusicDecoderBytes> memory_;
    SNDFILE* file_ = nullptr;
    SDL_AudioStream* resampler_ = nullptr;
    std::vector<float> chunk_;
    int sourceRate_ = 0;
    int channels_ = 0;
    uint64_t decodedFrames_ = 0;
    bool sourceDone_ = false;
    bool flushed_ = false;
    bool finished_ = false;
};
