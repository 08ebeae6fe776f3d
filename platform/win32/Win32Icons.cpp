// The program's icons: pictures in its folder, drawn by GDK's picture loaders (SVG among
// them) at one size, shown by SDL windows and GTK windows alike.
#include "platform/win32/Win32State.h"

#include <SDL.h>
#include <gtk/gtk.h>

#include <cstring>

namespace {

// Bounding square in pixels: the loader keeps the picture's proportions, so a 200x100 file comes
// out as 64x32.
constexpr int kIconSide = 64;

} // namespace

bool Win32LoadIconPicture(const std::string& path, Win32IconRecord& icon) {
    GError* error = nullptr;
    GdkPixbuf* picture =
        gdk_pixbuf_new_from_file_at_size(path.c_str(), kIconSide, kIconSide, &error);
    if (picture == nullptr) {
        g_clear_error(&error);
        return false;
    }
    // Adds an opaque alpha channel where the picture has none, so four bytes per pixel hold for
    // every format.
    GdkPixbuf* rgba = gdk_pixbuf_add_alpha(picture, FALSE, 0, 0, 0);
    g_object_unref(picture);
    if (rgba == nullptr) {
        return false;
    }
    icon.width = gdk_pixbuf_get_width(rgba);
    icon.height = gdk_pixbuf_get_height(rgba);
    const int stride = gdk_pixbuf_get_rowstride(rgba);
    const guchar* pixels = gdk_pixbuf_read_pixels(rgba);
    const std::size_t row = static_cast<std::size_t>(icon.width) * 4;
    icon.rgba.resize(row * static_cast<std::size_t>(icon.height));
    // Rows are copied singly because the pixbuf's stride may include padding, while both window
    // functions below take a pitch of exactly width * 4.
    for (int y = 0; y < icon.height; ++y) {
        std::memcpy(&icon.rgba[row * static_cast<std::size_t>(y)],
                    pixels + static_cast<std::ptrdiff_t>(stride) * y, row);
    }
    g_object_unref(rgba);
    return icon.width > 0 && icon.height > 0;
}

void Win32SetSdlWindowIcon(SDL_Window* window, const Win32IconRecord& icon) {
    // The surface borrows the record's pixels instead of copying them; SDL makes its own copy when
    // the icon is set, so the record need only outlive this call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

void Win32SetGtkWindowIcon(void* gtkWindow) {
    Win32IconRecord icon;
    {
        Win32State& state = Win32GlobalState();
        std::lock_guard<std::mutex> lock(state.mutex);
        auto found = state.icons.find(reinterpret_cast<uintptr_t>(state.programIcon));
        if (found == state.icons.end()) {
            return;
        }
        // Copied out so that the GTK calls below run without the mutex.
        icon = found->second;
    }
    // GBytes copies the pixels and the pixbuf holds its own reference to them, so they outlast the
    // local record.
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* picture = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                   icon.height, icon.width * 4);
    g_bytes_unref(bytes);
    if (picture != nullptr) {
        gtk_window_set_icon(GTK_WINDOW(gtkWindow), picture);
        g_object_unref(picture);
    }
}
