// A sound interface for tests: GetPosition answers a scripted list of times, one per call (the
// last one repeats), and LoadMusic records what it was given.
#pragma once

#include <deque>
#include <string>

#include "common/SoundInterface.h"

class ScriptedSound : public SoundInterface {
public:
    // The list needs at least one time, since GetPosition reads the front without checking for an
    // empty queue.
    void script(std::deque<float> times) { times_ = std::move(times); }
    // A single entry is never popped, so every later GetPosition call gives this time.
    void setTime(float time) { times_ = {time}; }
    int positionCalls() const { return positionCalls_; }

    // LoadMusic returns this whether or not the file could be read, so a test can script a
    // failure.
    bool loadResult = true;
    std::string loadedPath;
    // Replaced on each LoadMusic call, and empty when the file can't be opened.
    std::string loadedBytes;
    int errorsShown = 0;

    void SetDevice(int) override {}
    bool IsFrequencySupported(uint32_t) override { return true; }
    bool GetDeviceCaps(uint32_t) override { return false; }
    uint32_t GetDeviceCount() override { return 0; }
    bool IsDeviceAvailable(uint32_t) override { return false; }
    const char* GetDeviceName(uint32_t) override { return ""; }
    bool EnumerateDevices() override { return true; }
    void SetFrequency(uint32_t) override {}
    void ShowError() override { ++errorsShown; }
    bool Init(HWND*, bool) override { return true; }
    bool Shutdown() override { return true; }
    void SetOption(uint32_t) override {}
    bool LoadMusic(const char* path) override;
    bool Play() override { return true; }
    const char* GetName() override { return "Scripted"; }
    float GetPosition() override;
    void UpdateSpectrum() override {}
    float GetSpectrumValue(int) override { return 0.0f; }
    uint32_t GetChannel() override { return 0; }

private:
    // Starts with one entry so that GetPosition has an answer before any script is set.
    std::deque<float> times_{0.0f};
    int positionCalls_ = 0;
};
