/*
 * Carries parsed command-line options over to the window, the renderer host and the sound host
 * without showing the setup dialog. ApplyStartOptions looks up the three current objects, runs
 * ChooseScreen and goes on to ChooseSound only if that succeeded. Most sound trouble ends in the
 * no-sound system and the start goes on, but a device number that is not listed stops it, since
 * the user asked for that device by name.
 */
#include "shell/StartChoices.h"

#include <cstdio>

#include "common/Log.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/SoundHost.h"

namespace {

constexpr uint32_t kStereo16BitRate = 44100;

bool ChooseScreen(const StartOptions& options, MainWindow& window, RendererHost& renderer) {
    if (!renderer.LoadModule(kRendererOpenGL)) {
        renderer.Show();
        return false;
    }
    if (options.desktopFullScreen) {
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        if (width > 0 && height > 0) {
            window.SetDesktopCover(width, height);
            return true;
        }
        // No desktop size to cover (no display): the window below then fails to open.
    }
    window.SetFullScreen(false);
    window.SetWidth(options.width);
    window.SetHeight(options.height);
    return true;
}

void NoteNoSoundDevice() {
    std::fputs("velorin: no sound device; playing without sound\n", stderr);
}

// The no-sound system in place of the module, as the dialog's "No Sound" box does it.
bool UseNoSound(SoundHost& host) {
    // Changing would close the current system and load the same kind again, so a host already
    // without sound is left as it is.
    if (host.IsNoSound() || host.GetKind() == kSoundNone) {
        return true;
    }
    if (!host.ChangeSoundSystem(kSoundNone)) {
        LogFailed();
        host.Show();
        return false;
    }
    return true;
}

bool ChooseSound(const StartOptions& options, SoundHost& host) {
    if (options.noSound) {
        return host.LoadModule(kSoundNone) && UseNoSound(host);
    }
    if (!host.LoadModule(kSoundModule)) {
        host.Show();
        return host.LoadModule(kSoundNone);
    }
    SoundInterface* sound = host.GetSound();
    if (sound == nullptr) {
        return false;
    }
    if (!sound->EnumerateDevices()) {
        // No dialog was asked for, so no box either: one line, and the show goes on.
        NoteNoSoundDevice();
        return UseNoSound(host);
    }
    const uint32_t count = sound->GetDeviceCount();
    uint32_t device = 0;
    // A negative number means that no device was asked for. A given one is checked against the
    // list only: with two devices, 0 and 1 pass and 2 is refused.
    if (options.soundDevice >= 0) {
        device = static_cast<uint32_t>(options.soundDevice);
        if (device >= count) {
            std::fprintf(stderr, "velorin: there is no sound device %d (%u listed, from 0)\n",
                         options.soundDevice, count);
            return false;
        }
    } else {
        // Takes the first available device. If device 0 is unavailable and 1 is available, the
        // loop stops at 1; if none is, or the list is empty, device ends equal to count and the
        // show plays without sound.
        while (device < count && !sound->IsDeviceAvailable(device)) {
            ++device;
        }
        if (device == count) {
            NoteNoSoundDevice();
            return UseNoSound(host);
        }
    }
    sound->SetDevice(static_cast<int>(device));
    sound->SetOption(kSoundOptionStereo);
    sound->SetOption(kSoundOption16Bit);
    sound->SetFrequency(kStereo16BitRate);
    return true;
}

} // namespace

bool ApplyStartOptions(const StartOptions& options) {
    MainWindow* window = MainWindow::current();
    RendererHost* renderer = RendererHost::current();
    SoundHost* sound = SoundHost::current();
    if (window == nullptr || renderer == nullptr || sound == nullptr) {
        return false;
    }
    // The && keeps the sound module from being loaded when the screen step has failed.
    return ChooseScreen(options, *window, *renderer) && ChooseSound(options, *sound);
}
