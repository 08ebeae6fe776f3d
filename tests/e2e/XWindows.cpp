/*
 * Finds windows by title and inspects and drives them over one X connection, opened when the
 * object is made and closed with it. The tree search yields a window number, which the other calls
 * take. Key presses go through the external xdotool command instead, so DISPLAY must name the same
 * server for both. Windows may vanish between two calls, so failed lookups are reported as 0,
 * false or an empty result.
 */
#include "XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

namespace {

// Errors for windows that vanish while they are inspected are expected here.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib's default handler would end the test process; returning lets the failed request reach
    // its caller as a zero status or null.
    return 0;
}

// The root is depth 0, so windows down to four levels below it are compared.
constexpr int kMaxDepth = 4;

} // namespace

XWindows::XWindows() {
    display_ = XOpenDisplay(nullptr);
    if (display_ != nullptr) {
        // The handler applies to the whole process, not just this connection.
        XSetErrorHandler(ignoreErrors);
    }
}

XWindows::~XWindows() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

unsigned long XWindows::findViewable(const std::string& title, unsigned long except) {
    if (display_ == nullptr) {
        return 0;
    }
    return search(DefaultRootWindow(display_), title, except, 0);
}

// Depth first, a parent before its children. The excepted window is not returned, but its children
// are still searched.
unsigned long XWindows::search(unsigned long window, const std::string& title, unsigned long except,
                               int depth) {
    XWindowAttributes attributes{};
    if (window != except && nameOf(window) == title &&
        XGetWindowAttributes(display_, window, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
        return window;
    }
    if (depth >= kMaxDepth) {
        return 0;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Fails when the window is already gone; only this branch ends, and the caller goes on with
    // the siblings.
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    unsigned long found = 0;
    // A match ends the loop rather than returning, so the child list is still freed.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        found = search(children[i], title, except, depth + 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::string XWindows::classOf(unsigned long window) {
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(display_, window, &hint) != 0) {
        if (hint.res_class != nullptr) {
            name = hint.res_class;
        }
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return name;
}

int XWindows::iconWidth(unsigned long window) {
    const Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int width = 0;
    // Reads only the first two items, the width and height of the first icon. Xlib hands format 32
    // data over as longs, even where those have 64 bits, hence the cast below.
    if (XGetWindowProperty(display_, window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr && format == 32 && items == 2) {
        width = static_cast<int>(reinterpret_cast<unsigned long*>(data)[0]);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return width;
}

bool XWindows::position(unsigned long window, int* x, int* y) {
    Window child = 0;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return false;
    }
    // Translates the window's own corner to the root, since its attributes give a position
    // relative to the parent, which may be a frame.
    return XTranslateCoordinates(display_, window, attributes.root, 0, 0, x, y, &child) != 0;
}

std::string XWindows::nameOf(unsigned long window) {
    // WM_NAME may be of any text type (STRING, UTF8_STRING); the titles looked for are ASCII.
    XTextProperty property{};
    std::string name;
    if (XGetWMName(display_, window, &property) != 0 && property.value != nullptr) {
        name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return name;
}

bool XWindows::pressKey(unsigned long window, const std::string& key) {
    // The wait for focus could last forever, so the command is killed after 10 seconds, which
    // gives a nonzero status and false.
    const std::string command =
        "timeout -s KILL 10 xdotool windowfocus --sync " + std::to_string(window) + " key " + key;
    return std::system(command.c_str()) == 0;
}

bool XWindows::requestClose(unsigned long window) {
    if (display_ == nullptr) {
        return false;
    }
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
    // Pushes the event out of Xlib's buffer and waits until the server has handled it.
    XSync(display_, False);
    return sent != 0;
}

bool XWindows::size(unsigned long window, int* width, int* height) {
    XWindowAttributes attributes{};
    if (display_ == nullptr || XGetWindowAttributes(display_, window, &attributes) == 0) {
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

// Rows from the top, so the pixel at x, y has index y * width + x. On failure the sizes stay
// untouched.
std::vector<uint32_t> XWindows::pixels(unsigned long window, int* width, int* height) {
    std::vector<uint32_t> result;
    XWindowAttributes attributes{};
    if (display_ == nullptr || XGetWindowAttributes(display_, window, &attributes) == 0) {
        return result;
    }
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return result;
    }
    *width = attributes.width;
    *height = attributes.height;
    result.reserve(static_cast<size_t>(attributes.width) * static_cast<size_t>(attributes.height));
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            // Keeps the low 24 bits, so unused high bits cannot make equal pictures differ.
            result.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        }
    }
    XDestroyImage(image);
    return result;
}
