// The message queue shared by the program and both modules. PeekMessageA takes, in this
// order: posted messages (PostMessageA, any thread), window-system events converted to
// messages (a termination signal among them, as a close request), due timers (synthesised
// here, so timer callbacks run on the thread that dispatches them), and last the quit message.
#include "platform/win32/Win32Signals.h"
#include "platform/win32/Win32State.h"

#include <SDL.h>

#include <algorithm>

namespace {

// Bounds in milliseconds for a timer's period. The upper one is the largest positive 32-bit value,
// so the signed comparison in TakeTimerLocked can still tell a future due time from a past one.
constexpr DWORD kMinimumTimerPeriod = 10;
constexpr DWORD kMaximumTimerPeriod = 0x7FFFFFFF;
constexpr WPARAM kNoKey = 0;

// Maps an SDL key to a Windows virtual key code, or kNoKey for a key the layer doesn't pass on.
// The range checks rely on SDL numbering these keys consecutively: F5 gives 0x70 + 4 = 0x74,
// keypad 3 gives 0x61 + 2 = 0x63. Left and right modifiers share one code.
WPARAM VirtualKeyFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<WPARAM>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<WPARAM>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<WPARAM>(0x70 + (key - SDLK_F1));
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<WPARAM>(0x61 + (key - SDLK_KP_1));
    }
    switch (key) {
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_TAB:
        return 0x09;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
        return 0x12;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_END:
        return 0x23;
    case SDLK_HOME:
        return 0x24;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return 0x26;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_DELETE:
        return 0x2E;
    // Keypad 0 stands alone because SDL numbers it after keypad 9, while its virtual key code
    // comes before that of keypad 1.
    case SDLK_KP_0:
        return 0x60;
    default:
        return kNoKey;
    }
}

// The character TranslateMessage derives from a key, or 0.
char CharacterFor(WPARAM virtualKey, bool shifted) {
    // Letter keys carry the upper-case code, so unshifted 'Q' (0x51) becomes 0x51 - 0x41 + 0x61 =
    // 0x71, 'q'. The shift state affects letters only.
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<char>(shifted ? virtualKey : virtualKey - 'A' + 'a');
    }
    if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE ||
        virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == 0x08 ||
        virtualKey == 0x09) {
        return static_cast<char>(virtualKey);
    }
    return 0;
}

// Finds the window an SDL event belongs to. Records without an SDL window, such as dialogs and
// their controls, are skipped; null means that no record has one. An id of 0 asks for the fallback
// window directly.
HWND WindowForSdlIdLocked(Win32State& state, Uint32 sdlId) {
    HWND first = nullptr;
    for (const auto& entry : state.windows) {
        SDL_Window* sdlWindow = entry.second.sdlWindow;
        if (sdlWindow == nullptr) {
            continue;
        }
        if (sdlId != 0 && SDL_GetWindowID(sdlWindow) == sdlId) {
            return reinterpret_cast<HWND>(entry.first);
        }
        if (first == nullptr) {
            first = reinterpret_cast<HWND>(entry.first);
        }
    }
    // Events without a known window (pushed by hand, or a quit request) go to the first
    // window, which is the main window.
    return first;
}

// Turns one SDL event into at most one message on the input queue. Events that have no case here
// are dropped, as are keys without a virtual key code.
void ConvertEventLocked(Win32State& state, const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WPARAM key = VirtualKeyFor(event.key.keysym.sym);
        HWND window = WindowForSdlIdLocked(state, event.key.windowID);
        if (key == kNoKey || window == nullptr) {
            return;
        }
        // The key message's lParam: repeat count 1 in the low word, the low byte of SDL's scancode
        // in bits 16 to 23. Escape (SDL scancode 41) gives 0x00290001 on its first press.
        LPARAM info = 1 | (static_cast<LPARAM>(event.key.keysym.scancode & 0xFF) << 16);
        if (event.type == SDL_KEYUP) {
            // Bits 30 and 31 both mark a release: the key was down before and is now going up. For
            // Escape the low 32 bits become 0xC0290001.
            info |= static_cast<LPARAM>(3) << 30;
            Win32QueueInputLocked(state, window, WM_KEYUP, key, info);
        } else {
            // Bit 30 alone tells the program that the key was already down, so it can ignore
            // auto-repeat.
            if (event.key.repeat != 0) {
                info |= static_cast<LPARAM>(1) << 30;
            }
            Win32QueueInputLocked(state, window, WM_KEYDOWN, key, info);
        }
        return;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (HWND window = WindowForSdlIdLocked(state, event.window.windowID)) {
                Win32QueueInputLocked(state, window, WM_CLOSE, 0, 0);
            }
        }
        return;
    case SDL_QUIT:
        if (HWND window = WindowForSdlIdLocked(state, 0)) {
            Win32QueueInputLocked(state, window, WM_CLOSE, 0, 0);
        }
        return;
    default:
        return;
    }
}

// Drains SDL's whole queue into state.input, so events that a caller's filter doesn't match wait
// there instead of being lost. SDL wants its events polled on the thread that started video; a
// peek on another thread skips this step but still reads the shared queues.
void PumpEventsLocked(Win32State& state) {
    if (!state.videoReady || state.videoThread != std::this_thread::get_id()) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ConvertEventLocked(state, event);
    }
}

// A termination signal becomes one close request to the first top-level window (the main
// window), as soon as one exists.
void DeliverTerminationLocked(Win32State& state) {
    if (state.terminationDelivered || Win32TerminationSignal() == 0) {
        return;
    }
    for (const auto& entry : state.windows) {
        // No SDL window is needed, so the request also arrives on a backend without video. While
        // no window qualifies, the flag stays false and the next peek tries again.
        if (!entry.second.internal && entry.second.parent == nullptr) {
            Win32QueueInputLocked(state, reinterpret_cast<HWND>(entry.first), WM_CLOSE, 0, 0);
            state.terminationDelivered = true;
            return;
        }
    }
}

// The filter of PeekMessageA: a null window accepts messages for all windows, a range of 0 to 0
// accepts every message, and otherwise both ends of the range are included.
bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
    if (window != nullptr && message.hwnd != window) {
        return false;
    }
    return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
}

// Takes the oldest matching message and leaves the ones it passes over in their order. Without
// PM_REMOVE the message is only copied, and the next peek finds it again.
bool TakeFrom(std::deque<MSG>& queue, MSG* message, HWND window, UINT first, UINT last,
              UINT remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (Matches(*it, window, first, last)) {
            *message = *it;
            if ((remove & PM_REMOVE) != 0) {
                queue.erase(it);
            }
            return true;
        }
    }
    return false;
}

// Builds a WM_TIMER for the first due timer in list order that passes the filter. Nothing is
// queued for timers, so a slow program doesn't pile up ticks.
bool TakeTimerLocked(Win32State& state, MSG* message, HWND window, UINT first, UINT last,
                     UINT remove) {
    DWORD now = Win32TickCountLocked(state);
    for (Win32TimerRecord& timer : state.timers) {
        // The signed difference survives the wrap of the tick count: with now = 0xFFFFFFFB and due
        // = 5 it is -10, so the timer still waits, although now is the larger unsigned number.
        if (static_cast<int32_t>(now - timer.due) < 0) {
            continue;
        }
        MSG candidate = Win32MakeMessageLocked(state, timer.window, WM_TIMER, timer.id,
                                               reinterpret_cast<LPARAM>(timer.procedure));
        if (!Matches(candidate, window, first, last)) {
            continue;
        }
        *message = candidate;
        if ((remove & PM_REMOVE) != 0) {
            // With a period of 10, a timer due at 100 but taken at 135 is next due at 145; the
            // ticks between are skipped.
            timer.due = now + timer.period; // one WM_TIMER per due time, however late
        }
        return true;
    }
    return false;
}

Win32TimerRecord* FindTimerLocked(Win32State& state, HWND window, UINT_PTR id) {
    for (Win32TimerRecord& timer : state.timers) {
        if (timer.window == window && timer.id == id) {
            return &timer;
        }
    }
    return nullptr;
}

} // namespace

// Queues a key press as if it came from the window system, but with the virtual key given
// directly. The lParam of 1 is a repeat count of one with no scancode. No release follows, and an
// unknown window is ignored.
void Win32InjectKey(HWND window, WPARAM virtualKey) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (Win32FindWindowLocked(state, window) != nullptr) {
        Win32QueueInputLocked(state, window, WM_KEYDOWN, virtualKey, 1);
    }
}

void Win32InjectCloseRequest(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (Win32FindWindowLocked(state, window) != nullptr) {
        Win32QueueInputLocked(state, window, WM_CLOSE, 0, 0);
    }
}

extern "C" {

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
    if (message == nullptr) {
        return FALSE;
    }
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Both steps fill state.input before it is searched, so a new event or signal can be returned
    // by this same call.
    PumpEventsLocked(state);
    DeliverTerminationLocked(state);
    // The short-circuit sets the priority and ensures that one call takes at most one message: a
    // due timer is looked at only when neither queue has a match.
    if (TakeFrom(state.posted, message, window, first, last, remove) ||
        TakeFrom(state.input, message, window, first, last, remove) ||
        TakeTimerLocked(state, message, window, first, last, remove)) {
        return TRUE;
    }
    MSG quit =
        Win32MakeMessageLocked(state, nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0);
    // The quit message ignores the message range (never the window filter, as on Windows).
    if (state.quitPending && window == nullptr) {
        *message = quit;
        if ((remove & PM_REMOVE) != 0) {
            state.quitPending = false;
        }
        return TRUE;
    }
    return FALSE;
}

// Turns a WM_KEYDOWN into an extra WM_CHAR with the same window, lParam and time. The key message
// itself is unchanged and still has to be dispatched.
BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || message->message != WM_KEYDOWN) {
        return FALSE;
    }
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // SDL's modifier state is read only while video runs; without it letters come out in lower
    // case.
    bool shifted = state.videoReady && (SDL_GetModState() & (KMOD_SHIFT | KMOD_CAPS)) != 0;
    char character = CharacterFor(message->wParam, shifted);
    if (character == 0) {
        return FALSE;
    }
    MSG translated = *message;
    translated.message = WM_CHAR;
    translated.wParam = static_cast<WPARAM>(static_cast<unsigned char>(character));
    state.posted.push_front(translated); // the character comes before anything posted later
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    Win32State& state = Win32GlobalState();
    WNDPROC procedure = nullptr;
    TIMERPROC timerProcedure = nullptr;
    DWORD now = 0;
    {
        // The lock covers only the lookup. Procedures and callbacks call back into the layer,
        // which takes the same non-recursive mutex, so calling them under it would deadlock.
        std::lock_guard<std::mutex> lock(state.mutex);
        now = Win32TickCountLocked(state);
        if (message->message == WM_TIMER && message->lParam != 0) {
            // Only a live timer's own callback is called: a posted WM_TIMER cannot make the
            // layer jump to an arbitrary address.
            Win32TimerRecord* timer = FindTimerLocked(state, message->hwnd, message->wParam);
            if (timer != nullptr && reinterpret_cast<LPARAM>(timer->procedure) == message->lParam) {
                timerProcedure = timer->procedure;
            }
        } else if (Win32WindowRecord* record = Win32FindWindowLocked(state, message->hwnd)) {
            procedure = record->procedure;
        }
    }
    if (timerProcedure != nullptr) {
        timerProcedure(message->hwnd, WM_TIMER, message->wParam, now);
        return 0;
    }
    if (procedure != nullptr) {
        return procedure(message->hwnd, message->message, message->wParam, message->lParam);
    }
    return 0;
}

// Calls the procedure at once on the caller's thread, past both queues and outside the lock. An
// unknown window gives 0, which looks the same as a procedure that returned 0.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32State& state = Win32GlobalState();
    WNDPROC procedure = nullptr;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (Win32WindowRecord* record = Win32FindWindowLocked(state, window)) {
            procedure = record->procedure;
        }
    }
    return procedure == nullptr ? 0 : procedure(window, message, wParam, lParam);
}

// Null is accepted as a window: such a message is seen only by a peek without a window filter. A
// handle that isn't known is refused.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (window != nullptr && Win32FindWindowLocked(state, window) == nullptr) {
        return FALSE;
    }
    state.posted.push_back(Win32MakeMessageLocked(state, window, message, wParam, lParam));
    return TRUE;
}

// Sets a flag instead of queueing, so pending messages are handled first, and repeated calls
// before the quit message is taken yield one WM_QUIT with the latest code.
void PostQuitMessage(int exitCode) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.quitPending = true;
    state.quitCode = exitCode;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (window != nullptr && Win32FindWindowLocked(state, window) == nullptr) {
        return 0;
    }
    if (window == nullptr && proc == nullptr) {
        return 0; // a thread timer without a callback could never be delivered
    }
    // An elapse of 0 becomes 10, and 0xFFFFFFFF becomes 0x7FFFFFFF.
    DWORD period =
        std::min<DWORD>(std::max<DWORD>(elapse, kMinimumTimerPeriod), kMaximumTimerPeriod);
    // The same window and id restart the existing timer with the new callback and period instead
    // of adding a second one.
    Win32TimerRecord* timer = FindTimerLocked(state, window, id);
    if (timer == nullptr) {
        // Without a window the caller's id counts only if it names an existing timer; a new one
        // gets its own number, which KillTimer needs.
        if (window == nullptr) {
            id = state.nextTimerId++;
        }
        state.timers.push_back(Win32TimerRecord{window, id, proc, period, 0});
        timer = &state.timers.back();
    }
    timer->procedure = proc;
    timer->period = period;
    timer->due = Win32TickCountLocked(state) + period;
    // 0 would read as failure. The record keeps id 0, so KillTimer has to be given 0 for this
    // timer, not the 1 returned here.
    if (window != nullptr && id == 0) {
        return 1;
    }
    return id;
}

// A callback timer's WM_TIMER that was already taken but not yet dispatched does nothing after
// this, since DispatchMessageA looks the timer up again.
BOOL KillTimer(HWND window, UINT_PTR id) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (auto it = state.timers.begin(); it != state.timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            state.timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

} // extern "C"
