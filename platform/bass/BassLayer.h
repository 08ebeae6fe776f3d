// The state of the music library layer while it is loaded: the backend, the device list
// whose descriptions the layer owns, the open device with its streams, and the last error.
// One instance per loaded module (instance()), destroyed when the module is unloaded.
#pragma once

#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include "platform/bass/Bass.h"
#include "platform/bass/BassMixer.h"
#include "platform/bass/BassTesting.h"

class BassLayer {
public:
    static BassLayer& instance();

    ~BassLayer();
    BassLayer(const BassLayer&) = delete;
    BassLayer& operator=(const BassLayer&) = delete;

    // Returns value after recording error as the last error.
    template <typename T> T fail(DWORD error, T value) {
        lastError_ = error;
        return value;
    }
    void succeed() { lastError_ = BASS_OK; }
    DWORD lastError() const { return lastError_; }

    void selectBackend(BassBackend backend, const std::vector<BassNullDevice>& devices);
    // Device i's description, null past the end.
    const char* description(int device);
    // BASS_Init's work; returns the error number.
    DWORD init(int device, DWORD freq, DWORD flags, HWND window);
    BassMixer& mixer() { return mixer_; }
    // The version BASS_GetVersion reports: the real one unless a test overrode it.
    DWORD version(DWORD real) const {
        return versionOverride_ != 0 ? versionOverride_.load() : real;
    }
    void overrideVersion(DWORD version) { versionOverride_ = version; }

private:
    BassLayer() = default;
    void listDevices();
    bool ensureSdlAudio();

    BassBackend backend_ = BassBackend::Sdl;
    std::vector<BassNullDevice> nullDevices_;
    bool listed_ = false;
    std::deque<std::string> descriptions_;
    bool sdlAudio_ = false;
    std::atomic<DWORD> lastError_{BASS_OK};
    std::atomic<DWORD> versionOverride_{0};
    BassMixer mixer_;
};
