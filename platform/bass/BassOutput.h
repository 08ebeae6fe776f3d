// The output device under the music library layer: an SDL audio device, the no-sound device
// (a thread that consumes frames in real time and discards them) or the null test device
// (frames are consumed only when consumeNull is called). The device pulls frames through the
// render function on its own thread (the caller's thread for the null device).
#pragma once

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BassOutput {
public:
    enum class Kind { Sdl, NoSound, Null };

    // Fills frames frames of device-format samples into out. consumedAtOnce: the device plays
    // them at once (null device) rather than over the next buffer period.
    using RenderFunction =
        std::function<void(unsigned char* out, size_t frames, bool consumedAtOnce)>;

    // Frames per device buffer (SDL devices and the no-sound thread's largest step).
    static constexpr int kBufferFrames = 1024;

    BassOutput() = default;
    ~BassOutput();
    BassOutput(const BassOutput&) = delete;
    BassOutput& operator=(const BassOutput&) = delete;

    // Opens the device, paused. sdlName: SDL's device name, null for SDL's default device.
    // False when SDL refuses it (see SDL_GetError).
    bool open(Kind kind, const char* sdlName, int rate, int channels, int bits,
              RenderFunction render);
    // Starts consuming frames.
    void start();
    // Stops the device and waits for its thread; safe when nothing is open.
    void close();

    bool isOpen() const { return open_; }
    bool isStarted() const { return started_; }
    Kind kind() const { return kind_; }
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    int bits() const { return bits_; }
    size_t frameBytes() const { return static_cast<size_t>(channels_ * bits_ / 8); }

    // Null device: renders frames now and keeps them for lastNullOutput. 0 when the null
    // device is not open and started.
    size_t consumeNull(size_t frames);
    const std::vector<unsigned char>& lastNullOutput() const { return nullOutput_; }

private:
    static void sdlCallback(void* user, Uint8* stream, int length);
    void runNoSound();

    Kind kind_ = Kind::Null;
    bool open_ = false;
    bool started_ = false;
    int rate_ = 0;
    int channels_ = 0;
    int bits_ = 0;
    RenderFunction render_;
    SDL_AudioDeviceID sdlDevice_ = 0;

    std::thread noSoundThread_;
    std::mutex noSoundMutex_;
    std::condition_variable noSoundWake_;
    bool noSoundStop_ = false;
    bool noSoundRunning_ = false;

    std::vector<unsigned char> nullOutput_;
};
