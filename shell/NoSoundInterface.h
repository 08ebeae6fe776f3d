// The built-in stand-by sound system, used when no sound module can be loaded or the user
// chose no sound. It plays nothing and never ends the show by itself (Escape does). Its
// music position is a clock: the seconds of GetTickCount's monotonic time since Play, 0.0
// before Play, so the show still moves on without music.
#pragma once

#include "common/SoundInterface.h"

class NoSoundInterface : public SoundInterface {
public:
    NoSoundInterface() = default;
    ~NoSoundInterface() override = default;
    NoSoundInterface(const NoSoundInterface&) = delete;
    NoSoundInterface& operator=(const NoSoundInterface&) = delete;

    void SetDevice(int index) override;
    bool IsFrequencySupported(uint32_t hz) override;    // true
    bool GetDeviceCaps(uint32_t capability) override;   // false
    uint32_t GetDeviceCount() override;                 // 0
    bool IsDeviceAvailable(uint32_t index) override;    // true
    const char* GetDeviceName(uint32_t index) override; // "Sound Device Unavailable"
    bool EnumerateDevices() override;                   // false
    void SetFrequency(uint32_t hz) override;
    void ShowError() override;
    bool Init(HWND* window, bool noSoundDevice) override; // true
    bool Shutdown() override;                             // true
    void SetOption(uint32_t option) override;
    bool LoadMusic(const char* path) override; // true
    bool Play() override;                      // true; starts the clock
    const char* GetName() override;            // "No"
    float GetPosition() override;              // seconds since Play
    void UpdateSpectrum() override;
    float GetSpectrumValue(int index) override; // 0.0
    uint32_t GetChannel() override;             // 0

private:
    bool playing_ = false;
    DWORD playStart_ = 0;
};
