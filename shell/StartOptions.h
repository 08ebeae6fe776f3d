// The program's command line: without options the setup dialog makes every start-up choice;
// the options below make them instead and skip the dialog.
//   --window [WxH]      a window of that size (640x480 when no size follows)
//   --fullscreen        full screen at the desktop's resolution, without a mode change
//   --no-sound          the built-in no-sound system
//   --sound-device N    the sound device at position N of the dialog's device list (from 0)
//   --no-vsync          frames are presented at once instead of on the display's refresh
//   --stretch           the show over the whole screen or window instead of its largest
//                       centred 4:3 area
//   --help, --version   print and end
// Any of --window, --fullscreen, --no-sound and --sound-device skips the dialog; without a
// screen option the show then opens a 640 x 480 window.
#pragma once

#include <string>

struct StartOptions {
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    bool useDialog = true;
    bool desktopFullScreen = false;
    int width = 640;
    int height = 480;
    bool noSound = false;
    int soundDevice = -1; // -1: the first available device
    bool vsync = true;
    bool stretch = false;
    std::string error; // the one-line reason when action is Error
};

// Reads the program's arguments (argv[0] the program's name) with getopt_long: values as
// "--window 800x600" or "--window=800x600", "--" ends the options, and no other arguments.
// Never fails: a bad command line gives Action::Error with a one-line reason starting with
// "velorin: ", e.g. "velorin: --window wants a size like 800x600, not '0x0'".
StartOptions ParseStartOptions(int argc, char* const* argv);

// The usage text printed by --help (several lines, ending in a newline).
const char* StartOptionsUsage();
