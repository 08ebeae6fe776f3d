/*
 * Holds the state of a dialog's controls and carries messages between the user's side and the
 * dialog procedure, with or without a view. An action such as click() or select() changes the
 * state, tells the view if one is set, and then sends WM_COMMAND, so the procedure already reads
 * the new state. Messages to the dialog or a control arrive at two window procedures, which find
 * the model through the window's user data and a locked list of live models. initialize() comes
 * before any input, end() records the result, and destroy() removes the window.
 */
#include "platform/win32/Win32DialogModel.h"

#include <algorithm>
#include <mutex>

#include "platform/win32/Win32DialogView.h"
#include "platform/win32/Win32Internal.h"

namespace {

// The models whose dialogs exist, so a handle can be traced back to its model.
struct LiveModels {
    // Guards the list, not the state of the models in it.
    std::mutex mutex;
    std::vector<Win32DialogModel*> models;
};

LiveModels& Live() {
    static LiveModels live;
    return live;
}

// A window without a live model answers 0. This also holds while the constructor runs, as the
// model joins the list at its end, so the procedure gets no message from a half-built dialog.
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32DialogModel* model = Win32DialogModel::fromWindow(window);
    return model == nullptr ? 0 : model->dialogMessage(message, wParam, lParam);
}

LRESULT ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32DialogModel* model = Win32DialogModel::fromWindow(window);
    return model == nullptr ? 0 : model->controlMessage(window, message, wParam, lParam);
}

bool IsButton(Win32ControlKind kind) {
    return kind == Win32ControlKind::PushButton || kind == Win32ControlKind::DefaultPushButton ||
           kind == Win32ControlKind::CheckBox || kind == Win32ControlKind::RadioButton;
}

bool IsCheckable(Win32ControlKind kind) {
    return kind == Win32ControlKind::CheckBox || kind == Win32ControlKind::RadioButton;
}

} // namespace

Win32DialogModel::Win32DialogModel(const Win32DialogTemplate& dialogTemplate, DLGPROC procedure,
                                   LPARAM parameter)
    : template_(dialogTemplate), procedure_(procedure), parameter_(parameter) {
    // Created before the controls because its handle is their parent. The user data is this model,
    // the pointer that fromWindow() looks for.
    dialog_ = Win32CreateInternalWindow(DialogWindowProc, nullptr, 0, this);
    controls_.reserve(template_.controls.size());
    for (const Win32DialogControl& source : template_.controls) {
        Control control;
        control.source = source;
        control.text = source.text == nullptr ? "" : source.text;
        control.visible = (source.style & WS_VISIBLE) != 0;
        control.enabled = (source.style & WS_DISABLED) == 0;
        control.window = Win32CreateInternalWindow(ControlWindowProc, dialog_, source.id, this);
        controls_.push_back(control);
    }
    LiveModels& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.models.push_back(this);
}

Win32DialogModel::~Win32DialogModel() {
    // Done while the model is still in the list, so a message sent during the destruction still
    // finds it.
    destroy();
    LiveModels& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.models.erase(std::remove(live.models.begin(), live.models.end(), this), live.models.end());
}

Win32DialogModel* Win32DialogModel::fromWindow(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    // The user data may belong to some other kind of window, so it is only compared with the live
    // models and not used as a model until one matches.
    void* userData = Win32GetWindowUserData(window);
    LiveModels& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    for (Win32DialogModel* model : live.models) {
        if (model == userData) {
            return model;
        }
    }
    return nullptr;
}

void Win32DialogModel::initialize() {
    HWND focus = nullptr;
    for (const Control& control : controls_) {
        if (control.visible && control.enabled && (control.source.style & WS_TABSTOP) != 0) {
            focus = control.window;
            break;
        }
    }
    // The procedure gets the first control that can take the focus, or null if there is none. Its
    // answer is not used.
    dialogMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), parameter_);
}

// The first result stays: a later call changes nothing. The windows remain until destroy(), so the
// procedure can go on using its controls after EndDialog.
void Win32DialogModel::end(INT_PTR result) {
    if (!ended_) {
        ended_ = true;
        result_ = result;
    }
}

void Win32DialogModel::destroy() {
    if (!destroyed_) {
        // Set before the window is destroyed, so a call that comes back here from DestroyWindow
        // does nothing. The result is left as it was.
        destroyed_ = true;
        ended_ = true;
        if (dialog_ != nullptr) {
            DestroyWindow(dialog_);
        }
    }
}

// Acts only where a user could click; a hidden, disabled or non-button control gives false and no
// message. True means the command was sent, whatever the procedure did with it.
bool Win32DialogModel::click(int id) {
    Control* control = findById(id);
    if (ended_ || control == nullptr || !control->visible || !control->enabled ||
        !IsButton(control->source.kind)) {
        return false;
    }
    // The view addresses controls by position, which is the distance from the start of the array.
    const auto index = static_cast<std::size_t>(control - controls_.data());
    if (control->source.kind == Win32ControlKind::CheckBox) {
        control->checked = !control->checked;
        if (view_ != nullptr) {
            view_->checkChanged(index);
        }
    } else if (control->source.kind == Win32ControlKind::RadioButton) {
        checkRadio(index);
    }
    return command(id, BN_CLICKED, control->window);
}

void Win32DialogModel::checkRadio(std::size_t index) {
    // The group runs from the nearest WS_GROUP control at or before the button up to the
    // next WS_GROUP control.
    std::size_t first = index;
    // With WS_GROUP on controls 2 and 5, a click on 4 goes back to 2 and the loop below covers 2
    // to 4. If no earlier control has the style, the group starts at control 0.
    while (first > 0 && (controls_[first].source.style & WS_GROUP) == 0) {
        --first;
    }
    for (std::size_t i = first; i < controls_.size(); ++i) {
        if (i > first && (controls_[i].source.style & WS_GROUP) != 0) {
            break;
        }
        const bool checked = i == index;
        // Labels and other kinds within the group are passed over, and the view hears only of
        // buttons whose state really changes.
        if (controls_[i].source.kind == Win32ControlKind::RadioButton &&
            controls_[i].checked != checked) {
            controls_[i].checked = checked;
            if (view_ != nullptr) {
                view_->checkChanged(i);
            }
        }
    }
}

bool Win32DialogModel::select(int id, int index) {
    Control* control = findById(id);
    if (ended_ || control == nullptr || !control->visible || !control->enabled ||
        control->source.kind != Win32ControlKind::DropDownList || index < 0 ||
        index >= static_cast<int>(control->items.size())) {
        return false;
    }
    control->selection = index;
    // The view is told even if the pick came from it; it then sets the entry it already shows.
    if (view_ != nullptr) {
        view_->selectionChanged(static_cast<std::size_t>(control - controls_.data()));
    }
    return command(id, CBN_SELCHANGE, control->window);
}

// A disabled default button blocks Enter altogether. Without a default button the procedure gets
// IDOK with a null control handle.
bool Win32DialogModel::pressEnter() {
    if (ended_) {
        return false;
    }
    for (const Control& control : controls_) {
        if (control.source.kind == Win32ControlKind::DefaultPushButton) {
            if (!control.enabled) {
                return false;
            }
            return command(control.source.id, BN_CLICKED, control.window);
        }
    }
    return command(IDOK, BN_CLICKED, nullptr);
}

// The command is sent even if the dialog has no Cancel button or a disabled one, so Escape, the
// close box and a termination signal still reach the procedure.
bool Win32DialogModel::pressEscape() {
    if (ended_) {
        return false;
    }
    const Control* cancel = findById(IDCANCEL);
    return command(IDCANCEL, BN_CLICKED, cancel == nullptr ? nullptr : cancel->window);
}

bool Win32DialogModel::requestClose() {
    if (ended_) {
        return false;
    }
    SendMessageA(dialog_, WM_CLOSE, 0, 0);
    // True means that WM_CLOSE was sent; the procedure may still keep the dialog open.
    return true;
}

const Win32DialogModel::Control* Win32DialogModel::control(int id) const {
    for (const Control& control : controls_) {
        if (control.source.id == id) {
            return &control;
        }
    }
    return nullptr;
}

// Messages that a control's kind does not know answer 0. Changes made here send no WM_COMMAND,
// unlike click() and select(), so a procedure that sets its own controls is not notified of it.
LRESULT Win32DialogModel::controlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::size_t index = 0;
    Control* control = findByWindow(window, &index);
    if (control == nullptr) {
        return 0;
    }
    const Win32ControlKind kind = control->source.kind;
    if (kind == Win32ControlKind::DropDownList) {
        switch (message) {
        case CB_ADDSTRING: {
            const char* text = reinterpret_cast<const char*>(lParam);
            if (text == nullptr) {
                return CB_ERR;
            }
            control->items.emplace_back(text);
            if (view_ != nullptr) {
                view_->itemAdded(index);
            }
            // Entries are added at the end, so the new index is the count less one: the third
            // entry answers 2.
            return static_cast<LRESULT>(control->items.size() - 1);
        }
        case CB_GETCOUNT:
            return static_cast<LRESULT>(control->items.size());
        case CB_GETCURSEL:
            return control->selection;
        case CB_SETCURSEL: {
            // An index outside the list clears the selection and answers CB_ERR.
            const auto wanted = static_cast<intptr_t>(wParam);
            const bool inside =
                wanted >= 0 && wanted < static_cast<intptr_t>(control->items.size());
            control->selection = inside ? static_cast<int>(wanted) : -1;
            if (view_ != nullptr) {
                view_->selectionChanged(index);
            }
            return inside ? control->selection : CB_ERR;
        }
        default:
            return 0;
        }
    }
    if (IsCheckable(kind)) {
        if (message == BM_GETCHECK) {
            return control->checked ? BST_CHECKED : BST_UNCHECKED;
        }
        if (message == BM_SETCHECK) {
            // Any value other than BST_CHECKED unchecks. The other buttons of a radio group are
            // not touched; only a click goes through checkRadio().
            control->checked = wParam == BST_CHECKED;
            if (view_ != nullptr) {
                view_->checkChanged(index);
            }
            return 0;
        }
    }
    return 0;
}

// The old state is written only when the control is found, so the caller may read it only after
// true.
bool Win32DialogModel::enableControl(HWND window, bool enable, bool* wasDisabled) {
    std::size_t index = 0;
    Control* control = findByWindow(window, &index);
    if (control == nullptr) {
        return false;
    }
    *wasDisabled = !control->enabled;
    control->enabled = enable;
    if (view_ != nullptr) {
        view_->enabledChanged(index);
    }
    return true;
}

LRESULT Win32DialogModel::dialogMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const INT_PTR handled = procedure_(dialog_, message, wParam, lParam);
    // A WM_CLOSE the procedure leaves unhandled becomes a Cancel command. ended_ is tested because
    // the procedure may have called EndDialog and still returned FALSE. The command comes back
    // through this method as WM_COMMAND, so it does not repeat.
    if (handled == FALSE && message == WM_CLOSE && !ended_) {
        pressEscape();
    }
    return handled;
}

// If several controls share an id, the first in template order is found.
Win32DialogModel::Control* Win32DialogModel::findById(int id) {
    for (Control& control : controls_) {
        if (control.source.id == id) {
            return &control;
        }
    }
    return nullptr;
}

Win32DialogModel::Control* Win32DialogModel::findByWindow(HWND window, std::size_t* index) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        // The null test keeps a null handle from matching a control that has no window.
        if (controls_[i].window == window && window != nullptr) {
            *index = i;
            return &controls_[i];
        }
    }
    return nullptr;
}

// The low word holds the id and the high word the notification: id 1000 with CBN_SELCHANGE (1)
// gives 0x000103E8. Ids are cut to 16 bits, so -1 arrives as 0xFFFF. The procedure's answer is
// dropped.
bool Win32DialogModel::command(int id, UINT notification, HWND control) {
    SendMessageA(dialog_, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(notification)),
                 reinterpret_cast<LPARAM>(control));
    return true;
}
