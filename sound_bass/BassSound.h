// The sound system of "AudioPort.dll": lists the output devices, opens the chosen one with
// the chosen rate, channel count and sample width, streams the music, reports its position
// (the show's clock) and its spectrum, and arms the end of the music to close the main
// window. Failures store a code whose text GetMessage gives; codes other than the module's
// own fall back to the library's current last error.
#pragma once

#include <cstdint>
#include <vector>

#include "common/EngineError.h"
#include "common/SoundInterface.h"
#include "platform/bass/Bass.h"
#include "sound_bass/SoundDevice.h"

class BassSound : public EngineError, public SoundInterface {
public:
    static constexpr uint32_t kNoUsableDevice = 0xF0000002;
    static constexpr uint32_t kWrongVersion = 0xF0000003;
    static constexpr uint32_t kDeviceUnavailable = 0xF0000004;
    static constexpr int kSpectrumSize = 512;

    BassSound();
    // Shuts the library down again and frees the device list.
    ~BassSound() override;
    BassSound(const BassSound&) = delete;
    BassSound& operator=(const BassSound&) = delete;

    const char* GetMessage() const override;

    void SetDevice(int index) override;
    // False when no device is selected (or the index is outside the list).
    bool IsFrequencySupported(uint32_t hz) override;
    // False when no device is selected (or the index is outside the list).
    bool GetDeviceCaps(uint32_t capability) override;
    uint32_t GetDeviceCount() override;
    // False for an index outside the list.
    bool IsDeviceAvailable(uint32_t index) override;
    // "" for an index outside the list.
    const char* GetDeviceName(uint32_t index) override;
    // Appends every device the library describes, probing each; false (kNoUsableDevice)
    // when the list is empty or none could be opened.
    bool EnumerateDevices() override;
    void SetFrequency(uint32_t hz) override;
    void ShowError() override;
    // kWrongVersion, kDeviceUnavailable (also for a selection outside the list) or the
    // library's own failure (nothing stored).
    bool Init(HWND* window, bool noSoundDevice) override;
    bool Shutdown() override;
    void SetOption(uint32_t option) override;
    // Stores the library's error number on failure.
    bool LoadMusic(const char* path) override;
    bool Play() override;
    const char* GetName() override;
    float GetPosition() override;
    void UpdateSpectrum() override;
    // 0 for an index outside 0..511.
    float GetSpectrumValue(int index) override;
    uint32_t GetChannel() override;

private:
    // The selected device's entry, null when the selection is outside the list.
    const SoundDevice* selected() const;

    std::vector<SoundDevice> devices_;
    uint32_t frequency_ = 0;
    uint32_t initFlags_ = 0;
    int selectedDevice_ = -1;
    HSTREAM stream_ = 0;
    float spectrum_[kSpectrumSize] = {};
};
