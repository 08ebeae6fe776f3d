// Device contexts, pixel formats and WGL contexts over SDL's GL contexts. Each window has
// one device context of its own (class style CS_OWNDC), and one pixel format: the visual
// fixed when CreateWindowExA made the SDL window. On the null backend contexts cannot be
// made unless a test allows records-only contexts.
#include "platform/win32/Win32State.h"

#include <SDL.h>

namespace {

// Links three kinds of handle to SDL objects: a device context leads to its window's record and
// SDL window, and a context handle leads to a record holding the SDL context. The usual path is
// GetDC, the pixel format calls, wglCreateContext, wglMakeCurrent, then SwapBuffers, and each step
// finds its window through state.dcs. Which context is current is recorded per thread beside SDL's
// own binding, so the two must change together. The exported functions each take the state lock,
// and the helpers rely on it.
constexpr int kOnlyPixelFormat = 1;

// Returns a reference, so wglMakeCurrent can assign through it. A thread seen for the first time
// gets an entry with no current context.
HGLRC& CurrentContextLocked(Win32State& state) {
    return state.currentContexts[std::this_thread::get_id()];
}

// Null means either an unknown device context or a window whose record is gone. In the second case
// the window handle has already been written.
Win32WindowRecord* WindowOfDcLocked(Win32State& state, HDC dc, HWND* window) {
    auto found = state.dcs.find(reinterpret_cast<uintptr_t>(dc));
    if (found == state.dcs.end()) {
        return nullptr;
    }
    if (window != nullptr) {
        *window = found->second;
    }
    return Win32FindWindowLocked(state, found->second);
}

} // namespace

extern "C" {

HDC GetDC(HWND window) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    Win32WindowRecord* record = Win32FindWindowLocked(state, window);
    if (Win32FailsLocked(state, Win32Failure::GetDC) || record == nullptr) {
        return nullptr;
    }
    // Created on the first call and returned again on later ones. The entry in state.dcs is the
    // way back from device context to window that the other calls depend on.
    if (record->dc == nullptr) {
        record->dc = reinterpret_cast<HDC>(Win32NewHandleLocked(state));
        state.dcs[reinterpret_cast<uintptr_t>(record->dc)] = window;
    }
    return record->dc;
}

int ReleaseDC(HWND window, HDC dc) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    HWND owner = nullptr;
    // Success requires that the device context belongs to this very window; a valid one from
    // another window returns 0.
    if (Win32FailsLocked(state, Win32Failure::ReleaseDC) ||
        WindowOfDcLocked(state, dc, &owner) == nullptr || owner != window) {
        return 0;
    }
    return 1; // the window's own device context stays valid for its lifetime
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Recorded ahead of the checks, so a descriptor that gets refused is still kept in the call
    // record.
    if (descriptor != nullptr) {
        state.calls.lastPixelFormat = *descriptor;
    }
    // Of the descriptor only the OpenGL flag decides; depth, colour and other wishes are not
    // compared, because there is just one format to offer.
    if (Win32FailsLocked(state, Win32Failure::ChoosePixelFormat) || descriptor == nullptr ||
        WindowOfDcLocked(state, dc, nullptr) == nullptr ||
        (descriptor->dwFlags & PFD_SUPPORT_OPENGL) == 0) {
        return 0;
    }
    return kOnlyPixelFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    (void)descriptor;
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Nothing is stored, so setting format 1 again on the same device context succeeds again.
    if (Win32FailsLocked(state, Win32Failure::SetPixelFormat) || format != kOnlyPixelFormat ||
        WindowOfDcLocked(state, dc, nullptr) == nullptr) {
        return FALSE;
    }
    return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    HWND window = nullptr;
    Win32WindowRecord* record = WindowOfDcLocked(state, dc, &window);
    if (Win32FailsLocked(state, Win32Failure::CreateContext) || record == nullptr) {
        return nullptr;
    }
    Win32ContextRecord context;
    context.window = window;
    if (state.backend == Win32Backend::Null || record->sdlWindow == nullptr) {
        // A context without an SDL context is allowed only on the null backend with
        // allowNullContexts set. On the other backends a window lacking an SDL window makes the
        // call fail.
        if (state.backend != Win32Backend::Null || !state.allowNullContexts) {
            return nullptr;
        }
    } else {
        // SDL makes a new context current; a WGL context is made current only on request.
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        context.sdlContext = SDL_GL_CreateContext(record->sdlWindow);
        if (context.sdlContext == nullptr) {
            return nullptr;
        }
        // Puts back what was current before. If nothing was, both values are null and the new
        // context is simply released.
        SDL_GL_MakeCurrent(previousWindow, previous);
    }
    // The handle is a number of the layer, not the SDL pointer, so a deleted context is recognised
    // by its missing entry.
    uintptr_t id = Win32NewHandleLocked(state);
    state.contexts[id] = context;
    return reinterpret_cast<HGLRC>(id);
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (Win32FailsLocked(state, Win32Failure::MakeCurrent)) {
        return FALSE;
    }
    HGLRC& current = CurrentContextLocked(state);
    if (context == nullptr) {
        // SDL is called only if this thread has a context on record and video is running;
        // otherwise clearing the record is enough.
        if (current != nullptr && state.videoReady) {
            SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
        }
        current = nullptr;
        return TRUE;
    }
    auto found = state.contexts.find(reinterpret_cast<uintptr_t>(context));
    HWND window = nullptr;
    Win32WindowRecord* record = WindowOfDcLocked(state, dc, &window);
    if (found == state.contexts.end() || record == nullptr) {
        return FALSE;
    }
    if (found->second.sdlContext != nullptr) {
        // Drawing goes to the window of the device context passed in, which need not be the one
        // the context was created with.
        if (record->sdlWindow == nullptr ||
            SDL_GL_MakeCurrent(record->sdlWindow, found->second.sdlContext) != 0) {
            return FALSE;
        }
    }
    // Set only after SDL has agreed, so a failed call leaves the thread's previous context on
    // record.
    current = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto found = state.contexts.find(reinterpret_cast<uintptr_t>(context));
    if (Win32FailsLocked(state, Win32Failure::DeleteContext) || found == state.contexts.end()) {
        return FALSE;
    }
    // The same handle may be on record for several threads, so all entries are checked; one left
    // behind would name a context that no longer exists.
    for (auto& entry : state.currentContexts) {
        if (entry.second != context) {
            continue;
        }
        // Only the calling thread's binding can be released here; another thread's
        // binding is forgotten with the context.
        if (found->second.sdlContext != nullptr && entry.first == std::this_thread::get_id()) {
            SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
        }
        entry.second = nullptr;
    }
    if (found->second.sdlContext != nullptr) {
        SDL_GL_DeleteContext(found->second.sdlContext);
    }
    // Erased last because found is used up to here and becomes invalid with the erase.
    state.contexts.erase(found);
    return TRUE;
}

BOOL wglSwapIntervalEXT(int interval) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    HGLRC current = CurrentContextLocked(state);
    if (current == nullptr) {
        return FALSE;
    }
    auto found = state.contexts.find(reinterpret_cast<uintptr_t>(current));
    // A records-only context has no swap interval to set: the null backend reports success, the
    // others failure.
    if (found == state.contexts.end() || found->second.sdlContext == nullptr) {
        return state.backend == Win32Backend::Null ? TRUE : FALSE;
    }
    if (SDL_GL_SetSwapInterval(interval) == 0) {
        return TRUE;
    }
    // A negative interval asks for adaptive sync, which a driver may lack. If -1 is refused, plain
    // sync (1) is tried; a refused 2 fails at once.
    return interval < 0 && SDL_GL_SetSwapInterval(1) == 0 ? TRUE : FALSE;
}

BOOL SwapBuffers(HDC dc) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Counted before the device context is checked, so failed swaps are included.
    ++state.calls.swapBuffers;
    Win32WindowRecord* record = WindowOfDcLocked(state, dc, nullptr);
    if (record == nullptr) {
        return FALSE;
    }
    // A window without an SDL window has nothing to present, yet the swap still reports success.
    if (record->sdlWindow != nullptr) {
        SDL_GL_SwapWindow(record->sdlWindow);
    }
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // SDL can look up GL functions only once video is up, so before that each name yields null.
    if (!state.videoReady) {
        return nullptr;
    }
    return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
}

} // extern "C"
