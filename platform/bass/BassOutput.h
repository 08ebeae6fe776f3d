// The output device under the music library layer: an SDL audio device, the no-sound device
// (plays nothing) or the null test device (takes frames only when consumeNull is called).
//
// The output keeps the clock of everything that plays on it: frames of the device rate since
// start, counted from the wall clock (the null test device: from the frames the test lets
// pass). A pump hands frames out through the render function, ahead of the clock by at most
// kLeadFrames, never more, so a device that swallows frames as fast as they come (ALSA's null
// device) takes them no faster than real time. For an SDL device the pump is a thread of the
// output's own that puts the frames into a queue, outside SDL's audio-device lock; SDL's
// callback only copies from that queue. When the queue runs dry the callback waits for the
// pump, at most one device buffer and never while the pump is being stopped, and then plays
// silence for what is missing. The queue keeps the newest frames only, so a device that
// stalls and comes back plays what is due rather than what it missed.
//
// A device that has taken kLostAfterFrames and then takes nothing for as long, or that SDL
// reports gone, is lost: one line on standard error says so, and the clock goes on.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BassOutput {
public:
    enum class Kind { Sdl, NoSound, Null };

    // Fills frames frames of device-format samples into out: the next frames handed out.
    using RenderFunction = std::function<void(unsigned char* out, size_t frames)>;
    // Runs after every pump step with the clock of that step (end syncs fire there).
    using TickFunction = std::function<void(uint64_t clock)>;

    // Frames per device buffer (SDL devices and the pump's largest step).
    static constexpr int kBufferFrames = 1024;
    // How far ahead of the clock frames are handed out (SDL and no-sound devices).
    static constexpr uint64_t kLeadFrames = 4096;
    // The queue never holds more than this.
    static constexpr size_t kQueueFrames = 2 * kLeadFrames;
    // A started device that takes nothing for this much of the clock is lost (about 1 s at
    // 44.1 kHz; rate-independent so the null test device can reach it with few frames).
    static constexpr uint64_t kLostAfterFrames = 44100;
    // The pump thread's name, as the system shows it.
    static constexpr const char* kPumpThreadName = "CorvaneAudio";

    BassOutput() = default;
    ~BassOutput();
    BassOutput(const BassOutput&) = delete;
    BassOutput& operator=(const BassOutput&) = delete;

    // Opens the device, paused. sdlName: SDL's device name, null for SDL's default device.
    // False when SDL refuses it (see SDL_GetError).
    bool open(Kind kind, const char* sdlName, int rate, int channels, int bits,
              RenderFunction render, TickFunction tick);
    // Starts the clock and the pump.
    void start();
    // Stops the pump and the device and waits for their threads; safe when nothing is open.
    void close();

    bool isOpen() const { return open_; }
    bool isStarted() const { return started_; }
    Kind kind() const { return kind_; }
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    int bits() const { return bits_; }
    size_t frameBytes() const { return static_cast<size_t>(channels_ * bits_ / 8); }

    // The clock: device frames since start (0 before). Never ahead of real time.
    uint64_t clock() const;
    // Whether the device was lost since start.
    bool lost() const { return lost_; }
    // Whether the last close left an SDL device to a thread that has not come back (SDL's
    // own thread waiting for a sound server that is gone): SDL audio must then be left
    // running.
    bool stuck() const { return stuck_; }

    // Null device: lets frames frames of clock pass, during which the device takes (and
    // plays) them; they are kept for lastNullOutput. 0 when the null device is not open and
    // started.
    size_t consumeNull(size_t frames);
    // Null device: lets frames frames of clock pass while the device takes nothing.
    void stallNull(size_t frames);
    const std::vector<unsigned char>& lastNullOutput() const { return nullOutput_; }

private:
    using Clock = std::chrono::steady_clock;

    static void sdlCallback(void* user, Uint8* stream, int length);
    void fill(unsigned char* out, size_t frames);
    void runPump();
    // Renders up to the clock plus lead frames, ticks, and checks for a lost device.
    void pumpTo(uint64_t clock, uint64_t lead);
    void push(const unsigned char* frames, size_t count);
    void checkLost(uint64_t clock);
    void closeSdlDevice();

    Kind kind_ = Kind::Null;
    bool open_ = false;
    bool started_ = false;
    int rate_ = 0;
    int channels_ = 0;
    int bits_ = 0;
    RenderFunction render_;
    TickFunction tick_;
    SDL_AudioDeviceID sdlDevice_ = 0;

    Clock::time_point startTime_{};
    uint64_t nullClock_ = 0;
    uint64_t handed_ = 0;
    std::vector<unsigned char> scratch_;

    // The pump thread (SDL and no-sound devices).
    std::thread pump_;
    std::mutex pumpMutex_;
    std::condition_variable pumpWake_;
    bool pumpStop_ = false;

    // The queue between the pump and the device, in device-format bytes.
    std::mutex queueMutex_;
    std::condition_variable queueFilled_;
    std::deque<unsigned char> queue_;
    uint64_t queueEnd_ = 0; // the clock frame after the last one queued
    bool queueClosing_ = false;
    std::atomic<uint64_t> lastTaken_{0};   // the clock when the device last took frames
    std::atomic<uint64_t> takenFrames_{0}; // frames the device has taken since start
    std::atomic<bool> lost_{false};
    bool stuck_ = false;

    std::vector<unsigned char> nullOutput_;
};
