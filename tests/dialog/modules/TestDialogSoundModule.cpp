// A stand-in "AudioPort.dll" whose device list the test sets (TestSetSoundDevices) and which
// records the choices the setup dialog hands to it (TestGetSoundCalls).
#include <string>
#include <vector>

#include "TestDialogModules.h"
#include "common/SoundInterface.h"

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// names and available run in parallel, one entry per device. The defaults give one available
// device, so a dialog opened before TestSetSoundDevices still finds something to list.
struct ModuleState {
    bool enumerateResult = true;
    std::vector<std::string> names{"Test Device"};
    std::vector<bool> available{true};
    TestSoundCalls calls{-2, {0, 0, 0, 0}, 0, 0, 0, 0};
};

// The state is built on first use and shared by every interface and the exported functions. It
// outlives the interfaces, so a test can read the calls after the dialog has deleted its own.
ModuleState& State() {
    static ModuleState state;
    return state;
}

class RecordingSound : public SoundInterface {
public:
    RecordingSound() { ++State().calls.liveInterfaces; }
    ~RecordingSound() override { --State().calls.liveInterfaces; }
    void SetDevice(int index) override { State().calls.device = index; }
    bool IsFrequencySupported(uint32_t) override { return true; }
    bool GetDeviceCaps(uint32_t) override { return false; }
    uint32_t GetDeviceCount() override { return static_cast<uint32_t>(State().names.size()); }
    bool IsDeviceAvailable(uint32_t index) override {
        return index < State().available.size() && State().available[index];
    }
    // The pointer leads into the stored string and holds only until the next TestSetSoundDevices,
    // which replaces the names.
    const char* GetDeviceName(uint32_t index) override {
        return index < State().names.size() ? State().names[index].c_str() : nullptr;
    }
    bool EnumerateDevices() override { return State().enumerateResult; }
    void SetFrequency(uint32_t hz) override { State().calls.frequency = hz; }
    void ShowError() override {
        ++State().calls.showErrors;
        MessageBoxA(nullptr, kTestSoundErrorText, "ERROR", MB_ICONERROR);
    }
    bool Init(HWND*, bool) override { return true; }
    bool Shutdown() override { return true; }
    // Only the first four options are kept. A fifth call changes nothing and optionCount stays at
    // 4, so the array is never overrun.
    void SetOption(uint32_t option) override {
        TestSoundCalls& calls = State().calls;
        if (calls.optionCount < 4) {
            calls.options[calls.optionCount++] = option;
        }
    }
    bool LoadMusic(const char*) override { return true; }
    bool Play() override { return true; }
    const char* GetName() override { return "Test"; }
    float GetPosition() override { return 0.0f; }
    void UpdateSpectrum() override {}
    float GetSpectrumValue(int) override { return 0.0f; }
    uint32_t GetChannel() override { return 0; }
};

} // namespace

// Variant 0 alone gives an interface, which the caller must delete for liveInterfaces to fall
// back.
TEST_MODULE_EXPORT SoundInterface* CreateSoundInterface(int variant) {
    return variant == 0 ? new RecordingSound() : nullptr;
}

// Resets the recorded calls along with the devices, liveInterfaces included. Call it while no
// interface exists: with one alive the count restarts at 0 and its deletion leaves -1.
TEST_MODULE_EXPORT void TestSetSoundDevices(const TestSoundDevices* devices) {
    ModuleState& state = State();
    state = ModuleState{};
    state.enumerateResult = devices->enumerateResult;
    state.names.clear();
    state.available.clear();
    // Names are copied into strings, so the caller's arrays may go afterwards, but each of the
    // count names must be non-null.
    for (uint32_t i = 0; i < devices->count; ++i) {
        state.names.emplace_back(devices->names[i]);
        state.available.push_back(devices->available[i]);
    }
}

// This is the live record, not a snapshot: later calls, and a reset by TestSetSoundDevices, show
// through the same pointer.
TEST_MODULE_EXPORT const TestSoundCalls* TestGetSoundCalls() {
    return &State().calls;
}
