// The GTK 3 view of a dialog's control model: a fixed-layout window with real widgets at the
// template's positions, dialog units converted through the template font's average character
// size as the system does. The window is centred and not resizable; Enter answers as the
// default push button (or the focused push button), Escape and a termination signal
// (Win32Signals.h) as Cancel, the close box sends WM_CLOSE. Hidden controls get widgets that
// are never shown.
#pragma once

#include <vector>

#include "platform/win32/Win32DialogView.h"
#include "platform/win32/Win32DialogModel.h"

struct _GtkWidget;

class Win32DialogGtk : public Win32DialogView {
public:
    // Whether GTK could be started on the current display (tried once per process).
    static bool available();

    // Builds the window and one widget per control, hidden; needs available().
    explicit Win32DialogGtk(Win32DialogModel& model);
    // Destroys the window and lets the display see it go.
    ~Win32DialogGtk() override;
    Win32DialogGtk(const Win32DialogGtk&) = delete;
    Win32DialogGtk& operator=(const Win32DialogGtk&) = delete;

    // Shows the window and handles user input until the model's dialog has ended.
    void run();

    // The pixel size of one dialog unit step for the template's font.
    Win32DialogBaseUnits baseUnits() const { return base_; }

    void itemAdded(std::size_t control) override;
    void selectionChanged(std::size_t control) override;
    void checkChanged(std::size_t control) override;
    void enabledChanged(std::size_t control) override;

    // Signal handlers (GTK calls them with this view as user data).
    void userClicked(_GtkWidget* widget);
    void userToggled(_GtkWidget* widget);
    void userPicked(_GtkWidget* widget);
    bool userKey(unsigned keyValue);
    void userClose();
    // A termination signal: Cancel.
    void terminationRequested();

private:
    int controlOf(_GtkWidget* widget) const;
    void applyFont();
    void measureBaseUnits();

    Win32DialogModel& model_;
    _GtkWidget* window_ = nullptr;
    _GtkWidget* fixed_ = nullptr;
    std::vector<_GtkWidget*> widgets_;      // by control index; null for none
    std::vector<_GtkWidget*> radioLeaders_; // by control index: the radio group's leader
    std::vector<_GtkWidget*> ownedLeaders_;
    unsigned terminationWatch_ = 0; // the GLib source watching for a termination signal
    Win32DialogBaseUnits base_{6, 13};
    bool updating_ = false; // the model is changing a widget, not the user
};
