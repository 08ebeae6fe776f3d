/*
 * Calls the render function from one of three places, by kind: SDL's audio callback, a thread
 * paced by the steady clock, or consumeNull on its caller's thread. open stores the format and the
 * function, start lets the calls begin, and close ends them before it drops the function.
 */
#include "platform/bass/BassOutput.h"

#include <algorithm>
#include <chrono>

namespace {

// The no-sound thread wakes this often and renders the frames that became due.
constexpr std::chrono::milliseconds kNoSoundStep(10);

} // namespace

BassOutput::~BassOutput() {
    close();
}

bool BassOutput::open(Kind kind, const char* sdlName, int rate, int channels, int bits,
                      RenderFunction render) {
    close();
    kind_ = kind;
    rate_ = rate;
    channels_ = channels;
    bits_ = bits;
    render_ = std::move(render);
    if (kind == Kind::Sdl) {
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
        wanted.channels = static_cast<Uint8>(channels);
        wanted.samples = kBufferFrames;
        wanted.callback = &BassOutput::sdlCallback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // Allowing no changes makes SDL convert to the hardware's format itself, so the callback
        // works in the rate, channels and width stored above.
        sdlDevice_ = SDL_OpenAudioDevice(sdlName, 0, &wanted, &obtained, 0);
        if (sdlDevice_ == 0) {
            return false;
        }
    }
    open_ = true;
    return true;
}

void BassOutput::start() {
    // A second start must stop here: assigning to a std::thread that is still joinable ends the
    // program.
    if (!open_ || started_) {
        return;
    }
    started_ = true;
    if (kind_ == Kind::Sdl) {
        SDL_PauseAudioDevice(sdlDevice_, 0);
    } else if (kind_ == Kind::NoSound) {
        noSoundStop_ = false;
        noSoundRunning_ = true;
        noSoundThread_ = std::thread(&BassOutput::runNoSound, this);
    }
}

void BassOutput::close() {
    if (!open_) {
        return;
    }
    if (kind_ == Kind::Sdl) {
        SDL_CloseAudioDevice(sdlDevice_);
        sdlDevice_ = 0;
    } else if (noSoundRunning_) {
        {
            std::lock_guard<std::mutex> lock(noSoundMutex_);
            noSoundStop_ = true;
        }
        noSoundWake_.notify_all();
        // Joined without the lock, which the thread needs to see the flag and leave.
        noSoundThread_.join();
        noSoundRunning_ = false;
    }
    open_ = false;
    started_ = false;
    // No SDL callback or no-sound thread is running any more, so the function can go.
    render_ = nullptr;
    nullOutput_.clear();
}

size_t BassOutput::consumeNull(size_t frames) {
    if (kind_ != Kind::Null || !open_ || !started_) {
        return 0;
    }
    nullOutput_.assign(frames * frameBytes(), 0);
    render_(nullOutput_.data(), frames, true);
    return frames;
}

void BassOutput::sdlCallback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<BassOutput*>(user);
    self->render_(stream, static_cast<size_t>(length) / self->frameBytes(), false);
}

void BassOutput::runNoSound() {
    using Clock = std::chrono::steady_clock;
    std::vector<unsigned char> scratch(static_cast<size_t>(kBufferFrames) * frameBytes());
    const Clock::time_point begin = Clock::now();
    uint64_t consumed = 0;
    std::unique_lock<std::mutex> lock(noSoundMutex_);
    while (!noSoundStop_) {
        noSoundWake_.wait_for(lock, kNoSoundStep, [this] { return noSoundStop_; });
        if (noSoundStop_) {
            break;
        }
        // Hand out the frames that play until the next wake-up, as a device would buffer them.
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 Clock::now() + kNoSoundStep - begin)
                                 .count();
        // Counted from begin, so rounding does not add up and a late wake-up catches up. At 44100
        // Hz a wake-up 10 ms after begin looks ahead to 20 ms: 882 frames are due.
        const uint64_t due =
            static_cast<uint64_t>(elapsed) * static_cast<uint64_t>(rate_) / 1000000000ull;
        // Released while rendering so that close can set the stop flag meanwhile.
        lock.unlock();
        while (consumed < due) {
            // scratch holds kBufferFrames frames, so a longer backlog is rendered in several
            // steps.
            const auto step =
                static_cast<size_t>(std::min<uint64_t>(due - consumed, kBufferFrames));
            render_(scratch.data(), step, false);
            consumed += step;
        }
        lock.lock();
    }
}
