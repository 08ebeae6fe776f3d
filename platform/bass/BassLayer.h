// The state of the music library layer while it is loaded: the backend, the device list
// whose descriptions the layer owns, the open device with its streams, and the last error.
// One instance per loaded module (instance()), destroyed when the module is unloaded.
//
// SDL audio runs only while a call needs it: listing the devices starts and stops it within
// the call, and BASS_Init starts it for the device it opens until BASS_Free stops it. Nothing
// is left to the destructor but closing a device still open: the destructor runs while the
// module is being unloaded, with the loader's lock held, and stopping SDL audio there waits
// for SDL's device-watching thread, which may itself be waiting to load a library.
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
    // BASS_Free's work: closes the device and stops SDL audio if init started it. False when
    // no device was open.
    bool free();
    BassMixer& mixer() { return mixer_; }
    // The version BASS_GetVersion reports: the real one unless a test overrode it.
    DWORD version(DWORD real) const {
        return versionOverride_ != 0 ? versionOverride_.load() : real;
    }
    void overrideVersion(DWORD version) { versionOverride_ = version; }

private:
    // One listed device: its description and the name SDL opens it by (empty for SDL's
    // default output, listed when SDL names no device of its own).
    struct Device {
        std::string description;
        bool sdlDefault = false;
    };

    BassLayer() = default;
    void listDevices();
    void stopSdlAudio();

    BassBackend backend_ = BassBackend::Sdl;
    std::vector<BassNullDevice> nullDevices_;
    bool listed_ = false;
    std::deque<Device> devices_;
    bool sdlAudio_ = false; // init holds SDL audio for the open device
    std::atomic<DWORD> lastError_{BASS_OK};
    std::atomic<DWORD> versionOverride_{0};
    BassMixer mixer_;
};
