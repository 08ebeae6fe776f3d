// The sound module contract. The program and every sound module share this table of virtual
// operations exactly, in this declaration order. A module exports, with C linkage:
//   SoundInterface* CreateSoundInterface(int variant)  (variant 0 only, else null)
//   float LibraryVersion()                             (0.4)
//   int SoundInterfaceNumber()                         (1)
#pragma once

#include <cstdint>

#include "common/SystemServices.h"

// SetOption values.
constexpr uint32_t kSoundOptionStereo = 261;
constexpr uint32_t kSoundOptionMono = 262;
constexpr uint32_t kSoundOption16Bit = 263;
constexpr uint32_t kSoundOption8Bit = 264;

// GetDeviceCaps capabilities.
constexpr uint32_t kSoundCapsSecondaryMono = 256;
constexpr uint32_t kSoundCapsSecondaryStereo = 257;
constexpr uint32_t kSoundCapsSecondary16Bit = 258;
constexpr uint32_t kSoundCapsSecondary8Bit = 259;
constexpr uint32_t kSoundCapsCertified = 260;

class SoundInterface {
public:
    virtual ~SoundInterface() = default;
    // Selects a device of the enumerated list.
    virtual void SetDevice(int index) = 0;
    // Whether the rate lies inside the selected device's range.
    virtual bool IsFrequencySupported(uint32_t hz) = 0;
    // A capability (256..260) of the selected device.
    virtual bool GetDeviceCaps(uint32_t capability) = 0;
    virtual uint32_t GetDeviceCount() = 0;
    // Whether the device could be opened during enumeration.
    virtual bool IsDeviceAvailable(uint32_t index) = 0;
    // Device description; owned by the module, valid while it is loaded.
    virtual const char* GetDeviceName(uint32_t index) = 0;
    // Builds the device list; false when no device can be used.
    virtual bool EnumerateDevices() = 0;
    // Output sample rate for Init.
    virtual void SetFrequency(uint32_t hz) = 0;
    virtual void ShowError() = 0;
    // Opens the output for the selected device and options; the window receives WM_CLOSE
    // when the music ends.
    virtual bool Init(HWND* window, bool noSoundDevice) = 0;
    virtual bool Shutdown() = 0;
    // kSoundOption... values.
    virtual void SetOption(uint32_t option) = 0;
    // Opens the music file and arms the end-of-music close request.
    virtual bool LoadMusic(const char* path) = 0;
    virtual bool Play() = 0;
    virtual const char* GetName() = 0;
    // Music position in seconds, read afresh at every call.
    virtual float GetPosition() = 0;
    // Refreshes the 512-value spectrum of what is playing now.
    virtual void UpdateSpectrum() = 0;
    // One value (0..511) of the last spectrum.
    virtual float GetSpectrumValue(int index) = 0;
    // The music stream handle.
    virtual uint32_t GetChannel() = 0;
};

extern "C" {
using CreateSoundInterfaceFunction = SoundInterface* (*)(int variant);
}
