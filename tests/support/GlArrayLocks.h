// For GL tests that draw through the show's mesh code without InitializeGraphics: the compiled
// vertex array entry points of the current context, fetched into the show's pointers
// (toolkit/GraphicsSetup.h), and cleared again. The test links the toolkit and SDL.
#pragma once

#include "toolkit/GraphicsSetup.h"

#include <SDL.h>

// True when the context offers both.
inline bool fetchArrayLocks() {
    glLockArraysEXT =
        reinterpret_cast<PFNGLLOCKARRAYSEXTPROC>(SDL_GL_GetProcAddress("glLockArraysEXT"));
    glUnlockArraysEXT =
        reinterpret_cast<PFNGLUNLOCKARRAYSEXTPROC>(SDL_GL_GetProcAddress("glUnlockArraysEXT"));
    return glLockArraysEXT != nullptr && glUnlockArraysEXT != nullptr;
}

inline void clearArrayLocks() {
    glLockArraysEXT = nullptr;
    glUnlockArraysEXT = nullptr;
}
