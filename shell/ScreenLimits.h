// How large a window or frame the machine can show: the desktop's size and the renderer's
// largest viewport (GL_MAX_VIEWPORT_DIMS), so that a size given on a command line is refused
// at once, before anything that large is made.
#pragma once

#include <string>

struct ScreenLimits {
    int desktopWidth = 0; // 0 when there is no desktop (no display, offscreen)
    int desktopHeight = 0;
    int viewportWidth = 0; // 0 when no context could be made to ask
    int viewportHeight = 0;
};

// The desktop's size (GetSystemMetrics) and the largest viewport, read on the context of a
// small hidden window that is gone again on return.
ScreenLimits ReadScreenLimits();

// Empty when a width x height show fits the limits, else the one-line reason, for instance
// "a 16384x16384 window does not fit the 1280x1024 desktop". what names the thing ("window",
// "full screen", "frame"); onDesktop: it must fit the desktop too. A limit of 0 is not
// checked.
std::string SizeBeyondLimits(int width, int height, const ScreenLimits& limits, const char* what,
                             bool onDesktop);
