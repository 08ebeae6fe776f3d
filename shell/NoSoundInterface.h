// The built-in stand-by sound system, used when no sound module can be loaded or the user
// chose no sound. It plays nothing, but keeps the music's time: its position is the seconds
// of GetTickCount's monotonic time since Play (0.0 before Play), up to the length of the file
// LoadMusic was given, read from the file there. Once the position reaches that length, the
// first GetPosition that sees it posts WM_CLOSE to the window given to Init, as the sound
// module does at the end of the music, so the show ends with the music it does not play. A
// file whose length cannot be read gives a clock without end.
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
    bool Init(HWND* window, bool noSoundDevice) override; // true; keeps the window
    bool Shutdown() override;                             // true
    void SetOption(uint32_t option) override;
    bool LoadMusic(const char* path) override; // true; reads the music's length
    bool Play() override;                      // true; starts the clock
    const char* GetName() override;            // "No"
    float GetPosition() override;              // seconds since Play, up to the length
    void UpdateSpectrum() override;
    float GetSpectrumValue(int index) override; // 0.0
    uint32_t GetChannel() override;             // 0

    // The music's length in seconds, negative when unknown.
    double length() const { return length_; }

private:
    HWND* window_ = nullptr;
    double length_ = -1.0;
    bool playing_ = false;
    bool endPosted_ = false;
    DWORD playStart_ = 0;
};
