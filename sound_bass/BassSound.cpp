/*
 * Wraps the BASS library behind the sound interface. EnumerateDevices opens and closes each device
 * in turn to fill the list; SetDevice, SetFrequency and SetOption then only store choices, which
 * Init passes to the library in one call. LoadMusic opens a stream and starts the output, Play
 * starts the stream, and the position and spectrum are read from that same handle. The library
 * holds one initialised device at a time here, so enumeration has to come before Init.
 */
#include "sound_bass/BassSound.h"

#include "common/Log.h"

namespace {

constexpr DWORD kRequiredVersion = 0x00080001; // 1.8
constexpr DWORD kProbeRate = 44200;
// With AUTOFREE the library releases the stream by itself when it ends, so the class has no call
// of its own to free it.
constexpr DWORD kStreamFlags = BASS_MP3_SETPOS | BASS_STREAM_AUTOFREE;
constexpr uint32_t kFormatNotRecognised = 6;
constexpr size_t kInitialDeviceCapacity = 4;

} // namespace

BassSound::BassSound() {
    devices_.reserve(kInitialDeviceCapacity);
}

BassSound::~BassSound() {
    Shutdown();
}

const char* BassSound::GetMessage() const {
    // The stored code is tried first. LoadMusic stores library numbers, so 6 is answered here,
    // while its other numbers match no case and go on to the second switch.
    switch (code) {
    case kFormatNotRecognised:
        return "The file's format is not recognised/supported.";
    case kNoUsableDevice:
        return "Could not find available sound device. No Sound option will be chosed instead.";
    case kWrongVersion:
        return "Incorrect version of BASS.dll Library loaded - 1.8 is required.";
    case kDeviceUnavailable:
        return "Selected sound device driver is unavailable. \nPlease choose No Sound option (not "
               "recommended) or different driver.";
    default:
        break;
    }
    // Asks for the library's error at the time of this call, not at the time of the failure;
    // another BASS call in between can change the text.
    switch (BASS_ErrorGetCode()) {
    case BASS_ERROR_MEM:
        return "There is insufficent memory.";
    case BASS_ERROR_FILEOPEN:
        return "Music File could not be opened. The file is corrupted or do not exist.\n You can "
               "still run demo with NoSound option (not recommended).";
    case BASS_ERROR_DRIVER:
        return "There is no available sound device driver... the device may already be in use.";
    case BASS_ERROR_FORMAT:
        return "The specified format is not supported by the sound device. Try changing the "
               "Frequency, Bitrate or other options.";
    case BASS_ERROR_INIT:
        return "BASS have not been successfully initialized.";
    case BASS_ERROR_ALREADY:
        return "BASS has already been initialized. You must call BASS_Free before calling "
               "BASS_Init function again.";
    case BASS_ERROR_NO3D:
        return "The sound device has no 3D support.";
    case BASS_ERROR_DEVICE:
        return "The specified sound device number is invalid.";
    case BASS_ERROR_FREQ:
        return "Frequency is out of range.";
    default:
        return "Unknown BASS sound system error has occured.";
    }
}

const SoundDevice* BassSound::selected() const {
    if (selectedDevice_ < 0 || static_cast<size_t>(selectedDevice_) >= devices_.size()) {
        return nullptr;
    }
    return &devices_[static_cast<size_t>(selectedDevice_)];
}

void BassSound::SetDevice(int index) {
    // Stored unchecked; selected() tests the range on each use, so an index may be set before the
    // list is filled.
    selectedDevice_ = index;
}

bool BassSound::IsFrequencySupported(uint32_t hz) {
    const SoundDevice* device = selected();
    // Both limits are included. A device that could not be opened has 0 for both, so a rate such
    // as 44100 is refused for it.
    return device != nullptr && device->info.minrate <= hz && hz <= device->info.maxrate;
}

bool BassSound::GetDeviceCaps(uint32_t capability) {
    const SoundDevice* device = selected();
    if (device == nullptr) {
        return false;
    }
    const DWORD flags = device->info.flags;
    switch (capability) {
    case kSoundCapsSecondaryMono:
        return (flags & DSCAPS_SECONDARYMONO) != 0;
    case kSoundCapsSecondaryStereo:
        return (flags & DSCAPS_SECONDARYSTEREO) != 0;
    case kSoundCapsSecondary16Bit:
        return (flags & DSCAPS_SECONDARY16BIT) != 0;
    case kSoundCapsSecondary8Bit:
        return (flags & DSCAPS_SECONDARY8BIT) != 0;
    case kSoundCapsCertified:
        // The one inverted test: the flag marks an emulated driver, so its absence gives true.
        return (flags & DSCAPS_EMULDRIVER) == 0;
    default:
        return false;
    }
}

uint32_t BassSound::GetDeviceCount() {
    return static_cast<uint32_t>(devices_.size());
}

bool BassSound::IsDeviceAvailable(uint32_t index) {
    return index < devices_.size() && devices_[index].available;
}

const char* BassSound::GetDeviceName(uint32_t index) {
    if (index >= devices_.size() || devices_[index].description == nullptr) {
        return "";
    }
    return devices_[index].description;
}

bool BassSound::EnumerateDevices() {
    bool usable = false;
    for (int i = 0;; ++i) {
        const char* description = BASS_GetDeviceDescription(i);
        // The library returns null past its last device, which is what ends the loop.
        if (description == nullptr) {
            break;
        }
        SoundDevice device{};
        // BASS_GetInfo expects the structure's size to be filled in before the call.
        device.info.size = sizeof(BASS_INFO);
        if (BASS_Init(i, kProbeRate, 0, nullptr)) {
            device.available = true;
            usable = true;
            BASS_GetInfo(&device.info);
            // The device must be released before the next turn, since BASS_Init fails while the
            // library is already initialised.
            BASS_Free();
        }
        // Devices that failed to open are listed too. This keeps a position in a freshly filled
        // list equal to the library's device number, which Init relies on.
        device.description = description;
        if (devices_.size() == devices_.capacity()) {
            // Room doubles from 4 to 8, 16 and so on.
            devices_.reserve(devices_.capacity() * 2);
        }
        devices_.push_back(device);
    }
    if (devices_.empty() || !usable) {
        code = kNoUsableDevice;
        return false;
    }
    return true;
}

void BassSound::SetFrequency(uint32_t hz) {
    frequency_ = hz;
}

void BassSound::ShowError() {
    Show();
}

bool BassSound::Init(HWND* window, bool noSoundDevice) {
    if (BASS_GetVersion() != kRequiredVersion) {
        code = kWrongVersion;
        return false;
    }
    const SoundDevice* device = selected();
    // The selection matters only for real output; the no-sound device needs neither a list nor a
    // choice.
    if (!noSoundDevice && (device == nullptr || !device->available)) {
        code = kDeviceUnavailable;
        return false;
    }
    const int index = noSoundDevice ? kBassNoSoundDevice : selectedDevice_;
    return BASS_Init(index, frequency_, initFlags_, window != nullptr ? *window : nullptr) != FALSE;
}

bool BassSound::Shutdown() {
    BASS_Free();
    return true;
}

void BassSound::SetOption(uint32_t option) {
    // Stereo and 16 bits are the absence of a flag, so choosing them clears a bit. The two pairs
    // are independent: mono, 8 bits, then stereo leaves only the 8-bit flag. Changes have no
    // effect on the output until Init is called, and unknown options are ignored.
    switch (option) {
    case kSoundOptionStereo:
        initFlags_ &= ~BASS_DEVICE_MONO;
        break;
    case kSoundOptionMono:
        initFlags_ |= BASS_DEVICE_MONO;
        break;
    case kSoundOption16Bit:
        initFlags_ &= ~BASS_DEVICE_8BITS;
        break;
    case kSoundOption8Bit:
        initFlags_ |= BASS_DEVICE_8BITS;
        break;
    default:
        break;
    }
}

bool BassSound::LoadMusic(const char* path) {
    Log* log = Log::current();
    if (log != nullptr) {
        log->Step("Loading music file \"%s\"", path);
    }
    stream_ = BASS_StreamCreateFile(FALSE, path, 0, 0, kStreamFlags);
    if (stream_ == 0) {
        if (log != nullptr) {
            log->Failed();
        }
        code = BASS_ErrorGetCode();
        return false;
    }
    if (log != nullptr) {
        log->Succeeded();
    }
    // With BASS_SYNC_MESSAGE the library posts a window message at the end of the stream instead
    // of calling a function, and the message goes in the callback's place. It is sent to the
    // window given to BASS_Init, so Init must have run with the main window for the music's end to
    // close it.
    BASS_ChannelSetSync(stream_, BASS_SYNC_END | BASS_SYNC_MESSAGE, 0, WM_CLOSE, 0);
    return BASS_Start() != FALSE;
}

bool BassSound::Play() {
    // No restart from the beginning and no loop flag: a looping stream would not come to the end
    // that closes the window.
    return BASS_StreamPlay(stream_, FALSE, 0) != FALSE;
}

const char* BassSound::GetName() {
    return "BASS";
}

float BassSound::GetPosition() {
    // The library counts in bytes of decoded sound; at 44100 Hz, stereo and 16 bits, 176400 bytes
    // make one second.
    return BASS_ChannelBytes2Seconds(stream_, BASS_ChannelGetPosition(stream_));
}

void BassSound::UpdateSpectrum() {
    // A 1024-sample transform yields 512 values, exactly kSpectrumSize, so the flag and the array
    // size must change together. GetSpectrumValue reads this copy until the next call.
    BASS_ChannelGetData(stream_, spectrum_, BASS_DATA_FFT1024);
}

float BassSound::GetSpectrumValue(int index) {
    if (index < 0 || index >= kSpectrumSize) {
        return 0.0f;
    }
    return spectrum_[index];
}

uint32_t BassSound::GetChannel() {
    // 0 until LoadMusic has opened a stream.
    return stream_;
}
