#include "platform/bass/BassLayer.h"

#include <SDL2/SDL.h>

BassLayer& BassLayer::instance() {
    static BassLayer layer;
    return layer;
}

BassLayer::~BassLayer() {
    mixer_.close();
    if (sdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool BassLayer::ensureSdlAudio() {
    if (!sdlAudio_) {
        sdlAudio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return sdlAudio_;
}

void BassLayer::selectBackend(BassBackend backend, const std::vector<BassNullDevice>& devices) {
    mixer_.close();
    backend_ = backend;
    nullDevices_ = devices;
    listed_ = false;
    descriptions_.clear();
}

void BassLayer::listDevices() {
    listed_ = true;
    if (backend_ == BassBackend::Null) {
        for (const BassNullDevice& device : nullDevices_) {
            descriptions_.push_back(device.description);
        }
        return;
    }
    if (!ensureSdlAudio()) {
        return;
    }
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        descriptions_.push_back(name != nullptr ? name : "");
    }
}

const char* BassLayer::description(int device) {
    if (!listed_) {
        listDevices();
    }
    if (device < 0 || static_cast<size_t>(device) >= descriptions_.size()) {
        return nullptr;
    }
    return descriptions_[static_cast<size_t>(device)].c_str();
}

DWORD BassLayer::init(int device, DWORD freq, DWORD flags, HWND window) {
    if (mixer_.isOpen()) {
        return BASS_ERROR_ALREADY;
    }
    if (!listed_) {
        listDevices();
    }
    const bool listed = device >= 0 && static_cast<size_t>(device) < descriptions_.size();
    if (!listed && device != kBassDefaultDevice && device != kBassNoSoundDevice) {
        return BASS_ERROR_DEVICE;
    }
    if (freq < kBassMinRate || freq > kBassMaxRate) {
        return BASS_ERROR_FREQ;
    }
    if (device == kBassNoSoundDevice) {
        return mixer_.open(BassOutput::Kind::NoSound, nullptr, freq, flags, window);
    }
    if (backend_ == BassBackend::Null) {
        const bool opens = device == kBassDefaultDevice
                               ? !nullDevices_.empty() && nullDevices_.front().opens
                               : nullDevices_[static_cast<size_t>(device)].opens;
        if (!opens) {
            return BASS_ERROR_DRIVER;
        }
        return mixer_.open(BassOutput::Kind::Null, nullptr, freq, flags, window);
    }
    if (!ensureSdlAudio()) {
        return BASS_ERROR_DRIVER;
    }
    const char* name = listed ? descriptions_[static_cast<size_t>(device)].c_str() : nullptr;
    return mixer_.open(BassOutput::Kind::Sdl, name, freq, flags, window);
}
