/*
 * Puts a Win32DialogModel on the screen as a GTK 3 window and feeds the user's actions back into
 * it. Control runs in a circle: GTK signals reach the user methods, these call the model, and the
 * model reports changes through the view methods, which write to the widgets. Checks and
 * selections are written with updating_ set, so that the signals they raise are not taken for user
 * input. widgets_ and radioLeaders_ use the model's control index, which is how a widget finds its
 * control again. The constructor needs available() to have succeeded, and run() then handles
 * events until the model has ended.
 */
#include "platform/win32/Win32DialogGtk.h"

#include "platform/win32/Win32Internal.h"
#include "platform/win32/Win32State.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <string>

namespace {

// The widget name that scopes the dialog's style sheet to its own window.
constexpr const char* kWindowName = "velorin-win32-dialog";
// The 52 letters whose average width is the horizontal dialog base unit.
constexpr const char* kAverageText = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The closed height of a drop-down list, in dialog units (one line of text and its frame).
constexpr short kDropDownFieldHeight = 12;

Win32DialogGtk* ViewOf(gpointer data) {
    return static_cast<Win32DialogGtk*>(data);
}

void OnClicked(GtkWidget* widget, gpointer data) {
    ViewOf(data)->userClicked(widget);
}

void OnToggled(GtkWidget* widget, gpointer data) {
    ViewOf(data)->userToggled(widget);
}

void OnChanged(GtkWidget* widget, gpointer data) {
    ViewOf(data)->userPicked(widget);
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    // TRUE stops GTK from handling the key any further; FALSE lets the focused widget have it.
    return ViewOf(data)->userKey(event->keyval) ? TRUE : FALSE;
}

gboolean OnTerminationSignal(gint, GIOCondition, gpointer data) {
    ViewOf(data)->terminationRequested();
    return G_SOURCE_REMOVE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    ViewOf(data)->userClose();
    return TRUE; // the procedure decides; the window goes with the dialog
}

bool IsPushButton(Win32ControlKind kind) {
    return kind == Win32ControlKind::PushButton || kind == Win32ControlKind::DefaultPushButton;
}

// Returns a widget that is not yet shown, or null for a radio button or a kind without a case
// here. The constructor skips a control that still has no widget, so its entry in widgets_ stays
// null.
GtkWidget* MakeWidget(const Win32DialogModel::Control& control) {
    const char* text = control.text.c_str();
    switch (control.source.kind) {
    case Win32ControlKind::PushButton:
    case Win32ControlKind::DefaultPushButton:
        return gtk_button_new_with_label(text);
    case Win32ControlKind::GroupBox:
        // Null gives a frame without any label widget, where an empty string would still add an
        // empty label to the border.
        return gtk_frame_new(control.text.empty() ? nullptr : text);
    case Win32ControlKind::Label: {
        GtkWidget* label = gtk_label_new(text);
        // GTK centres a label's text in its area by default; zero on both axes starts it at the
        // top left of the template's rectangle.
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
        return label;
    }
    case Win32ControlKind::DropDownList: {
        // Long entries are cut with an ellipsis: the list keeps the template's width.
        GtkWidget* list = gtk_combo_box_text_new();
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(list));
        for (GList* cell = cells; cell != nullptr; cell = cell->next) {
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
        }
        // The list nodes belong to the caller but the renderers in them do not, so only the nodes
        // are freed.
        g_list_free(cells);
        return list;
    }
    case Win32ControlKind::CheckBox:
        return gtk_check_button_new_with_label(text);
    case Win32ControlKind::RadioButton:
        return nullptr; // made with its group
    }
    return nullptr;
}

} // namespace

bool Win32DialogGtk::available() {
    static const bool started = [] {
        // Has to come before gtk_init_check(), which would otherwise set the locale from the
        // environment.
        gtk_disable_setlocale(); // the program's C locale stays as it is
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return started;
}

// Keeps only a reference, so the model must outlive the view. The constructor does not call
// setView(); that is left to the caller.
Win32DialogGtk::Win32DialogGtk(Win32DialogModel& model) : model_(model) {
    const Win32DialogTemplate& source = model_.source();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window_, kWindowName);
    gtk_window_set_title(GTK_WINDOW(window_), source.caption == nullptr ? "" : source.caption);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    Win32SetGtkWindowIcon(window_);
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
    if ((source.style & DS_CENTER) != 0) {
        gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    }
    // The style sheet must be installed before measuring, because the measured text takes its font
    // from the window's style and every pixel position below depends on the result.
    applyFont();
    measureBaseUnits();

    fixed_ = gtk_fixed_new();
    const RECT client = Win32DialogUnitsToPixels(RECT{0, 0, source.width, source.height}, base_);
    // A window that cannot be resized takes its size from its content, so this request sets the
    // client area.
    gtk_widget_set_size_request(fixed_, client.right, client.bottom);
    gtk_container_add(GTK_CONTAINER(window_), fixed_);
    gtk_widget_show(fixed_);

    const auto& controls = model_.controls();
    // Filled with nulls up front so that index i means the same control here and in the model,
    // even where no widget is made.
    widgets_.assign(controls.size(), nullptr);
    radioLeaders_.assign(controls.size(), nullptr);
    GtkWidget* leader = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Win32DialogModel::Control& control = controls[i];
        GtkWidget* widget = MakeWidget(control);
        // Any control with WS_GROUP ends the running radio group, whatever its kind. Two radio
        // buttons, a group box with WS_GROUP and two more radio buttons therefore get two leaders.
        if ((control.source.style & WS_GROUP) != 0) {
            leader = nullptr;
        }
        if (control.source.kind == Win32ControlKind::RadioButton) {
            // Each group has an unseen first member that is active while none of the
            // group's buttons is checked: a GTK radio group always has one active member.
            if (leader == nullptr) {
                leader = gtk_radio_button_new(nullptr);
                // The leader is never put into a container that would take over its floating
                // reference, so the view holds it until the destructor.
                g_object_ref_sink(leader);
                ownedLeaders_.push_back(leader);
            }
            widget = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(leader),
                                                                 control.text.c_str());
            // A non-null entry also marks the control as a radio button for checkChanged() and
            // userToggled().
            radioLeaders_[i] = leader;
        }
        if (widget == nullptr) {
            continue;
        }
        widgets_[i] = widget;
        const Win32DialogControl& place = control.source;
        // A template gives a drop-down list the height of its opened state, so the closed field's
        // height is used instead.
        const short height =
            place.kind == Win32ControlKind::DropDownList ? kDropDownFieldHeight : place.height;
        const RECT pixels = Win32DialogUnitsToPixels(
            RECT{place.x, place.y, place.x + place.width, place.y + height}, base_);
        gtk_widget_set_size_request(widget, pixels.right - pixels.left, pixels.bottom - pixels.top);
        gtk_fixed_put(GTK_FIXED(fixed_), widget, pixels.left, pixels.top);
        // Besides the text, only the enabled and visible states are copied here. List entries,
        // selections and checks arrive through the view methods, so the view must be set before
        // the model's initialize().
        gtk_widget_set_sensitive(widget, control.enabled ? TRUE : FALSE);
        switch (place.kind) {
        case Win32ControlKind::PushButton:
        case Win32ControlKind::DefaultPushButton:
            g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), this);
            if (place.kind == Win32ControlKind::DefaultPushButton) {
                // GTK accepts a widget as the window's default only if it can be one, so this call
                // has to come first.
                gtk_widget_set_can_default(widget, TRUE);
                gtk_window_set_default(GTK_WINDOW(window_), widget);
            }
            break;
        case Win32ControlKind::CheckBox:
        case Win32ControlKind::RadioButton:
            g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), this);
            break;
        case Win32ControlKind::DropDownList:
            g_signal_connect(widget, "changed", G_CALLBACK(OnChanged), this);
            break;
        default:
            break;
        }
        if (control.visible) {
            gtk_widget_show(widget);
        }
    }
    // Connected handlers run before the window's own key handling, so userKey() sees Enter and
    // Escape before the focused widget does.
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
}

Win32DialogGtk::~Win32DialogGtk() {
    // This takes the child widgets along, but the leaders have no parent and are destroyed and
    // released one by one.
    gtk_widget_destroy(window_);
    for (GtkWidget* leader : ownedLeaders_) {
        gtk_widget_destroy(leader);
        g_object_unref(leader);
    }
    // The caller may not run an event loop after this, so pending events are handled here and the
    // sync waits until the display has processed the requests.
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
    gdk_display_sync(gdk_display_get_default());
}

void Win32DialogGtk::run() {
    gtk_window_present(GTK_WINDOW(window_));
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const Win32DialogModel::Control& control = model_.controls()[i];
        // The first control that passes gets the focus. The model is read as it stands now, so a
        // control the procedure has disabled in the meantime is passed over.
        if (control.window != nullptr && control.visible && control.enabled &&
            (control.source.style & WS_TABSTOP) != 0 && widgets_[i] != nullptr) {
            gtk_widget_grab_focus(widgets_[i]);
            break;
        }
    }
    // A termination signal, caught before the dialog or while it runs, ends it as Cancel does.
    const int wake = Win32TerminationWakeDescriptor();
    // GLib source ids are greater than 0, so 0 can stand for no watch.
    terminationWatch_ = wake >= 0 ? g_unix_fd_add(wake, G_IO_IN, OnTerminationSignal, this) : 0;
    while (!model_.ended()) {
        // Blocks until there is an event, so waiting costs no processor time; the model can end
        // while handlers run, hence the test after each round.
        gtk_main_iteration_do(TRUE);
    }
    if (terminationWatch_ != 0) {
        g_source_remove(terminationWatch_);
        terminationWatch_ = 0;
    }
}

// Clears the id so that run() does not remove a source that GLib drops itself once
// OnTerminationSignal() returns.
void Win32DialogGtk::terminationRequested() {
    terminationWatch_ = 0; // the source goes with this call
    model_.pressEscape();
}

// The model must have added the entry already, since the text comes from items.back(). Appending
// in the same order keeps GTK's row numbers equal to the model's item indexes.
void Win32DialogGtk::itemAdded(std::size_t control) {
    GtkWidget* widget = widgets_[control];
    updating_ = true;
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget),
                                   model_.controls()[control].items.back().c_str());
    updating_ = false;
}

void Win32DialogGtk::selectionChanged(std::size_t control) {
    updating_ = true;
    // GTK also uses -1 for no active row, so the model's value passes through unchanged. The
    // "changed" signal arrives during this call and userPicked() ignores it.
    gtk_combo_box_set_active(GTK_COMBO_BOX(widgets_[control]),
                             model_.controls()[control].selection);
    updating_ = false;
}

// A GTK radio button cannot simply be switched off, so unchecking the active one activates the
// group's unseen leader instead. If A is active and the model checks B, GTK releases A by itself;
// a later uncheck of A finds it inactive and does nothing, as activating the leader then would
// clear B.
void Win32DialogGtk::checkChanged(std::size_t control) {
    updating_ = true;
    const bool checked = model_.controls()[control].checked;
    GtkToggleButton* button = GTK_TOGGLE_BUTTON(widgets_[control]);
    if (radioLeaders_[control] == nullptr || checked) {
        gtk_toggle_button_set_active(button, checked ? TRUE : FALSE);
    } else if (gtk_toggle_button_get_active(button)) {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(radioLeaders_[control]), TRUE);
    }
    updating_ = false;
}

void Win32DialogGtk::enabledChanged(std::size_t control) {
    gtk_widget_set_sensitive(widgets_[control], model_.controls()[control].enabled ? TRUE : FALSE);
}

void Win32DialogGtk::userClicked(GtkWidget* widget) {
    const int index = controlOf(widget);
    if (index >= 0 && !updating_) {
        // The result can be ignored: a push button has no state to put back when the model
        // refuses.
        model_.click(model_.controls()[static_cast<std::size_t>(index)].source.id);
    }
}

// GTK has already switched the widget when this runs. Picking radio button B while A is active
// raises the signal for both, and only B, now active, reaches the model. The leaders have no
// handler, so their changes go unnoticed.
void Win32DialogGtk::userToggled(GtkWidget* widget) {
    const int index = controlOf(widget);
    if (index < 0 || updating_) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    if (radioLeaders_[at] != nullptr && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget))) {
        return; // the other half of a click on another radio button of the group
    }
    if (!model_.click(model_.controls()[at].source.id) && !model_.ended()) {
        checkChanged(at); // the model refused: the widget shows the model's state again
    }
}

void Win32DialogGtk::userPicked(GtkWidget* widget) {
    const int index = controlOf(widget);
    if (index < 0 || updating_) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    const int picked = gtk_combo_box_get_active(GTK_COMBO_BOX(widget));
    // On a refusal the list already shows the new row, so the model's selection is written back
    // unless the dialog has ended.
    if (!model_.select(model_.controls()[at].source.id, picked) && !model_.ended()) {
        selectionChanged(at);
    }
}

bool Win32DialogGtk::userKey(unsigned keyValue) {
    if (keyValue == GDK_KEY_Escape) {
        model_.pressEscape();
        return true;
    }
    if (keyValue != GDK_KEY_Return && keyValue != GDK_KEY_KP_Enter &&
        keyValue != GDK_KEY_ISO_Enter) {
        return false;
    }
    // With no focus, or with the focus on a widget that is not in widgets_, this is -1 and Enter
    // goes to the default button.
    const int focused = controlOf(gtk_window_get_focus(GTK_WINDOW(window_)));
    if (focused >= 0 &&
        IsPushButton(model_.controls()[static_cast<std::size_t>(focused)].source.kind)) {
        model_.click(model_.controls()[static_cast<std::size_t>(focused)].source.id);
    } else {
        model_.pressEnter();
    }
    // Enter counts as handled even if the model refused it; otherwise GTK could activate the
    // button itself and send a second click.
    return true;
}

void Win32DialogGtk::userClose() {
    model_.requestClose();
}

int Win32DialogGtk::controlOf(GtkWidget* widget) const {
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        // widgets_ holds nulls for controls without a widget, so a null argument must not be
        // compared or it would match one of them.
        if (widget != nullptr && widgets_[i] == widget) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Win32DialogGtk::applyFont() {
    const Win32DialogTemplate& source = model_.source();
    const std::string family = source.fontName == nullptr ? "sans-serif" : source.fontName;
    const int points = source.fontPointSize > 0 ? source.fontPointSize : 8;
    const std::string scope = std::string("#") + kWindowName;
    // The provider applies to the whole screen, so each rule starts with the window's name to
    // leave other windows alone. The zero minimum sizes matter because a size request is only a
    // lower bound: a theme's larger minimum would make a button outgrow its template rectangle.
    // Without a font name and size the text becomes 8pt sans-serif.
    const std::string css =
        scope + ", " + scope + " * { font-family: \"" + family +
        "\", sans-serif; font-size: " + std::to_string(points) + "pt; }\n" + scope +
        " button { padding: 0px 4px; min-height: 0px; min-width: 0px; }\n" + scope +
        " checkbutton, " + scope + " radiobutton { padding: 0px; min-height: 0px; }\n" + scope +
        " check, " + scope +
        " radio { min-width: 11px; min-height: 11px; margin: 0px 4px 0px 0px; padding: 0px; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    // One provider per process is enough: later dialogs replace the text.
    static GtkCssProvider* installed = nullptr;
    if (installed != nullptr) {
        gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(),
                                                     GTK_STYLE_PROVIDER(installed));
        g_object_unref(installed);
    }
    // Holds the reference from gtk_css_provider_new() until the next call releases it; the screen
    // keeps its own.
    installed = provider;
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void Win32DialogGtk::measureBaseUnits() {
    PangoLayout* layout = gtk_widget_create_pango_layout(window_, kAverageText);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    if (width > 0 && height > 0) {
        // Width / 26 is twice the average letter width, so adding 1 before halving rounds to the
        // nearest pixel. A width of 338 gives 13, then 14 / 2 = 7, for an average of 6.5. If
        // nothing could be measured, base_ keeps its initial 6 by 13.
        base_.x = (width / 26 + 1) / 2;
        base_.y = height;
    }
}
