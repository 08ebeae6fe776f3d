/*
 * Decodes a music file held in memory through libsndfile's virtual I/O callbacks and delivers
 * float frames at the device rate. open builds the decoder, read takes the direct or the
 * resampling path, and rewind resets both. A short read sets finished_, after which read returns 0
 * until rewind succeeds. decodedFrames_ counts frames at the source rate on both paths, not the
 * frames handed out.
 */
#include "platform/bass/MusicDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

// The file's bytes and libsndfile's read position in them.
struct MusicDecoderBytes {
    std::vector<unsigned char> bytes;
    sf_count_t position = 0;
};

namespace {

constexpr sf_count_t kChunkFrames = 1024;

MusicDecoderBytes* Bytes(void* user) {
    return static_cast<MusicDecoderBytes*>(user);
}

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(Bytes(user)->bytes.size());
}

// The result is the new position, or -1 with the position unchanged. In a file of 100 bytes,
// offset -10 from SEEK_END gives 90.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    MusicDecoderBytes* memory = Bytes(user);
    const auto size = static_cast<sf_count_t>(memory->bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = memory->position;
    } else if (whence == SEEK_END) {
        base = size;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    // Like a file: anywhere from the start on, past the end too (reads there give nothing).
    if ((offset < 0 && base + offset < 0) ||
        (offset > 0 && offset > std::numeric_limits<sf_count_t>::max() - base)) {
        return -1;
    }
    memory->position = base + offset;
    return memory->position;
}

sf_count_t Read(void* data, sf_count_t count, void* user) {
    MusicDecoderBytes* memory = Bytes(user);
    const auto size = static_cast<sf_count_t>(memory->bytes.size());
    // Seek can leave the position past the end, which would make the remaining size below
    // negative.
    if (count <= 0 || memory->position >= size) {
        return 0;
    }
    const sf_count_t n = std::min(count, size - memory->position);
    std::memcpy(data, memory->bytes.data() + memory->position, static_cast<size_t>(n));
    memory->position += n;
    return n;
}

// The file is opened with SFM_READ, so this only fills its slot in the callback table.
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return Bytes(user)->position;
}

} // namespace

// Closing the file here, before the members are destroyed, keeps memory_ alive for any callback
// that sf_close makes.
MusicDecoder::~MusicDecoder() {
    if (resampler_ != nullptr) {
        SDL_FreeAudioStream(resampler_);
    }
    if (file_ != nullptr) {
        sf_close(file_);
    }
}

std::unique_ptr<MusicDecoder> MusicDecoder::open(std::vector<unsigned char> bytes, int deviceRate) {
    // The constructor is private, so make_unique cannot be used. From here on each early return
    // lets the destructor release whatever has been opened.
    std::unique_ptr<MusicDecoder> decoder(new MusicDecoder());
    decoder->memory_ = std::make_unique<MusicDecoderBytes>();
    decoder->memory_->bytes = std::move(bytes);

    static SF_VIRTUAL_IO io = {Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    decoder->file_ = sf_open_virtual(&io, SFM_READ, &info, decoder->memory_.get());
    if (decoder->file_ == nullptr) {
        return nullptr;
    }
    // The channel limit also keeps the Uint8 casts below from losing bits.
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate ||
        info.samplerate > kMaxRate || deviceRate < kMinRate || deviceRate > kMaxRate) {
        return nullptr;
    }
    decoder->sourceRate_ = info.samplerate;
    decoder->channels_ = info.channels;
    decoder->chunk_.resize(static_cast<size_t>(kChunkFrames) * info.channels);
    // With equal rates resampler_ stays null, which is how read chooses readDirect.
    if (info.samplerate != deviceRate) {
        decoder->resampler_ =
            SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(info.channels), info.samplerate,
                               AUDIO_F32SYS, static_cast<Uint8>(info.channels), deviceRate);
        if (decoder->resampler_ == nullptr) {
            return nullptr;
        }
    }
    return decoder;
}

size_t MusicDecoder::read(float* out, size_t frames) {
    if (finished_ || frames == 0) {
        return 0;
    }
    const size_t got = resampler_ != nullptr ? readResampled(out, frames) : readDirect(out, frames);
    // A length that is an exact multiple of the request is noticed one call late: without
    // resampling, 2048 frames read 1024 at a time finish on the third call, which returns 0.
    if (got < frames) {
        finished_ = true;
    }
    return got;
}

size_t MusicDecoder::readDirect(float* out, size_t frames) {
    size_t total = 0;
    while (total < frames) {
        const sf_count_t want = static_cast<sf_count_t>(frames - total);
        const sf_count_t got = sf_readf_float(file_, out + total * channels_, want);
        if (got <= 0) {
            break;
        }
        total += static_cast<size_t>(got);
        decodedFrames_ += static_cast<uint64_t>(got);
    }
    return total;
}

// Drains the resampler first and decodes another chunk only when it has nothing to give. Output
// left over from a chunk stays in the resampler for the next call.
size_t MusicDecoder::readResampled(float* out, size_t frames) {
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels_);
    size_t total = 0;
    while (total < frames) {
        const int got = SDL_AudioStreamGet(resampler_, out + total * channels_,
                                           static_cast<int>((frames - total) * frameBytes));
        if (got < 0) {
            break;
        }
        total += static_cast<size_t>(got) / frameBytes;
        if (total >= frames) {
            break;
        }
        if (got > 0) {
            continue;
        }
        // The source is used up and the resampler is empty. The first time, a flush releases the
        // tail it was holding back and the loop collects it; the second time, nothing is left.
        if (sourceDone_) {
            if (flushed_) {
                break;
            }
            flushed_ = true;
            if (SDL_AudioStreamFlush(resampler_) != 0) {
                break;
            }
            continue;
        }
        const sf_count_t read = sf_readf_float(file_, chunk_.data(), kChunkFrames);
        if (read > 0) {
            decodedFrames_ += static_cast<uint64_t>(read);
            if (SDL_AudioStreamPut(resampler_, chunk_.data(),
                                   static_cast<int>(static_cast<size_t>(read) * frameBytes)) != 0) {
                break;
            }
        }
        // Tested after the put, so the frames of a short last chunk are still played. An error (a
        // negative count) ends the source in the same way.
        if (read < kChunkFrames) {
            sourceDone_ = true;
        }
    }
    return total;
}

bool MusicDecoder::rewind() {
    // sf_seek returns the new frame offset, so 0 means success. On failure the counters and flags
    // keep their values.
    if (sf_seek(file_, 0, SEEK_SET) != 0) {
        return false;
    }
    // Samples still queued from the old position would otherwise be heard before the first frame.
    if (resampler_ != nullptr) {
        SDL_AudioStreamClear(resampler_);
    }
    decodedFrames_ = 0;
    sourceDone_ = false;
    flushed_ = false;
    finished_ = false;
    return true;
}
