#include "platform/win32/Win32MessageBoxGtk.h"

#include "platform/win32/Win32DialogGtk.h"
#include "platform/win32/Win32Internal.h"
#include "platform/win32/Win32State.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

namespace {

GtkMessageType MessageTypeFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
        return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING:
        return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION:
        return GTK_MESSAGE_INFO;
    default:
        return GTK_MESSAGE_OTHER;
    }
}

const char* IconNameFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return "dialog-error";
    case MB_ICONQUESTION:
        return "dialog-question";
    case MB_ICONWARNING:
        return "dialog-warning";
    case MB_ICONINFORMATION:
        return "dialog-information";
    default:
        return nullptr;
    }
}

// A termination signal closes the box as its OK button would.
gboolean OnTerminationSignal(gint, GIOCondition, gpointer box) {
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    return G_SOURCE_REMOVE;
}

} // namespace

bool Win32ShowGtkMessageBox(const std::string& caption, const std::string& text, UINT type) {
    if (!Win32DialogGtk::available()) {
        return false;
    }
    // The text is shown as it is: "%s" keeps any per-cent sign in it from being a format.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageTypeFor(type),
                                            GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    Win32SetGtkWindowIcon(box);
    // GTK 3 no longer draws the type's icon itself: it goes before the text.
    const char* icon = IconNameFor(type);
    GtkWidget* message = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
    GtkWidget* row = gtk_widget_get_parent(message);
    if (icon != nullptr && GTK_IS_BOX(row)) {
        GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
        gtk_widget_set_valign(image, GTK_ALIGN_START);
        gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
        gtk_box_reorder_child(GTK_BOX(row), image, 0);
        gtk_widget_show(image);
    }
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    // A full-screen show window must not hide the box.
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK));
    // Return presses the focused OK button; Escape gives GTK_RESPONSE_DELETE_EVENT.
    // A termination signal, caught before the box or while it is up, closes it as OK does.
    const int wake = Win32TerminationWakeDescriptor();
    const guint watch = wake >= 0 ? g_unix_fd_add(wake, G_IO_IN, OnTerminationSignal, box) : 0;
    gtk_dialog_run(GTK_DIALOG(box));
    if (watch != 0 && g_main_context_find_source_by_id(nullptr, watch) != nullptr) {
        g_source_remove(watch);
    }
    gtk_widget_destroy(box);
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
    return true;
}
