// The controls of the stand-in sound module "AudioPort.dll" of the dialog tests. A test
// loads the module file itself (the dialog's later load gets the same instance), sets up
// the devices it reports, and reads back what the dialog told the sound interface.
#pragma once

#include <cstdint>

struct TestSoundDevices {
    bool enumerateResult;     // what EnumerateDevices answers
    uint32_t count;           // GetDeviceCount
    const char* const* names; // GetDeviceName, count entries (copied)
    const bool* available;    // IsDeviceAvailable, count entries
};

struct TestSoundCalls {
    int device;          // the last SetDevice, -2 before any
    uint32_t options[4]; // SetOption values in call order
    uint32_t optionCount;
    uint32_t frequency; // the last SetFrequency, 0 before any
    int liveInterfaces; // interfaces created and not yet deleted
    int showErrors;     // ShowError calls
};

extern "C" {
using TestSetSoundDevicesFunction = void (*)(const TestSoundDevices* devices);
using TestSoundCallsFunction = const TestSoundCalls* (*)();
}

// ShowError's message box text.
constexpr const char* kTestSoundErrorText = "test sound device error";
