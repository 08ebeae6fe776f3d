// MessageBoxA: a modal GTK message box where GTK can open the display, SDL's own box where
// it cannot, and "TITLE: text" on standard error in every case; or the test recorder alone
// while one is set.
#include "platform/win32/Win32Internal.h"
#include "platform/win32/Win32MessageBoxGtk.h"
#include "platform/win32/Win32State.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

Uint32 SdlFlagsFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION:
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

// "TITLE: text"; once the entry point has stored the program's arguments, one line
// "program: text" instead (the title too unless it is "ERROR"), its line breaks made blanks.
void WriteToStandardError(const std::string& caption, const std::string& text) {
    if (__argc > 0 && __argv != nullptr && __argv[0] != nullptr) {
        std::string program = __argv[0];
        program = program.substr(program.find_last_of('/') + 1);
        std::string line = caption == "ERROR" ? text : caption + ": " + text;
        std::string joined;
        for (char c : line) {
            if (c == '\n') {
                while (!joined.empty() && joined.back() == ' ') {
                    joined.pop_back();
                }
                joined += ' ';
            } else if (c != ' ' || joined.empty() || joined.back() != ' ') {
                joined += c;
            }
        }
        std::fprintf(stderr, "%s: %s\n", program.c_str(), joined.c_str());
    } else {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    std::fflush(stderr);
}

} // namespace

bool Win32HasDisplay() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return Win32HasUserDisplayLocked(state);
}

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string body = text == nullptr ? "" : text;
    std::string title = caption == nullptr ? "Error" : caption;
    Win32State& state = Win32GlobalState();
    Win32MessageBoxRecorder recorder;
    SDL_Window* parent = nullptr;
    bool showBox = false;
    bool cursorHidden = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        recorder = state.recorder;
        if (!recorder) {
            showBox = Win32HasUserDisplayLocked(state);
            if (Win32WindowRecord* record = Win32FindWindowLocked(state, owner)) {
                parent = record->sdlWindow;
            }
            // A full-screen window would cover a box without a parent.
            for (const auto& entry : state.windows) {
                if (parent == nullptr && entry.second.fullScreen) {
                    parent = entry.second.sdlWindow;
                }
            }
            cursorHidden = state.cursorCounter < 0;
        }
    }
    if (recorder) {
        recorder(body, title);
        return IDOK;
    }
    // The text goes to standard error as well, where a user who started the program from a
    // terminal (or a service manager's log) finds it after the box has gone.
    WriteToStandardError(title, body);
    if (showBox) {
        if (cursorHidden) {
            SDL_ShowCursor(SDL_ENABLE); // the user has to reach the button
        }
        if (!Win32ShowGtkMessageBox(title, body, type)) {
            SDL_ShowSimpleMessageBox(SdlFlagsFor(type), title.c_str(), body.c_str(), parent);
        }
        if (cursorHidden) {
            SDL_ShowCursor(SDL_DISABLE);
        }
    }
    return IDOK;
}
