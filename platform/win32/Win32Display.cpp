// Display modes of the primary display. Modes are reported the way Windows stores them: a
// 24-bit-depth visual keeps its pixels in 32 bits, so it is listed as 32 bits per pixel;
// refresh rates are whole hertz (0 when the display does not know its rate); the list runs
// from the smallest mode up, without repeats. A full-screen change succeeds only at exactly
// the size asked for.
#include "platform/win32/Win32State.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace {

// Answers mode queries and size changes for one display on three backends: a list held in the
// state, an offscreen frame buffer, or real SDL modes. The exported functions lock state.mutex and
// then call the Locked helpers, which expect it to be held and must not take it again. Modes are
// normalised before they are compared, so a listed mode and a request meet in the same units. A
// successful change marks the main window's record as fullScreen, and a call with a null mode
// undoes that for each window.
constexpr DWORD kEnumRegistrySettings = 0xFFFFFFFE;
constexpr DWORD kChangeTest = 0x00000002;
constexpr WORD kDevModeSize = 148;
constexpr WORD kDevModeVersion = 0x0401;
constexpr int kPrimaryDisplay = 0;

// The depth as Windows reports it: storage bits per pixel.
DWORD StoredBitsPerPixel(DWORD bitsPerPixel) {
    if (bitsPerPixel == 24) {
        return 32;
    }
    // 15-bit pixels occupy two bytes, so 15 becomes 16; a depth such as 8, 16 or 32 passes through
    // unchanged.
    if (bitsPerPixel == 15) {
        return 16;
    }
    return bitsPerPixel;
}

// Applying this twice changes nothing, since 32 and 16 map to themselves, so callers need not
// track whether a mode was already normalised.
Win32TestMode Normalised(const Win32TestMode& mode) {
    return Win32TestMode{mode.width, mode.height, StoredBitsPerPixel(mode.bitsPerPixel),
                         mode.frequency};
}

bool SameMode(const Win32TestMode& a, const Win32TestMode& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           a.frequency == b.frequency;
}

void AddUnique(std::vector<Win32TestMode>& modes, const Win32TestMode& mode) {
    // Normalising before the comparison folds 640x480 at 24 bits and at 32 bits with the same rate
    // into one entry; the first one seen keeps its place.
    Win32TestMode normal = Normalised(mode);
    for (const Win32TestMode& existing : modes) {
        if (SameMode(existing, normal)) {
            return;
        }
    }
    modes.push_back(normal);
}

Win32TestMode FromSdl(const SDL_DisplayMode& mode) {
    // Bytes come first because SDL can give 24 significant bits for a format stored in 4 bytes,
    // which must count as 32. Formats under two bytes fall back to the bit count, so an 8-bit
    // indexed mode stays 8.
    DWORD bits = SDL_BYTESPERPIXEL(mode.format) >= 2 ? SDL_BYTESPERPIXEL(mode.format) * 8u
                                                     : SDL_BITSPERPIXEL(mode.format);
    return Win32TestMode{static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), bits,
                         mode.refresh_rate > 0 ? static_cast<DWORD>(mode.refresh_rate) : 0u};
}

// A position in this list is the mode number callers of EnumDisplaySettingsA see, and the value
// nullCurrentMode holds. The list is rebuilt on each call; the null backend keeps the order of
// nullModes, and failed video start-up gives an empty list.
std::vector<Win32TestMode> ModesLocked(Win32State& state) {
    std::vector<Win32TestMode> modes;
    if (state.backend == Win32Backend::Null) {
        for (const Win32TestMode& mode : state.nullModes) {
            AddUnique(modes, mode);
        }
        return modes;
    }
    if (!Win32EnsureVideoLocked(state)) {
        return modes;
    }
    // A negative count, SDL's error result, never enters the loop and leaves the list empty.
    int count = SDL_GetNumDisplayModes(kPrimaryDisplay);
    // SDL lists the largest mode first.
    for (int i = count - 1; i >= 0; --i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(kPrimaryDisplay, i, &mode) == 0) {
            AddUnique(modes, FromSdl(mode));
        }
    }
    return modes;
}

bool CurrentModeLocked(Win32State& state, bool desktop, Win32TestMode* current) {
    if (state.backend == Win32Backend::Null) {
        std::vector<Win32TestMode> modes = ModesLocked(state);
        if (modes.empty()) {
            return false;
        }
        // Entry 0 plays the desktop mode, and a negative nullCurrentMode means no change is in
        // effect. With three modes and nullCurrentMode 2, the current mode is entry 2 and the
        // desktop is entry 0; an index past the end also falls back to entry 0.
        size_t index =
            desktop || state.nullCurrentMode < 0 ? 0 : static_cast<size_t>(state.nullCurrentMode);
        *current = modes[index < modes.size() ? index : 0];
        return true;
    }
    if (!Win32EnsureVideoLocked(state)) {
        return false;
    }
    SDL_DisplayMode mode{};
    int result = desktop ? SDL_GetDesktopDisplayMode(kPrimaryDisplay, &mode)
                         : SDL_GetCurrentDisplayMode(kPrimaryDisplay, &mode);
    if (result != 0) {
        return false;
    }
    *current = Normalised(FromSdl(mode));
    return true;
}

void Describe(const Win32TestMode& mode, DEVMODEA* out) {
    std::memset(out, 0, sizeof(DEVMODEA));
    std::memcpy(out->dmDeviceName, "DISPLAY", sizeof("DISPLAY"));
    out->dmSpecVersion = kDevModeVersion;
    out->dmSize = kDevModeSize;
    // These bits name the four fields filled below. A caller can hand the structure back to
    // ChangeDisplaySettingsA, which reads the same bits to tell which values were asked for.
    out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    out->dmBitsPerPel = mode.bitsPerPixel;
    out->dmPelsWidth = mode.width;
    out->dmPelsHeight = mode.height;
    out->dmDisplayFrequency = mode.frequency;
}

// Whether a listed mode satisfies the request: the size exactly; depth and rate only where
// the request names them and both sides know them.
bool Satisfies(const Win32TestMode& mode, const DEVMODEA& request) {
    if (mode.width != request.dmPelsWidth || mode.height != request.dmPelsHeight) {
        return false;
    }
    // The requested depth is converted as the listed ones were, so asking for 24 matches a mode
    // listed as 32. Zero leaves the depth open.
    if ((request.dmFields & DM_BITSPERPEL) != 0 && request.dmBitsPerPel != 0 &&
        StoredBitsPerPixel(request.dmBitsPerPel) != mode.bitsPerPixel) {
        return false;
    }
    // Rates 0 and 1 both stand for the hardware default, so only larger values restrict the
    // choice. A request for 60 accepts a mode of unknown rate (0) but not one of 75.
    if ((request.dmFields & DM_DISPLAYFREQUENCY) != 0 && request.dmDisplayFrequency > 1 &&
        mode.frequency != 0 && request.dmDisplayFrequency != mode.frequency) {
        return false;
    }
    return true;
}

// Returns the first parentless, non-internal window in the order of state.windows. The pointer
// leads into that container, so use it only while the lock is held.
Win32WindowRecord* MainWindowLocked(Win32State& state) {
    for (auto& entry : state.windows) {
        if (!entry.second.internal && entry.second.parent == nullptr) {
            return &entry.second;
        }
    }
    return nullptr;
}

void RestoreLocked(Win32State& state) {
    state.nullCurrentMode = -1;
    for (auto& entry : state.windows) {
        Win32WindowRecord& record = entry.second;
        if (!record.fullScreen) {
            continue;
        }
        record.fullScreen = false;
        if (record.sdlWindow != nullptr && state.backend == Win32Backend::Sdl) {
            SDL_SetWindowFullscreen(record.sdlWindow, 0);
            // The record still holds the windowed size, because SdlFullScreen resizes the SDL
            // window without writing the mode's size into the record.
            SDL_SetWindowSize(record.sdlWindow, record.width, record.height);
        }
    }
}

// The caller must hold the lock and pass a window that has an SDL window. Either the window ends
// up full screen at the mode's exact size, or it is set back to its recorded size and the call
// fails.
LONG SdlFullScreen(Win32WindowRecord& window, const DEVMODEA& request) {
    int count = SDL_GetNumDisplayModes(kPrimaryDisplay);
    SDL_DisplayMode chosen{};
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(kPrimaryDisplay, i, &mode) == 0 &&
            Satisfies(Normalised(FromSdl(mode)), request)) {
            // The raw SDL mode is kept, not the normalised copy, because SDL_SetWindowDisplayMode
            // needs its own pixel format and driver data.
            chosen = mode;
            found = true;
        }
    }
    if (!found) {
        return DISP_CHANGE_FAILED;
    }
    SDL_SetWindowSize(window.sdlWindow, chosen.w, chosen.h);
    if (SDL_SetWindowDisplayMode(window.sdlWindow, &chosen) != 0 ||
        SDL_SetWindowFullscreen(window.sdlWindow, SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowSize(window.sdlWindow, window.width, window.height);
        return DISP_CHANGE_FAILED;
    }
    // Lets SDL process pending window events first, so that the size measured next reflects the
    // switch.
    SDL_PumpEvents();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window.sdlWindow, &width, &height);
    if (width != chosen.w || height != chosen.h) {
        // A different size was given silently: every pixel drawn would not be kept.
        SDL_SetWindowFullscreen(window.sdlWindow, 0);
        SDL_SetWindowSize(window.sdlWindow, window.width, window.height);
        return DISP_CHANGE_FAILED;
    }
    window.fullScreen = true;
    return DISP_CHANGE_SUCCESSFUL;
}

} // namespace

extern "C" {

BOOL EnumDisplaySettingsA(LPCSTR device, DWORD modeNumber, DEVMODEA* mode) {
    (void)device;
    if (mode == nullptr) {
        return FALSE;
    }
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32TestMode found{};
    if (modeNumber == ENUM_CURRENT_SETTINGS || modeNumber == kEnumRegistrySettings) {
        if (!CurrentModeLocked(state, modeNumber == kEnumRegistrySettings, &found)) {
            return FALSE;
        }
    } else {
        std::vector<Win32TestMode> modes = ModesLocked(state);
        // A number past the end returns FALSE, which is how a caller counting up from 0 finds the
        // end of the list.
        if (modeNumber >= modes.size()) {
            return FALSE;
        }
        found = modes[modeNumber];
    }
    Describe(found, mode);
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (mode == nullptr) {
        ++state.calls.changeDisplaySettingsRestore;
    } else {
        // The call is recorded before the forced-failure check, so refused attempts are counted
        // too.
        ++state.calls.changeDisplaySettingsWithMode;
        state.calls.lastMode = *mode;
    }
    if (Win32FailsLocked(state, Win32Failure::ChangeDisplaySettings)) {
        return DISP_CHANGE_FAILED;
    }
    if (mode == nullptr) {
        RestoreLocked(state);
        return DISP_CHANGE_SUCCESSFUL;
    }
    // Works on a copy so that filling in a missing size does not alter the caller's structure. A
    // request naming only a depth of 32 while the display is at 800x600 looks for 800x600 at 32
    // bits.
    DEVMODEA request = *mode;
    Win32TestMode current{};
    bool haveCurrent = CurrentModeLocked(state, false, &current);
    if ((request.dmFields & DM_PELSWIDTH) == 0) {
        request.dmPelsWidth = haveCurrent ? current.width : 0;
    }
    if ((request.dmFields & DM_PELSHEIGHT) == 0) {
        request.dmPelsHeight = haveCurrent ? current.height : 0;
    }
    Win32WindowRecord* window = MainWindowLocked(state);
    if (state.backend == Win32Backend::Null) {
        std::vector<Win32TestMode> modes = ModesLocked(state);
        for (size_t i = 0; i < modes.size(); ++i) {
            if (Satisfies(modes[i], request)) {
                // A test request reports the same match but leaves the mode and the window flag
                // alone. Without a window the null backend still accepts the change.
                if ((flags & kChangeTest) == 0) {
                    state.nullCurrentMode = static_cast<int>(i);
                    if (window != nullptr) {
                        window->fullScreen = true;
                    }
                }
                return DISP_CHANGE_SUCCESSFUL;
            }
        }
        return DISP_CHANGE_FAILED;
    }
    if (window == nullptr || window->sdlWindow == nullptr) {
        return DISP_CHANGE_FAILED;
    }
    if (state.backend == Win32Backend::Offscreen) {
        // Nothing to switch: the frame buffer was made at the window's size, so only a
        // window of exactly that size can be "full screen".
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window->sdlWindow, &width, &height);
        // Only the size is compared here; the requested depth and rate play no part on this
        // backend.
        if (static_cast<DWORD>(width) != request.dmPelsWidth ||
            static_cast<DWORD>(height) != request.dmPelsHeight) {
            return DISP_CHANGE_FAILED;
        }
        if ((flags & kChangeTest) == 0) {
            window->fullScreen = true;
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    // A test looks only at the list. The real change can still be refused later, when SDL rejects
    // the mode or the drawable comes out at another size.
    if ((flags & kChangeTest) != 0) {
        std::vector<Win32TestMode> modes = ModesLocked(state);
        for (const Win32TestMode& listed : modes) {
            if (Satisfies(listed, request)) {
                return DISP_CHANGE_SUCCESSFUL;
            }
        }
        return DISP_CHANGE_FAILED;
    }
    return SdlFullScreen(*window, request);
}

int GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) {
        return 0;
    }
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32TestMode desktop{};
    // Asks for the desktop mode, not the current one, so on the null backend the answer stays at
    // entry 0 during a full-screen change.
    if (!CurrentModeLocked(state, true, &desktop)) {
        return 0;
    }
    return static_cast<int>(index == SM_CXSCREEN ? desktop.width : desktop.height);
}

} // extern "C"
