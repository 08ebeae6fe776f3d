#include "platform/bass/BassOutput.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The pump wakes this often and hands out the frames that became due.
constexpr std::chrono::milliseconds kPumpStep(5);
// How long closing an SDL device whose thread stopped calling back may take.
constexpr std::chrono::milliseconds kStuckCloseWait(500);

// Keeps the code of this module mapped after it is unloaded, for a thread of its own that may
// still return into it.
void KeepModuleMapped() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&KeepModuleMapped), &info) != 0 &&
        info.dli_fname != nullptr) {
        dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// The close of an SDL device on a thread of its own, waited for with a time limit.
struct StuckClose {
    std::mutex mutex;
    std::condition_variable done;
    bool closed = false;
};

} // namespace

BassOutput::~BassOutput() {
    close();
}

bool BassOutput::open(Kind kind, const char* sdlName, int rate, int channels, int bits,
                      RenderFunction render, TickFunction tick) {
    close();
    kind_ = kind;
    rate_ = rate;
    channels_ = channels;
    bits_ = bits;
    render_ = std::move(render);
    tick_ = std::move(tick);
    nullClock_ = 0;
    handed_ = 0;
    lastTaken_ = 0;
    takenFrames_ = 0;
    lost_ = false;
    stuck_ = false;
    queue_.clear();
    queueEnd_ = 0;
    queueClosing_ = false;
    scratch_.assign(static_cast<size_t>(kBufferFrames) * frameBytes(), 0);
    if (kind == Kind::Sdl) {
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
        wanted.channels = static_cast<Uint8>(channels);
        wanted.samples = kBufferFrames;
        wanted.callback = &BassOutput::sdlCallback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        sdlDevice_ = SDL_OpenAudioDevice(sdlName, 0, &wanted, &obtained, 0);
        if (sdlDevice_ == 0) {
            return false;
        }
    }
    open_ = true;
    return true;
}

void BassOutput::start() {
    if (!open_ || started_) {
        return;
    }
    started_ = true;
    startTime_ = Clock::now();
    if (kind_ != Kind::Null) {
        pumpStop_ = false;
        pump_ = std::thread(&BassOutput::runPump, this);
    }
    if (kind_ == Kind::Sdl) {
        SDL_PauseAudioDevice(sdlDevice_, 0);
    }
}

void BassOutput::close() {
    if (!open_) {
        return;
    }
    if (pump_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(pumpMutex_);
            pumpStop_ = true;
        }
        pumpWake_.notify_all();
        pump_.join();
    }
    // A callback waiting for frames returns at once, so SDL's close does not wait for it.
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queueClosing_ = true;
    }
    queueFilled_.notify_all();
    if (kind_ == Kind::Sdl) {
        closeSdlDevice();
        sdlDevice_ = 0;
    }
    open_ = false;
    started_ = false;
    render_ = nullptr;
    tick_ = nullptr;
    queue_.clear();
    nullOutput_.clear();
}

void BassOutput::closeSdlDevice() {
    const bool calling = !started_ || clock() <= lastTaken_ + kLostAfterFrames;
    if (calling) {
        SDL_CloseAudioDevice(sdlDevice_);
        return;
    }
    // SDL's thread stopped calling back: it may wait for a sound server that is gone, and
    // SDL's close waits for that thread. The close runs on a thread of its own; when it has
    // not come back in time, it is left to it (with the module's code kept mapped for it), and
    // SDL audio is not stopped, so the program still ends.
    auto closing = std::make_shared<StuckClose>();
    const SDL_AudioDeviceID device = sdlDevice_;
    std::thread([closing, device] {
        SDL_CloseAudioDevice(device);
        std::lock_guard<std::mutex> lock(closing->mutex);
        closing->closed = true;
        closing->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(closing->mutex);
    if (!closing->done.wait_for(lock, kStuckCloseWait, [&closing] { return closing->closed; })) {
        KeepModuleMapped();
        stuck_ = true;
    }
}

uint64_t BassOutput::clock() const {
    if (!started_) {
        return 0;
    }
    if (kind_ == Kind::Null) {
        return nullClock_;
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - startTime_).count();
    return static_cast<uint64_t>(elapsed) * static_cast<uint64_t>(rate_) / 1000000000ull;
}

void BassOutput::runPump() {
    pthread_setname_np(pthread_self(), kPumpThreadName);
    std::unique_lock<std::mutex> lock(pumpMutex_);
    while (!pumpStop_) {
        lock.unlock();
        pumpTo(clock(), kLeadFrames);
        lock.lock();
        pumpWake_.wait_for(lock, kPumpStep, [this] { return pumpStop_; });
    }
}

void BassOutput::pumpTo(uint64_t clock, uint64_t lead) {
    const uint64_t target = clock + lead;
    while (handed_ < target) {
        const auto step = static_cast<size_t>(std::min<uint64_t>(target - handed_, kBufferFrames));
        render_(scratch_.data(), step);
        if (kind_ != Kind::NoSound) {
            push(scratch_.data(), step);
        }
        handed_ += step;
    }
    tick_(clock);
    if (kind_ != Kind::NoSound) {
        checkLost(clock);
    }
}

void BassOutput::push(const unsigned char* frames, size_t count) {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.insert(queue_.end(), frames, frames + count * frameBytes());
        queueEnd_ = handed_ + count;
        const size_t limit = kQueueFrames * frameBytes();
        if (queue_.size() > limit) {
            queue_.erase(queue_.begin(),
                         queue_.begin() + static_cast<std::ptrdiff_t>(queue_.size() - limit));
        }
    }
    queueFilled_.notify_all();
}

void BassOutput::fill(unsigned char* out, size_t frames) {
    const size_t wanted = frames * frameBytes();
    size_t got = 0;
    {
        // At most one buffer's time for frames that are not there yet: a device that takes
        // them faster than they play waits for the pump instead of spinning.
        const auto deadline =
            Clock::now() +
            std::chrono::microseconds(static_cast<int64_t>(frames) * 1000000 / std::max(rate_, 1));
        std::unique_lock<std::mutex> lock(queueMutex_);
        // Frames due more than this request ago were missed (the device stalled): they are
        // dropped, so it plays what is due now.
        const uint64_t now = clock();
        const uint64_t queued = queue_.size() / frameBytes();
        const uint64_t front = queueEnd_ - queued;
        if (now > frames && front + frames < now) {
            const uint64_t overdue = std::min<uint64_t>(queued, now - frames - front);
            queue_.erase(queue_.begin(),
                         queue_.begin() + static_cast<std::ptrdiff_t>(overdue * frameBytes()));
        }
        for (;;) {
            const size_t take = std::min(wanted - got, queue_.size());
            std::copy(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take),
                      out + got);
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
            got += take;
            if (got == wanted || queueClosing_ || kind_ == Kind::Null) {
                break;
            }
            if (queueFilled_.wait_until(lock, deadline) == std::cv_status::timeout) {
                const size_t last = std::min(wanted - got, queue_.size());
                std::copy(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(last),
                          out + got);
                queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(last));
                got += last;
                break;
            }
        }
    }
    std::memset(out + got, bits_ == 8 ? 128 : 0, wanted - got);
    lastTaken_ = clock();
    takenFrames_ += frames;
}

void BassOutput::checkLost(uint64_t clock) {
    if (lost_) {
        return;
    }
    // A device may take its time to get going (a sound server's first requests can be
    // seconds apart), so a stall counts once it has taken frames for a while.
    bool gone = takenFrames_ >= kLostAfterFrames && clock > lastTaken_ + kLostAfterFrames;
    if (kind_ == Kind::Sdl && SDL_GetAudioDeviceStatus(sdlDevice_) == SDL_AUDIO_STOPPED) {
        gone = true;
    }
    if (gone) {
        lost_ = true;
        std::fprintf(stderr, "AudioPort.dll: the sound output was lost; the music plays on "
                             "without sound\n");
        std::fflush(stderr);
    }
}

size_t BassOutput::consumeNull(size_t frames) {
    if (kind_ != Kind::Null || !open_ || !started_) {
        return 0;
    }
    nullClock_ += frames;
    lastTaken_ = nullClock_; // the device takes frames all through them
    pumpTo(nullClock_, 0);
    nullOutput_.resize(frames * frameBytes());
    fill(nullOutput_.data(), frames);
    return frames;
}

void BassOutput::stallNull(size_t frames) {
    if (kind_ != Kind::Null || !open_ || !started_) {
        return;
    }
    nullClock_ += frames;
    pumpTo(nullClock_, 0);
}

void BassOutput::sdlCallback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<BassOutput*>(user);
    self->fill(stream, static_cast<size_t>(length) / self->frameBytes());
}
