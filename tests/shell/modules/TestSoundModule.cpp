// A stand-in "AudioPort.dll" for the sound host's tests. TEST_MODULE_BEHAVIOUR picks what it
// does: 0 exports no factory, 1 a factory that returns null, 2 a sound system whose Init and
// Shutdown fail and whose ShowError shows "test sound error"; 3 lists one usable device, then
// fails its Init (its Shutdown succeeds); 4 lists one usable device and starts, then fails
// LoadMusic.

#include "common/SoundInterface.h"

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

TEST_MODULE_EXPORT float LibraryVersion() {
    return 0.4f;
}

#if TEST_MODULE_BEHAVIOUR == 1
TEST_MODULE_EXPORT SoundInterface* CreateSoundInterface(int) {
    return nullptr;
}
#elif TEST_MODULE_BEHAVIOUR >= 2
namespace {

constexpr bool kListsDevice = TEST_MODULE_BEHAVIOUR >= 3;
constexpr bool kStarts = TEST_MODULE_BEHAVIOUR >= 4;

class FailingSound : public SoundInterface {
public:
    void SetDevice(int) override {}
    bool IsFrequencySupported(uint32_t) override { return false; }
    bool GetDeviceCaps(uint32_t) override { return false; }
    uint32_t GetDeviceCount() override { return kListsDevice ? 1 : 0; }
    bool IsDeviceAvailable(uint32_t index) override { return kListsDevice && index == 0; }
    const char* GetDeviceName(uint32_t) override { return kListsDevice ? "Test device" : ""; }
    bool EnumerateDevices() override { return kListsDevice; }
    void SetFrequency(uint32_t) override {}
    void ShowError() override { MessageBoxA(nullptr, "test sound error", "ERROR", 0x10); }
    bool Init(HWND*, bool) override { return kStarts; }
    bool Shutdown() override { return kListsDevice; }
    void SetOption(uint32_t) override {}
    bool LoadMusic(const char*) override { return false; }
    bool Play() override { return false; }
    const char* GetName() override { return "Test"; }
    float GetPosition() override { return 0.0f; }
    void UpdateSpectrum() override {}
    float GetSpectrumValue(int) override { return 0.0f; }
    uint32_t GetChannel() override { return 0; }
};

} // namespace

TEST_MODULE_EXPORT SoundInterface* CreateSoundInterface(int variant) {
    return variant == 0 ? new FailingSound() : nullptr;
}
#endif
