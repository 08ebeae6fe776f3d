// What the end-to-end test does on the X display: find a program's top-level window by its
// title, read its pixels, and ask it to close as a window manager would (a WM_DELETE_WINDOW
// client message), which is a close request and not a kill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

class XWindows {
public:
    // Opens the display named by DISPLAY; ok() says whether that worked.
    XWindows();
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool ok() const { return display_ != nullptr; }

    // The first viewable window (searched depth first from the root) whose WM_NAME is the
    // title, other than except, or 0.
    unsigned long findViewable(const std::string& title, unsigned long except = 0);
    // Focuses the window and types the key (an xdotool key name) with xdotool, which is
    // killed after a few seconds if it hangs. False when that did not work.
    static bool pressKey(unsigned long window, const std::string& key);
    // Sends WM_DELETE_WINDOW through WM_PROTOCOLS. False when the window is gone.
    bool requestClose(unsigned long window);
    // The class part of the window's WM_CLASS (the toolkit's program class), or "".
    std::string classOf(unsigned long window);
    // The width of the window's first icon (_NET_WM_ICON), 0 when it has none.
    int iconWidth(unsigned long window);
    // Where the window's top-left corner lies on the screen; false when it is gone.
    bool position(unsigned long window, int* x, int* y);
    // The window's size; false when it cannot be read.
    bool size(unsigned long window, int* width, int* height);
    // The window's pixels as 0xRRGGBB values, row by row; empty when they cannot be read.
    std::vector<uint32_t> pixels(unsigned long window, int* width, int* height);

private:
    std::string nameOf(unsigned long window);
    unsigned long search(unsigned long window, const std::string& title, unsigned long except,
                         int depth);

    _XDisplay* display_ = nullptr;
};
