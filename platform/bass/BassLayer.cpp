#include "platform/bass/BassLayer.h"

#include "platform/bass/AlsaMessages.h"

#include <SDL2/SDL.h>

namespace {

// The description of SDL's default output when SDL lists no device by name (an ALSA
// configuration whose default device has no hint, for instance): it may still open.
constexpr const char* kDefaultOutputDescription = "Default output";

} // namespace

BassLayer& BassLayer::instance() {
    static BassLayer layer;
    return layer;
}

BassLayer::~BassLayer() {
    // A device left open still has to stop calling into this module before it goes; SDL
    // audio itself is not stopped here (see the header).
    mixer_.close();
}

void BassLayer::stopSdlAudio() {
    if (sdlAudio_) {
        sdlAudio_ = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void BassLayer::selectBackend(BassBackend backend, const std::vector<BassNullDevice>& devices) {
    free();
    backend_ = backend;
    nullDevices_ = devices;
    listed_ = false;
    devices_.clear();
}

void BassLayer::listDevices() {
    listed_ = true;
    if (backend_ == BassBackend::Null) {
        for (const BassNullDevice& device : nullDevices_) {
            devices_.push_back(Device{device.description, false});
        }
        return;
    }
    // SDL counts its subsystem starts, so this pair nests inside an open device's.
    QuietAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        devices_.push_back(Device{name != nullptr ? name : "", false});
    }
    if (devices_.empty()) {
        devices_.push_back(Device{kDefaultOutputDescription, true});
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* BassLayer::description(int device) {
    if (!listed_) {
        listDevices();
    }
    if (device < 0 || static_cast<size_t>(device) >= devices_.size()) {
        return nullptr;
    }
    return devices_[static_cast<size_t>(device)].description.c_str();
}

DWORD BassLayer::init(int device, DWORD freq, DWORD flags, HWND window) {
    if (mixer_.isOpen()) {
        return BASS_ERROR_ALREADY;
    }
    if (!listed_) {
        listDevices();
    }
    const bool listed = device >= 0 && static_cast<size_t>(device) < devices_.size();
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
    QuietAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return BASS_ERROR_DRIVER;
    }
    sdlAudio_ = true;
    const Device* entry = listed ? &devices_[static_cast<size_t>(device)] : nullptr;
    const char* name =
        entry != nullptr && !entry->sdlDefault ? entry->description.c_str() : nullptr;
    const DWORD error = mixer_.open(BassOutput::Kind::Sdl, name, freq, flags, window);
    if (error != BASS_OK) {
        stopSdlAudio();
    }
    return error;
}

bool BassLayer::free() {
    const bool wasOpen = mixer_.isOpen();
    mixer_.close();
    if (mixer_.outputStuck()) {
        // Stopping SDL audio would wait for the device left closing (BassOutput.h).
        sdlAudio_ = false;
    }
    stopSdlAudio();
    return wasOpen;
}
