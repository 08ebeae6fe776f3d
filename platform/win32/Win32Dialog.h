// Dialog templates for DialogBoxParamA: a modal dialog held as data (caption, font, size and
// controls in dialog units), registered under a module handle and a resource id, the way a
// resource script describes it. The dialog layer builds its control model from the template
// and shows it with GTK 3 (Win32DialogGtk) or runs it headless for tests
// (Win32DialogTesting.h).
//
// | Control kind       | Messages understood                        | Shown as (GTK 3)
// |--------------------|--------------------------------------------|------------------------
// | push buttons       | WM_COMMAND (id, BN_CLICKED) when clicked   | GtkButton, default: Enter
// | check, radio boxes | BM_GETCHECK, BM_SETCHECK; clicks as above  | GtkCheckButton
// | drop-down lists    | CB_ADDSTRING, CB_GETCOUNT, CB_GETCURSEL,   | GtkComboBoxText
// |                    | CB_SETCURSEL; (id, CBN_SELCHANGE) on picks |
// | group boxes, labels| none                                       | GtkFrame, GtkLabel
//
// A control without WS_VISIBLE exists (GetDlgItem finds it, its messages work) but is never
// shown; WS_DISABLED starts it disabled.
#pragma once

#include <vector>

#include "platform/win32/Win32.h"

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CENTER = 0x0800;

// Button styles (the low four bits name the kind).
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;

// Static and combo box styles.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

// Combo box notification: the user picked another entry.
constexpr UINT CBN_SELCHANGE = 1;

// The id of controls nobody addresses (labels, group boxes).
constexpr int IDC_STATIC = -1;

enum class Win32ControlKind {
    PushButton,
    DefaultPushButton,
    GroupBox,
    Label,
    DropDownList,
    CheckBox,
    RadioButton,
};

// One control: position and size in dialog units. For a drop-down list the height is the
// height of the opened list, as in a resource script; the closed field is one line high.
struct Win32DialogControl {
    int id;
    Win32ControlKind kind;
    const char* text; // null: no text
    short x;
    short y;
    short width;
    short height;
    DWORD style; // WS_CHILD, WS_VISIBLE, WS_DISABLED, WS_TABSTOP and the kind's own style
};

struct Win32DialogTemplate {
    const char* caption;
    const char* fontName;
    int fontPointSize;
    short width; // dialog units
    short height;
    DWORD style;
    std::vector<Win32DialogControl> controls;
};

// Makes the template the dialog resource (instance, resourceId); a second registration of
// the same pair replaces the first. The template is copied; its texts must stay valid while
// it is registered (string literals in practice). False for a resource id of 0.
bool Win32RegisterDialogTemplate(HINSTANCE instance, int resourceId,
                                 const Win32DialogTemplate& dialogTemplate);

// The registered template, or null when there is none for that module and name (a
// MAKEINTRESOURCEA id; names given as text are not supported).
const Win32DialogTemplate* Win32FindDialogTemplate(HINSTANCE instance, LPCSTR name);

// The pixel size of dialog units for a font: the average width of the 52 Latin letters and
// the line height, both in pixels.
struct Win32DialogBaseUnits {
    int x;
    int y;
};

// A rectangle (left, top, right, bottom) in dialog units converted to pixels: x * base.x / 4,
// y * base.y / 8, rounded to the nearest pixel.
RECT Win32DialogUnitsToPixels(const RECT& units, Win32DialogBaseUnits base);
