/*
 * Stands in for a sound module by running a clock instead of playing. Init keeps the window
 * address, LoadMusic the length and Play the start tick; GetPosition works from these three, so
 * the end of the music is noticed only when someone asks for the position.
 */
#include "shell/NoSoundInterface.h"

#include "resources/MusicLength.h"

void NoSoundInterface::SetDevice(int) {}

bool NoSoundInterface::IsFrequencySupported(uint32_t) {
    return true;
}

bool NoSoundInterface::GetDeviceCaps(uint32_t) {
    return false;
}

uint32_t NoSoundInterface::GetDeviceCount() {
    return 0;
}

bool NoSoundInterface::IsDeviceAvailable(uint32_t) {
    return true;
}

const char* NoSoundInterface::GetDeviceName(uint32_t) {
    return "Sound Device Unavailable";
}

bool NoSoundInterface::EnumerateDevices() {
    return false;
}

void NoSoundInterface::SetFrequency(uint32_t) {}

void NoSoundInterface::ShowError() {}

bool NoSoundInterface::Init(HWND* window, bool) {
    window_ = window;
    return true;
}

bool NoSoundInterface::Shutdown() {
    return true;
}

void NoSoundInterface::SetOption(uint32_t) {}

bool NoSoundInterface::LoadMusic(const char* path) {
    length_ = MusicLengthSeconds(path);
    return true;
}

bool NoSoundInterface::Play() {
    playStart_ = GetTickCount();
    playing_ = true;
    // Cleared so that another Play can announce its end again.
    endPosted_ = false;
    return true;
}

const char* NoSoundInterface::GetName() {
    return "No";
}

float NoSoundInterface::GetPosition() {
    if (!playing_) {
        return 0.0f;
    }
    // Unsigned difference: correct across the 49.7-day wrap of the tick count.
    const DWORD elapsed = GetTickCount() - playStart_;
    const double seconds = static_cast<double>(elapsed) / 1000.0;
    // With a length of 200 seconds, 199500 ms elapsed returns 199.5, while 201000 ms goes on to
    // the closing request and returns 200. A negative length never gets there.
    if (length_ < 0.0 || seconds < length_) {
        return static_cast<float>(seconds);
    }
    if (!endPosted_ && window_ != nullptr && *window_ != nullptr) {
        endPosted_ = true;
        PostMessageA(*window_, WM_CLOSE, 0, 0);
    }
    return static_cast<float>(length_);
}

void NoSoundInterface::UpdateSpectrum() {}

float NoSoundInterface::GetSpectrumValue(int) {
    return 0.0f;
}

uint32_t NoSoundInterface::GetChannel() {
    return 0;
}
