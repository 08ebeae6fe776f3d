/*
 * The setup dialog is described as a constant table of controls, built on first use and registered
 * under the module handle together with its resource number. The style constants hold the flags
 * that controls share, and each table row adds its own.
 */
#include "shell/DialogResource.h"

namespace {

// DS_SETFONT makes the font name and size in the template count.
constexpr DWORD kDialogStyle =
    DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Rows that use plain WS_CHILD instead of this start hidden: the colour depth box with its two
// radio buttons, and the No Sound and Loop boxes.
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// CBS_NOINTEGRALHEIGHT keeps the list at the given height instead of trimming it to whole lines.
constexpr DWORD kDropDown =
    kShown | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT;
// Visibility is left out here because check boxes differ in it, so each row has to add kShown or
// WS_CHILD.
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;

using Kind = Win32ControlKind;

} // namespace

const Win32DialogTemplate& SetupDialogTemplate() {
    // The four numbers after a control's text are x, y, width and height. The layout keeps a
    // margin of 7 units: Cancel ends at 129 + 50 = 179 of 186 across and at 223 + 14 = 237 of 244
    // down. A drop-down's height includes its opened list, so the first one, 49 high from y = 29,
    // may reach past the label at 43. WS_GROUP on the 16 Bit button starts the radio group that 32
    // Bit joins.
    static const Win32DialogTemplate setupDialog{
        "Velorin",
        "MS Sans Serif",
        8,
        186,
        244,
        kDialogStyle,
        {
            {IDOK, Kind::DefaultPushButton, "OK", 75, 223, 50, 14,
             kShown | WS_TABSTOP | BS_DEFPUSHBUTTON},
            {IDCANCEL, Kind::PushButton, "Cancel", 129, 223, 50, 14,
             kShown | WS_TABSTOP | BS_PUSHBUTTON},
            {IDC_STATIC, Kind::GroupBox, "Display Options", 7, 7, 172, 75, kShown | BS_GROUPBOX},
            {IDC_STATIC, Kind::Label, "Driver:", 15, 18, 31, 8, kShown | SS_LEFT},
            {kRendererDriverList, Kind::DropDownList, nullptr, 15, 29, 103, 49,
             kDropDown | WS_DISABLED},
            {IDC_STATIC, Kind::Label, "Resolution:", 15, 43, 36, 8, kShown | SS_LEFT},
            {kResolutionList, Kind::DropDownList, nullptr, 15, 53, 103, 82, kDropDown},
            {kWindowedCheck, Kind::CheckBox, "Windowed", 15, 69, 62, 8, kShown | kCheckBox},
            {IDC_STATIC, Kind::GroupBox, "Color Depth", 125, 44, 49, 33, WS_CHILD | BS_GROUPBOX},
            {kColorDepth16Radio, Kind::RadioButton, "16 Bit", 129, 54, 34, 10,
             WS_CHILD | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON},
            {kColorDepth32Radio, Kind::RadioButton, "32 Bit", 129, 65, 34, 10,
             WS_CHILD | BS_AUTORADIOBUTTON},
            {IDC_STATIC, Kind::GroupBox, "Sound Options", 7, 88, 172, 118, kShown | BS_GROUPBOX},
            {IDC_STATIC, Kind::Label, "Sound System:", 15, 98, 48, 8, kShown | SS_LEFT},
            {kSoundSystemList, Kind::DropDownList, nullptr, 15, 108, 108, 40,
             kDropDown | WS_DISABLED},
            {IDC_STATIC, Kind::Label, "Driver:", 15, 124, 22, 8, kShown | SS_LEFT},
            {kSoundDeviceList, Kind::DropDownList, nullptr, 15, 135, 154, 32, kDropDown},
            {IDC_STATIC, Kind::Label, "Frequency:", 15, 154, 36, 8, kShown | SS_LEFT},
            {kFrequencyList, Kind::DropDownList, nullptr, 15, 165, 93, 59, kDropDown},
            {IDC_STATIC, Kind::Label, "Bitrate:", 129, 154, 23, 8, kShown | SS_LEFT},
            {kSampleWidthList, Kind::DropDownList, nullptr, 128, 165, 41, 40, kDropDown},
            {kChannelsList, Kind::DropDownList, nullptr, 128, 186, 41, 39, kDropDown},
            {kNoSoundCheck, Kind::CheckBox, "No Sound", 15, 191, 48, 10, WS_CHILD | kCheckBox},
            {kLoopCheck, Kind::CheckBox, "Loop", 15, 224, 32, 10, WS_CHILD | kCheckBox},
        },
    };
    // The static lives until the program ends, so callers may keep the reference.
    return setupDialog;
}

bool RegisterDialogResources(HINSTANCE instance) {
    return Win32RegisterDialogTemplate(instance, kSetupDialogResource, SetupDialogTemplate());
}
