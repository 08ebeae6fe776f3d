/*
 * Fills the setup dialog by probing the renderer and the sound module, then turns the selected
 * list positions into settings when OK is pressed. WM_INITDIALOG runs FillDisplayPart and, if that
 * succeeds, FillSoundPart; IDOK runs StoreChoices, which reads the controls back. The two halves
 * agree only through the order of the entries and through modeIndexList, which links resolution
 * entries to host modes. Where a part is missing, the fill functions fall back to a window or to
 * no sound, and check and disable the matching box so that the choice cannot be undone.
 */
#include "shell/SetupDialog.h"

#include <cstdio>
#include <vector>

#include "common/Log.h"
#include "shell/DialogResource.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/SoundHost.h"

namespace {

constexpr const char* kNoFullscreenText =
    "Could not find Fullscreen Mode. Windowed mode will be used instead.";
constexpr const char* kNoSoundText = "No Sound Option will be choosed. \nYou can still run the "
                                     "demo, but without sound it is not recommended.";
constexpr std::size_t kDeviceNameBuffer = 256;
// Positions carry the meaning: StoreChoices takes the second entry as mono, 8 bits or 22050 Hz, so
// the order of the AddEntry calls in FillSoundPart must match it.
constexpr int kFirstEntry = 0;
constexpr int kSecondEntry = 1;

// The mode index list: entry j of the resolution list shows host mode list[j], or the
// desktop as it is when list[j] is kDesktopEntry. Filled with the dialog, released when the
// dialog is destroyed.
std::vector<uint32_t> modeIndexList;
// The largest uint32_t, which an index below a 32-bit mode count can never equal.
constexpr uint32_t kDesktopEntry = 0xFFFFFFFFu;

// Appends the text. The lists must keep the order of adding, since the selections are read back by
// position; a sorted list would break that.
LRESULT AddEntry(HWND dialog, int list, const char* text) {
    return SendDlgItemMessageA(dialog, list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void SelectEntry(HWND dialog, int list, int entry) {
    SendDlgItemMessageA(dialog, list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

// CB_GETCURSEL gives CB_ERR (-1) when nothing is selected. StoreScreenChoice tests for it, and the
// comparisons with kSecondEntry treat it as the first entry.
int SelectedEntry(HWND dialog, int list) {
    return static_cast<int>(SendDlgItemMessageA(dialog, list, CB_GETCURSEL, 0, 0));
}

void EnableSoundLists(HWND dialog, BOOL enable) {
    EnableWindow(GetDlgItem(dialog, kChannelsList), enable);
    EnableWindow(GetDlgItem(dialog, kSampleWidthList), enable);
    EnableWindow(GetDlgItem(dialog, kFrequencyList), enable);
    EnableWindow(GetDlgItem(dialog, kSoundDeviceList), enable);
}

// The box is disabled as well as checked, because a click on it would enable the sound lists
// again.
void ForceNoSound(HWND dialog) {
    CheckDlgButton(dialog, kNoSoundCheck, BST_CHECKED);
    EnableWindow(GetDlgItem(dialog, kNoSoundCheck), FALSE);
    EnableSoundLists(dialog, FALSE);
}

// No full-screen mode to offer: windowed 640 x 480 is the only choice.
void UseWindowOnly(HWND dialog) {
    MessageBoxA(nullptr, kNoFullscreenText, "ERROR", MB_ICONERROR);
    LogNote("Fullscreen mode - Unavailable");
    CheckDlgButton(dialog, kWindowedCheck, BST_CHECKED);
    EnableWindow(GetDlgItem(dialog, kWindowedCheck), FALSE);
    // This entry has no counterpart in modeIndexList, which is empty here. StoreScreenChoice
    // therefore finds position 0 out of range and leaves the window's size alone.
    AddEntry(dialog, kResolutionList, "Window size: 640 x 480");
    SelectEntry(dialog, kResolutionList, kFirstEntry);
    EnableWindow(GetDlgItem(dialog, kResolutionList), FALSE);
}

// Displays without the show's modes (virtual displays, Wayland sessions, most panels list
// only their own): the desktop at its size, full screen without a mode change, the show in
// its middle. False when the desktop's size is not known.
bool OfferDesktop(HWND dialog) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) {
        return false;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d Desktop (full screen)", width, height);
    AddEntry(dialog, kResolutionList, text);
    // Keeps modeIndexList in step with the visible list: entry 0 now stands for the desktop.
    modeIndexList.push_back(kDesktopEntry);
    LogNote("%s", text);
    SelectEntry(dialog, kResolutionList, kFirstEntry);
    return true;
}

// Depth, size and rate must all match: 800x600 with 32 bits is offered at 85 Hz but not at 75 Hz.
bool IsOfferedMode(const RendererHost& host, uint32_t mode) {
    const uint32_t width = host.GetModeWidth(mode);
    const uint32_t height = host.GetModeHeight(mode);
    const uint32_t rate = host.GetModeRefreshRate(mode);
    const bool size = (width == 800 && height == 600) || (width == 640 && height == 480) ||
                      (width == 1024 && height == 768);
    const bool refresh = rate == 60 || rate == 85 || rate == 100;
    return host.GetModeBitsPerPixel(mode) == 32 && size && refresh;
}

// False makes the dialog end at once, so it is kept for a missing host or a renderer module that
// does not load. Having no usable modes still counts as success, with the window as the only
// choice.
bool FillDisplayPart(HWND dialog) {
    RendererHost* host = RendererHost::current();
    if (host == nullptr) {
        return false;
    }
    AddEntry(dialog, kRendererDriverList, "OpenGL");
    SelectEntry(dialog, kRendererDriverList, kFirstEntry);
    if (!host->LoadModule(kRendererOpenGL)) {
        host->Show();
        return false;
    }
    modeIndexList.clear();
    if (!host->EnumerateModes()) {
        UseWindowOnly(dialog);
        return true;
    }
    LogStep("Available display settings:");
    modeIndexList.reserve(host->GetModeCount());
    for (uint32_t mode = 0; mode < host->GetModeCount(); ++mode) {
        if (!IsOfferedMode(*host, mode)) {
            continue;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%dx%d %d Bit at %d Hz",
                      static_cast<int>(host->GetModeWidth(mode)),
                      static_cast<int>(host->GetModeHeight(mode)),
                      static_cast<int>(host->GetModeBitsPerPixel(mode)),
                      static_cast<int>(host->GetModeRefreshRate(mode)));
        AddEntry(dialog, kResolutionList, text);
        // Must go with the AddEntry above. If host modes 3 and 7 are the ones offered, the list
        // holds {3, 7}, and selecting entry 1 later gives mode 7.
        modeIndexList.push_back(mode);
        LogNote("%s", text);
    }
    // OfferDesktop is tried only when no mode passed the filter; the window is the last resort
    // when the desktop's size is unknown too.
    if (modeIndexList.empty() && !OfferDesktop(dialog)) {
        UseWindowOnly(dialog); // modes exist, but none is one the show offers
        return true;
    }
    SelectEntry(dialog, kResolutionList, kFirstEntry);
    return true;
}

// A sound module that does not load is no reason to end the dialog: the built-in no-sound system
// takes its place and goes through the same steps below. False is left for a missing host or
// interface.
bool FillSoundPart(HWND dialog) {
    SoundHost* host = SoundHost::current();
    if (host == nullptr) {
        return false;
    }
    if (host->LoadModule(kSoundModule)) {
        AddEntry(dialog, kSoundSystemList, "BASS Sound Library");
    } else {
        host->Show();
        MessageBoxA(nullptr, kNoSoundText, "ERROR", MB_ICONERROR);
        host->LoadModule(kSoundNone);
        AddEntry(dialog, kSoundSystemList, "No Sound Library");
        ForceNoSound(dialog);
    }
    SelectEntry(dialog, kSoundSystemList, kFirstEntry);

    SoundInterface* sound = host->GetSound();
    if (sound == nullptr) {
        return false;
    }
    if (sound->EnumerateDevices()) {
        for (uint32_t device = 0; device < sound->GetDeviceCount(); ++device) {
            const char* name = sound->GetDeviceName(device);
            char entry[kDeviceNameBuffer];
            // Printing a null name with %s is undefined, hence the empty text. Unavailable devices
            // are listed too, so that the list position stays equal to the device number handed to
            // SetDevice.
            std::snprintf(entry, sizeof entry, "%s%s", name == nullptr ? "" : name,
                          sound->IsDeviceAvailable(device) ? "" : " - Unavailable");
            AddEntry(dialog, kSoundDeviceList, entry);
        }
        AddEntry(dialog, kChannelsList, "Stereo");
        AddEntry(dialog, kChannelsList, "Mono");
        AddEntry(dialog, kSampleWidthList, "16");
        AddEntry(dialog, kSampleWidthList, "8");
        AddEntry(dialog, kFrequencyList, "44100");
        AddEntry(dialog, kFrequencyList, "22050");
        SelectEntry(dialog, kChannelsList, kFirstEntry);
        SelectEntry(dialog, kSampleWidthList, kFirstEntry);
        SelectEntry(dialog, kFrequencyList, kFirstEntry);
    } else {
        // The module stays loaded at this point. The box that ForceNoSound checks makes
        // StoreChoices change to the no-sound system on OK.
        sound->ShowError();
        AddEntry(dialog, kSoundDeviceList, "No Sound Device Available");
        ForceNoSound(dialog);
    }
    SelectEntry(dialog, kSoundDeviceList, kFirstEntry);
    return true;
}

// The screen part of OK: full screen or windowed, and the chosen mode's size (windowed too),
// or the desktop's size for the desktop entry when full screen.
void StoreScreenChoice(HWND dialog, MainWindow& mainWindow, RendererHost& rendererHost) {
    // Has to come before the list is evaluated, because the desktop entry below asks IsFullScreen.
    mainWindow.SetFullScreen(IsDlgButtonChecked(dialog, kWindowedCheck) != BST_CHECKED);
    const int entry = SelectedEntry(dialog, kResolutionList);
    // Covers no selection (-1) and the fixed window entry, which has no place in modeIndexList.
    // The window then keeps the size it already has.
    if (rendererHost.GetModeCount() == 0 || entry < 0 ||
        static_cast<std::size_t>(entry) >= modeIndexList.size()) {
        return;
    }
    const uint32_t mode = modeIndexList[static_cast<std::size_t>(entry)];
    if (mode == kDesktopEntry) {
        // Windowed, the desktop entry leaves the window at its first size.
        if (mainWindow.IsFullScreen()) {
            mainWindow.SetDesktopCover(GetSystemMetrics(SM_CXSCREEN),
                                       GetSystemMetrics(SM_CYSCREEN));
        }
        return;
    }
    mainWindow.SetHeight(static_cast<LONG>(rendererHost.GetModeHeight(mode)));
    mainWindow.SetWidth(static_cast<LONG>(rendererHost.GetModeWidth(mode)));
    rendererHost.SetSelectedMode(mode);
}

// OK: the choices go to the main window, the renderer host and the sound interface. False
// when the switch to the built-in no-sound system fails.
bool StoreChoices(HWND dialog) {
    // The screen choice is stored before the sound steps, so it stays in effect even when one of
    // those fails and the result is false.
    MainWindow* mainWindow = MainWindow::current();
    RendererHost* rendererHost = RendererHost::current();
    SoundHost* soundHost = SoundHost::current();
    if (mainWindow == nullptr || rendererHost == nullptr || soundHost == nullptr) {
        return false;
    }
    StoreScreenChoice(dialog, *mainWindow, *rendererHost);

    if (IsDlgButtonChecked(dialog, kNoSoundCheck) == BST_CHECKED && !soundHost->IsNoSound()) {
        if (!soundHost->ChangeSoundSystem(kSoundNone)) {
            LogFailed();
            soundHost->Show();
            return false;
        }
    }
    // Fetched only after the possible change of system, which deletes the earlier interface; a
    // pointer taken before it would dangle.
    SoundInterface* sound = soundHost->GetSound();
    if (sound == nullptr) {
        return false;
    }
    sound->SetDevice(SelectedEntry(dialog, kSoundDeviceList));
    sound->SetOption(SelectedEntry(dialog, kChannelsList) == kSecondEntry ? kSoundOptionMono
                                                                          : kSoundOptionStereo);
    sound->SetOption(SelectedEntry(dialog, kSampleWidthList) == kSecondEntry ? kSoundOption8Bit
                                                                             : kSoundOption16Bit);
    sound->SetFrequency(SelectedEntry(dialog, kFrequencyList) == kSecondEntry ? 22050 : 44100);
    return true;
}

} // namespace

INT_PTR SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        // The sound part is filled only when the display part succeeded. EndDialog merely marks
        // the dialog for closing, so the procedure still returns normally.
        if (!FillDisplayPart(dialog)) {
            EndDialog(dialog, 0);
        } else if (!FillSoundPart(dialog)) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // StoreChoices runs before EndDialog, while the controls can still be read. If storing
            // fails, the dialog ends with 0, which the caller cannot tell from Cancel.
            EndDialog(dialog, StoreChoices(dialog) ? 1 : 0);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case kNoSoundCheck:
            if (HIWORD(wParam) != BN_CLICKED) {
                return FALSE;
            }
            EnableSoundLists(
                dialog, IsDlgButtonChecked(dialog, kNoSoundCheck) == BST_CHECKED ? FALSE : TRUE);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        // By now OK has already read the list. clear alone keeps the capacity; shrink_to_fit asks
        // for the memory to be given back.
        modeIndexList.clear();
        modeIndexList.shrink_to_fit();
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR RunSetupDialog() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The resources must be registered before DialogBoxParamA looks for the template. -1 is also
    // that function's own failure value, so callers have one value to test.
    if (!RegisterDialogResources(instance)) {
        return -1;
    }
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(kSetupDialogResource), nullptr,
                           SetupDialogProc, 0);
}
