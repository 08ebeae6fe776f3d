// The program's dialog resources as data: resource 102, the setup dialog, with its caption,
// font, size and every control (id, kind, text, position and size in dialog units, style;
// controls without WS_VISIBLE are hidden, WS_DISABLED ones start disabled).
#pragma once

#include "platform/win32/Win32Dialog.h"

constexpr int kSetupDialogResource = 102;

// Control ids of the setup dialog (OK and Cancel are IDOK and IDCANCEL).
constexpr int kWindowedCheck = 1001;
constexpr int kResolutionList = 1015;
constexpr int kRendererDriverList = 1016;
constexpr int kFrequencyList = 1019;
constexpr int kSampleWidthList = 1020;
constexpr int kNoSoundCheck = 1022;
constexpr int kSoundDeviceList = 1023;
constexpr int kLoopCheck = 1024;
constexpr int kSoundSystemList = 1025;
constexpr int kChannelsList = 1026;
constexpr int kColorDepth16Radio = 1027;
constexpr int kColorDepth32Radio = 1028;

// Dialog 102: "Velorin", "MS Sans Serif" 8 pt, 186 x 244 dialog units.
const Win32DialogTemplate& SetupDialogTemplate();

// Registers every dialog resource of the program under its module handle. False when the
// layer refuses a template.
bool RegisterDialogResources(HINSTANCE instance);
