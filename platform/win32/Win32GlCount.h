// Counts of the GL calls a program makes, for the capture tool's timedemo: every draw call
// (glBegin, glDrawArrays, glDrawElements, glDrawRangeElements, glMultiDrawArrays,
// glMultiDrawElements, glCallList and each list of glCallLists; a display list counts as one
// draw, whatever it holds) and every state change among glEnable, glDisable,
// glEnableClientState, glDisableClientState, glBindTexture, glBlendFunc, glDepthMask,
// glColorMask, glCullFace, glPolygonMode, glPushAttrib and glPopAttrib.
//
// The counting sits between the program's own code and the GL library: linking the library
// corvane_win32_glcount into an executable routes those calls of every object linked into it
// through counting wrappers that call the GL unchanged. Only such an executable may call
// Win32ReadGlCounts; calls made inside shared libraries and run-time modules are not counted.
#pragma once

#include <cstdint>

struct Win32GlCounts {
    uint64_t drawCalls = 0;
    uint64_t stateChanges = 0;
};

// The counts since the process started (the GL is used from one thread).
Win32GlCounts Win32ReadGlCounts();
