/*
 * Sums the playing streams into one float buffer, converts that to the device's sample format, and
 * answers queries about single streams. BassOutput calls render for frames ahead of its clock,
 * then tick with the clock itself, so an end sync waits for the clock rather than for the mixing.
 * The stream table and frontier_ are shared between the pump and the calling thread under mutex_.
 * play starts a stream at frontier_, the next frame to be mixed, while position and spectrum go by
 * the clock.
 */
#include "platform/bass/BassMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Silence is 128 here, not 0: -1.0 gives 1, 0.0 gives 128 and 1.0 gives 255. Louder sums clip at
// those ends instead of wrapping.
unsigned char ToUnsigned8(float sample) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<unsigned char>(std::lround(clamped * 127.0f) + 128);
}

// The scale is symmetric, so full level gives -32767 or 32767 and -32768 does not occur.
int16_t ToSigned16(float sample) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

// Outputs without SDL count as emulated, and so do SDL's dummy and disk drivers, which reach no
// sound hardware.
bool IsEmulated(BassOutput::Kind kind) {
    if (kind != BassOutput::Kind::Sdl) {
        return true;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "disk") == 0;
}

} // namespace

BassMixer::~BassMixer() {
    close();
}

DWORD BassMixer::open(BassOutput::Kind kind, const char* sdlName, DWORD rate, DWORD flags,
                      HWND window) {
    const int channels = (flags & BASS_DEVICE_MONO) != 0 ? 1 : 2;
    const int bits = (flags & BASS_DEVICE_8BITS) != 0 ? 8 : 16;
    mix_.assign(static_cast<size_t>(BassOutput::kBufferFrames) * channels, 0.0f);
    frontier_ = 0;
    // Opening does not start the pump, so flags_ and window_, set below, are in place before the
    // first tick can post a message.
    const bool opened = output_.open(
        kind, sdlName, static_cast<int>(rate), channels, bits,
        [this](unsigned char* out, size_t frames) { render(out, frames); },
        [this](uint64_t clock) { tick(clock); });
    if (!opened) {
        return BASS_ERROR_DRIVER;
    }
    flags_ = flags;
    window_ = window;
    return BASS_OK;
}

void BassMixer::close() {
    // The pump takes mutex_ in render, so it is stopped before the lock is taken.
    output_.close();
    std::lock_guard<std::mutex> lock(mutex_);
    // nextStream_ is not reset, so a handle kept from before the close finds no stream later
    // instead of naming a new one.
    streams_.clear();
    window_ = nullptr;
    flags_ = 0;
}

DWORD BassMixer::start() {
    if (!output_.isOpen()) {
        return BASS_ERROR_INIT;
    }
    output_.start();
    return BASS_OK;
}

DWORD BassMixer::info(BASS_INFO* info) const {
    if (!output_.isOpen()) {
        return BASS_ERROR_INIT;
    }
    if (info == nullptr || info->size != sizeof(BASS_INFO)) {
        return BASS_ERROR_ILLPARAM;
    }
    *info = BASS_INFO{};
    info->size = sizeof(BASS_INFO);
    info->flags = DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT |
                  DSCAPS_SECONDARY16BIT;
    if (IsEmulated(output_.kind())) {
        info->flags |= DSCAPS_EMULDRIVER;
    }
    info->minrate = kBassMinRate;
    info->maxrate = kBassMaxRate;
    info->freq = static_cast<DWORD>(output_.rate());
    info->chans = static_cast<DWORD>(output_.channels());
    info->bits = static_cast<DWORD>(output_.bits());
    // The division rounds down to whole milliseconds.
    info->latency = static_cast<DWORD>(BassOutput::kBufferFrames * 1000 / output_.rate());
    info->initflags = flags_;
    return BASS_OK;
}

HSTREAM BassMixer::addStream(std::unique_ptr<MusicDecoder> decoder, DWORD flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    const HSTREAM handle = nextStream_++;
    streams_[handle] = std::make_unique<BassStream>(std::move(decoder), flags, output_.rate());
    return handle;
}

// Callers hold mutex_ and use the pointer only while they hold it.
BassStream* BassMixer::find(DWORD handle) {
    const auto it = streams_.find(handle);
    return it == streams_.end() ? nullptr : it->second.get();
}

DWORD BassMixer::setSync(DWORD handle, DWORD type, uintptr_t procOrMessage, DWORD user,
                         HSYNC* sync) {
    std::lock_guard<std::mutex> lock(mutex_);
    BassStream* stream = find(handle);
    if (stream == nullptr) {
        return BASS_ERROR_HANDLE;
    }
    const bool message = (type & BASS_SYNC_MESSAGE) != 0;
    // With the message bit masked off, 0x20000002 leaves 2, the end sync. A zero procOrMessage is
    // refused only for a callback, where it would be called as a null function.
    if ((type & ~BASS_SYNC_MESSAGE) != BASS_SYNC_END || (!message && procOrMessage == 0)) {
        return BASS_ERROR_ILLPARAM;
    }
    *sync = nextSync_++;
    stream->addSync({*sync, message, procOrMessage, user});
    return BASS_OK;
}

DWORD BassMixer::play(DWORD handle, bool flush) {
    std::lock_guard<std::mutex> lock(mutex_);
    BassStream* stream = find(handle);
    // Holding the lock keeps render from moving frontier_ between reading it and starting the
    // stream.
    if (stream == nullptr || !stream->play(flush, frontier_)) {
        return BASS_ERROR_HANDLE;
    }
    return BASS_OK;
}

DWORD BassMixer::position(DWORD handle, QWORD* bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    BassStream* stream = find(handle);
    if (stream == nullptr) {
        return BASS_ERROR_HANDLE;
    }
    *bytes = stream->position(output_.clock());
    return BASS_OK;
}

DWORD BassMixer::bytesToSeconds(DWORD handle, QWORD bytes, float* seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    BassStream* stream = find(handle);
    if (stream == nullptr) {
        return BASS_ERROR_HANDLE;
    }
    *seconds = static_cast<float>(stream->bytesToSeconds(bytes));
    return BASS_OK;
}

DWORD BassMixer::spectrum(DWORD handle, float* magnitudes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        BassStream* stream = find(handle);
        if (stream == nullptr) {
            return BASS_ERROR_HANDLE;
        }
        // Only the copy into mono_ needs the lock; the transform runs after it is released, so it
        // does not hold up the pump. mono_ itself is unguarded, which relies on calls coming from
        // one thread.
        stream->recentMono(output_.clock(), mono_);
    }
    spectrum_.compute(mono_, magnitudes);
    return BASS_OK;
}

void BassMixer::tick(uint64_t clock) {
    std::vector<FiredSync> fired;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [handle, stream] : streams_) {
            for (const BassStream::Sync& sync : stream->settle(clock)) {
                fired.push_back({sync, handle});
            }
        }
    }
    // Syncs fire after the lock is released, because a callback may ask for a position or play
    // another stream, and mutex_ is not recursive.
    if (!fired.empty()) {
        fire(fired);
    }
}

void BassMixer::fire(const std::vector<FiredSync>& fired) const {
    for (const FiredSync& f : fired) {
        if (f.sync.message) {
            PostMessageA(window_, static_cast<UINT>(f.sync.procOrMessage),
                         static_cast<WPARAM>(f.channel), static_cast<LPARAM>(f.sync.user));
        } else {
            // setSync has already refused a null callback, so the pointer is not checked again.
            reinterpret_cast<SYNCPROC>(f.sync.procOrMessage)(f.sync.handle, f.channel, 0,
                                                             f.sync.user);
        }
    }
}

void BassMixer::render(unsigned char* out, size_t frames) {
    const int channels = output_.channels();
    const bool eightBit = output_.bits() == 8;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const size_t needed = frames * static_cast<size_t>(channels);
        // open sized the buffer for kBufferFrames, the most pumpTo asks for at once, so this grows
        // it only for a larger request.
        if (mix_.size() < needed) {
            mix_.resize(needed);
        }
        // Clearing first means a pass with no playing stream hands out silence, not the previous
        // mix.
        std::fill(mix_.begin(), mix_.begin() + static_cast<std::ptrdiff_t>(needed), 0.0f);
        for (auto& entry : streams_) {
            entry.second->render(mix_.data(), frames, channels);
        }
        frontier_ += frames;
        for (size_t i = 0; i < needed; ++i) {
            if (eightBit) {
                out[i] = ToUnsigned8(mix_[i]);
            } else {
                const int16_t value = ToSigned16(mix_[i]);
                // out is a plain byte buffer, so memcpy avoids assuming int16_t alignment; sample
                // 3 lands at bytes 6 and 7.
                std::memcpy(out + 2 * i, &value, sizeof(value));
            }
        }
    }
}
