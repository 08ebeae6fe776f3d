// The sound interface of the frame-capture tool: no output device, a position that is the
// capture time set by the tool, and a spectrum computed from the decoded music at that time
// with the sound layer's own spectrum routine (the 1024 mono samples that end at the
// position), so spectrum-driven effects look as they do live. The music is not held whole:
// the file stays open and a block of mono samples around the latest position is decoded on
// demand, each block starting with the last spectrum window of the one before (a whole decoded
// copy only for a file that cannot seek).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/SoundInterface.h"
#include "platform/bass/FftAnalyser.h"
#include "tools/capture/HeldMusicFile.h"

class CaptureSound : public SoundInterface {
public:
    CaptureSound() = default;

    // The capture time in seconds that GetPosition answers.
    // Like a device playing the music, the decoder keeps up with a clock that moves forward
    // (never back), so that a spectrum first asked for late in the show does not decode
    // everything before it in one frame.
    void setTime(double seconds);
    double time() const { return time_; }
    // Length of the decoded music in seconds (0 before LoadMusic).
    double duration() const;
    // The music file handed to LoadMusic (empty before).
    const std::string& musicPath() const { return path_; }
    int sampleRate() const { return rate_; }
    // Decoded mono samples [first, first + count) (silence outside the music), for the
    // spectrum and for tests.
    std::vector<float> monoSamples(int64_t first, int count);
    // How often decoding went back to the start of the file (a time before the kept samples).
    int reopens() const { return reopens_; }

    void SetDevice(int index) override;
    bool IsFrequencySupported(uint32_t hz) override;
    bool GetDeviceCaps(uint32_t capability) override;
    uint32_t GetDeviceCount() override;
    bool IsDeviceAvailable(uint32_t index) override;
    const char* GetDeviceName(uint32_t index) override;
    bool EnumerateDevices() override;
    void SetFrequency(uint32_t hz) override;
    // Prints the last failure to standard error.
    void ShowError() override;
    bool Init(HWND* window, bool noSoundDevice) override;
    bool Shutdown() override;
    void SetOption(uint32_t option) override;
    // Holds the file open (HeldMusicFile.h: it may leave the disk once this returns), opens
    // it with libsndfile (channels averaged to mono) and counts its frames. musicPath() then
    // names the held file. False with a message for ShowError when the file cannot be opened
    // or decoded.
    bool LoadMusic(const char* path) override;
    bool Play() override;
    const char* GetName() override;
    float GetPosition() override;
    void UpdateSpectrum() override;
    // 0 for an index outside 0 .. 511.
    float GetSpectrumValue(int index) override;
    uint32_t GetChannel() override;

    ~CaptureSound() override;
    CaptureSound(const CaptureSound&) = delete;
    CaptureSound& operator=(const CaptureSound&) = delete;

private:
    void closeFile();
    // Makes block_ hold frame first (decoding forward, or seeking), false past the end.
    bool fillBlockAt(int64_t first);

    double time_ = 0.0;
    void* file_ = nullptr; // SNDFILE
    int channels_ = 0;
    int64_t frames_ = 0;
    bool wholeInMemory_ = false;
    int64_t blockStart_ = 0;
    int reopens_ = 0;
    std::vector<float> block_;       // mono samples from blockStart_
    std::vector<float> interleaved_; // one read's frames, all channels
    int rate_ = 0;
    HeldMusicFile held_;
    std::string path_;
    std::string error_;
    FftAnalyser spectrum_;
    float window_[kSpectrumFftSize] = {};
    float magnitudes_[kSpectrumBins] = {};
};
