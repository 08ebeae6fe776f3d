// The control model of one modal dialog: the dialog and each control of its template are
// window records of the layer (Win32Internal.h), so SendMessageA, GetDlgItem and
// DestroyWindow reach them like any window. The model keeps each control's state (texts,
// list entries, selection, check, enabled, visible), answers the control messages, and turns
// user actions into the WM_COMMAND and WM_CLOSE messages the dialog procedure expects. The
// GTK backend and the headless test backend drive the same model.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/Win32Dialog.h"

class Win32DialogView;

class Win32DialogModel {
public:
    struct Control {
        Win32DialogControl source; // as in the template
        std::string text;
        HWND window = nullptr;
        bool visible = false;
        bool enabled = false;
        bool checked = false;
        std::vector<std::string> items; // drop-down list entries, in insertion order
        int selection = -1;             // CB_ERR: nothing selected
    };

    // Creates the dialog's window record and one child record per control; no message is
    // sent yet. The procedure must not be null.
    Win32DialogModel(const Win32DialogTemplate& dialogTemplate, DLGPROC procedure,
                     LPARAM parameter);
    // Destroys the dialog (WM_DESTROY to the procedure) if destroy() was not called.
    ~Win32DialogModel();
    Win32DialogModel(const Win32DialogModel&) = delete;
    Win32DialogModel& operator=(const Win32DialogModel&) = delete;

    // The live model whose dialog or control has this handle, or null.
    static Win32DialogModel* fromWindow(HWND window);

    // The view to tell of changes (null: none); set before initialize().
    void setView(Win32DialogView* view) { view_ = view; }

    // Sends WM_INITDIALOG (wParam: the first visible, enabled tab-stop control; lParam: the
    // parameter). The procedure may end the dialog from there.
    void initialize();
    // Records the result; the dialog closes once the procedure returns. Only the first call
    // counts.
    void end(INT_PTR result);
    bool ended() const { return ended_; }
    INT_PTR result() const { return result_; }
    // DestroyWindow on the dialog: WM_DESTROY to the procedure, then the controls go.
    void destroy();

    // User actions, as a user at the screen would make them. Each returns false (and sends
    // nothing) when the dialog has ended or the control is missing, hidden, disabled or of
    // another kind.
    // A button: a check box toggles, a radio button gets checked and the other radio
    // buttons of its group (up to the next WS_GROUP control) unchecked; then WM_COMMAND
    // (id, BN_CLICKED) with the control's handle.
    bool click(int id);
    // A drop-down list entry: selects it, then WM_COMMAND (id, CBN_SELCHANGE).
    bool select(int id, int index);
    // Enter: WM_COMMAND for the default push button (IDOK when the template has none).
    bool pressEnter();
    // Escape: WM_COMMAND (IDCANCEL, BN_CLICKED).
    bool pressEscape();
    // The close box: WM_CLOSE. A procedure that does not handle it gets IDCANCEL, as the
    // system's default dialog handling does.
    bool requestClose();

    HWND dialog() const { return dialog_; }
    const Win32DialogTemplate& source() const { return template_; }
    const std::vector<Control>& controls() const { return controls_; }
    // The control with that id (the first one for IDC_STATIC), or null.
    const Control* control(int id) const;

    // Layer entry points for the control calls of Win32.h.
    LRESULT controlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // EnableWindow on a control: whether it was disabled before; false for other windows.
    bool enableControl(HWND window, bool enable, bool* wasDisabled);
    // The procedure's answer to a message sent to the dialog.
    LRESULT dialogMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    Control* findById(int id);
    Control* findByWindow(HWND window, std::size_t* index);
    bool command(int id, UINT notification, HWND control);
    void checkRadio(std::size_t index);

    Win32DialogTemplate template_;
    DLGPROC procedure_;
    LPARAM parameter_;
    HWND dialog_ = nullptr;
    std::vector<Control> controls_;
    Win32DialogView* view_ = nullptr;
    bool ended_ = false;
    bool destroyed_ = false;
    INT_PTR result_ = 0;
};
