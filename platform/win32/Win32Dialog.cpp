// DialogBoxParamA and the control calls: the template registry, the modal run on the GTK
// backend or the scripted headless one, and the calls the dialog procedure makes on its
// controls.
#include "platform/win32/Win32Dialog.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "platform/win32/Win32DialogGtk.h"
#include "platform/win32/Win32DialogModel.h"
#include "platform/win32/Win32DialogTesting.h"
#include "platform/win32/Win32Internal.h"

namespace {

// One store for the process; the mutex guards both the templates and the script.
struct DialogRegistry {
    std::mutex mutex;
    std::map<std::pair<HINSTANCE, int>, Win32DialogTemplate> templates;
    Win32DialogScript script;
};

// The registry is built on first use, so a static initializer elsewhere can already register a
// template.
DialogRegistry& Registry() {
    static DialogRegistry registry;
    return registry;
}

// MAKEINTRESOURCEA ids are the values below 0x10000; anything else would be a text name.
bool ResourceIdOf(LPCSTR name, int* id) {
    const auto value = reinterpret_cast<uintptr_t>(name);
    if (value == 0 || value >= 0x10000) {
        return false;
    }
    *id = static_cast<int>(value);
    return true;
}

// Rounds halves away from zero, on both sides alike: 7 * 6 / 4 is 10.5 and gives (42 + 2) / 4 =
// 11, and -7 gives -11. The product is formed in 64 bits so that it cannot overflow a LONG.
LONG MulDivRounded(LONG value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / denominator
                                          : -((-product + half) / denominator));
}

} // namespace

bool Win32RegisterDialogTemplate(HINSTANCE instance, int resourceId,
                                 const Win32DialogTemplate& dialogTemplate) {
    // The same range that ResourceIdOf accepts, so each stored template can be looked up again.
    if (resourceId <= 0 || resourceId >= 0x10000) {
        return false;
    }
    DialogRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.templates[{instance, resourceId}] = dialogTemplate;
    return true;
}

const Win32DialogTemplate* Win32FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
    int id = 0;
    if (!ResourceIdOf(name, &id)) {
        return nullptr;
    }
    DialogRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.templates.find({instance, id});
    // The pointer leads into the map and outlives the lock. Adding other templates does not move
    // the entry, but registering the same pair again overwrites what it points to.
    return found == registry.templates.end() ? nullptr : &found->second;
}

RECT Win32DialogUnitsToPixels(const RECT& units, Win32DialogBaseUnits base) {
    return RECT{MulDivRounded(units.left, base.x, 4), MulDivRounded(units.top, base.y, 8),
                MulDivRounded(units.right, base.x, 4), MulDivRounded(units.bottom, base.y, 8)};
}

void Win32SetDialogScript(Win32DialogScript script) {
    DialogRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.script = std::move(script);
}

extern "C" {

// The owner window is not used: the dialog is a top-level window of its own, centred on the
// screen. -1 when there is no such template, no procedure, or no display to show it on (the
// procedure then receives no message at all).
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM parameter) {
    (void)owner;
    const Win32DialogTemplate* found = Win32FindDialogTemplate(instance, templateName);
    if (found == nullptr || procedure == nullptr) {
        return -1;
    }
    // The dialog runs on its own copy, so registering the pair again while it is open does not
    // change it.
    const Win32DialogTemplate dialogTemplate = *found;
    Win32DialogScript script;
    {
        DialogRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        // Copied under the lock and called without it: a script that opens another dialog comes
        // back to this mutex, which is not recursive.
        script = registry.script;
    }
    if (script) {
        Win32DialogModel model(dialogTemplate, procedure, parameter);
        model.initialize();
        // The procedure may have called EndDialog during WM_INITDIALOG; then there is nothing left
        // to script.
        if (!model.ended()) {
            script(model);
        }
        model.end(-1); // no effect when the dialog already ended
        const INT_PTR result = model.result();
        model.destroy();
        return result;
    }
    if (!Win32HasDisplay() || !Win32DialogGtk::available()) {
        std::fprintf(stderr, "%s: no display to show the dialog on\n",
                     dialogTemplate.caption == nullptr ? "Dialog" : dialogTemplate.caption);
        return -1;
    }
    Win32DialogModel model(dialogTemplate, procedure, parameter);
    // The view is attached before WM_INITDIALOG, so the entries and checks the procedure sets
    // there reach the widgets. Being declared after the model, it is also destroyed first, while
    // its model reference still holds.
    Win32DialogGtk view(model);
    model.setView(&view);
    model.initialize();
    if (!model.ended()) {
        view.run();
    }
    const INT_PTR result = model.result();
    model.destroy();
    model.setView(nullptr);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    Win32DialogModel* model = Win32DialogModel::fromWindow(dialog);
    // A control's handle leads to the same model, so the handle itself is compared: only the
    // dialog's own one may end it.
    if (model == nullptr || model->dialog() != dialog) {
        return FALSE;
    }
    // This only marks the dialog as ended; the window goes after the procedure has returned to the
    // running loop.
    model->end(result);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    if (dialog == nullptr || !Win32IsWindow(dialog)) {
        return nullptr;
    }
    return Win32FindChildWindow(dialog, id);
}

// Returns the state before the call: TRUE if the control was disabled. FALSE means that it was
// enabled or that the window is no dialog control.
BOOL EnableWindow(HWND window, BOOL enable) {
    Win32DialogModel* model = Win32DialogModel::fromWindow(window);
    bool wasDisabled = false;
    if (model == nullptr || !model->enableControl(window, enable != FALSE, &wasDisabled)) {
        return FALSE;
    }
    return wasDisabled ? TRUE : FALSE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control also answers 0, which for CB_GETCURSEL looks the same as the first entry
    // being selected.
    return control == nullptr ? 0 : SendMessageA(control, message, wParam, lParam);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        return FALSE;
    }
    SendMessageA(control, BM_SETCHECK, check, 0);
    // TRUE says that the control exists, not that it can be checked: a label ignores the message.
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

} // extern "C"
