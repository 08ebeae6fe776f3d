/*
 * Turns the command line into a StartOptions value; it prints nothing and leaves the caller's
 * arguments untouched. ParseStartOptions lets getopt_long walk over copies and sets fields as
 * options appear. Help, version and the first wrong argument return at once, while options that
 * exclude each other are compared after the scan, because they may come in either order. Errors
 * travel in the result as an action and a finished message.
 */
#include "shell/StartOptions.h"

#include <cerrno>
#include <cstdlib>
#include <getopt.h>
#include <vector>

namespace {

// Sizes the command line reads; whether the display and the renderer take them is checked
// once they are known.
constexpr int kLargestSide = 65535;
// The message for --sound-device in ParseStartOptions spells this limit out as 255; change both
// together.
constexpr int kLargestDevice = 255;

// The text promises that the first four options skip the dialog, which holds because exactly those
// cases clear useDialog below.
const char kUsage[] =
    "Usage: velorin [OPTION]...\n"
    "Plays the Velorin show. Without options a setup dialog asks for the screen mode and the\n"
    "sound output; any of the first four options below skips it.\n"
    "\n"
    "  --window [WxH]      play in a window of that size (default 640x480)\n"
    "  --fullscreen        play full screen at the desktop's resolution\n"
    "  --no-sound          play without sound\n"
    "  --sound-device N    play on sound device N, counted from 0 as the dialog lists them\n"
    "  --no-vsync          present frames at once instead of on the display's refresh\n"
    "  --stretch           fill the whole screen or window instead of the largest 4:3\n"
    "                      area in its middle (the show is made for 4:3 screens)\n"
    "  --help              print this help and end\n"
    "  --version           print the version and end\n"
    "\n"
    "Options take their value as --option value or --option=value; -- ends the options.\n"
    "Escape or closing the window ends the show. Exit status: 0 when the show ends or is\n"
    "ended, 1 when it cannot start, 2 for a wrong command line.\n";

// A whole decimal number in [low, high].
bool ReadNumber(const std::string& text, int low, int high, int* value) {
    // strtol itself would skip leading blanks and accept a sign, so " 5" and "+5" are turned away
    // here.
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise look like a failure.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // end must have reached the terminator: "12a" stops at the 'a' and is refused. The range is
    // tested on the long, before narrowing to int could change the value.
    if (errno != 0 || *end != '\0' || number < low || number > high) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// "WxH" with both sides from 1 to kLargestSide.
bool ReadSize(const std::string& text, int* width, int* height) {
    // Splits at the first 'x': "800x600" gives "800" and "600". "800x600x2" leaves "600x2" and
    // "x600" an empty width, both refused by ReadNumber. A bad height can leave width already
    // written, so callers must drop the result on false.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return ReadNumber(text.substr(0, x), 1, kLargestSide, width) &&
           ReadNumber(text.substr(x + 1), 1, kLargestSide, height);
}

// Starts from a fresh StartOptions, so nothing read before the error reaches the caller.
StartOptions Failed(const std::string& reason) {
    StartOptions failed;
    failed.action = StartOptions::Action::Error;
    failed.error = "velorin: " + reason;
    return failed;
}

StartOptions BadSize(const std::string& text) {
    return Failed("--window wants a size like 800x600, not '" + text + "'");
}

// Starts above the range of a char, so that an id cannot be mistaken for 'h', ':' or the '?' that
// getopt_long returns.
enum OptionId {
    kWindow = 256,
    kFullscreen,
    kNoSound,
    kSoundDevice,
    kNoVsync,
    kStretch,
    kHelp,
    kVersion,
};

// The closing null entry ends the table for getopt_long and for the loop in TakesNoValue. With
// optional_argument, getopt_long accepts a value only in the --window=WxH form; the separate form
// is handled in the kWindow case.
const struct option kLongOptions[] = {
    {"window", optional_argument, nullptr, kWindow},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"no-sound", no_argument, nullptr, kNoSound},
    {"sound-device", required_argument, nullptr, kSoundDevice},
    {"no-vsync", no_argument, nullptr, kNoVsync},
    {"stretch", no_argument, nullptr, kStretch},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// "--name" of an argument "--name=value".
std::string OptionName(const std::string& argument) {
    // Without a '=', find gives npos and the whole argument is returned.
    return argument.substr(0, argument.find('='));
}

bool TakesNoValue(const std::string& name) {
    for (const struct option* o = kLongOptions; o->name != nullptr; ++o) {
        if (name == std::string("--") + o->name) {
            return o->has_arg == no_argument;
        }
    }
    return false;
}

} // namespace

StartOptions ParseStartOptions(int argc, char* const* argv) {
    // getopt_long wants writable pointers and may reorder them: it gets copies.
    std::vector<std::string> copies;
    for (int i = 0; i < argc; ++i) {
        copies.emplace_back(argv != nullptr && argv[i] != nullptr ? argv[i] : "");
    }
    // getopt_long takes the first element as the program's name and starts after it, so there must
    // be one.
    if (copies.empty()) {
        copies.emplace_back("velorin");
    }
    std::vector<char*> arguments;
    // These pointers lead into the strings of copies, which must not grow or change from here on.
    for (std::string& copy : copies) {
        arguments.push_back(copy.data());
    }
    arguments.push_back(nullptr);
    const int count = static_cast<int>(copies.size());

    StartOptions options;
    bool window = false;
    optind = 0; // a fresh scan on every call
    opterr = 0;
    int id = 0;
    // "+" stops the scan at the first argument that is no option instead of moving it to the end;
    // ":" has a missing value reported as ':' rather than '?'. The h is the only short option.
    while ((id = getopt_long(count, arguments.data(), "+:h", kLongOptions, nullptr)) != -1) {
        const std::string value = optarg != nullptr ? optarg : "";
        switch (id) {
        case 'h':
        case kHelp:
            options.action = StartOptions::Action::Help;
            return options;
        case kVersion:
            options.action = StartOptions::Action::Version;
            return options;
        case kWindow:
            // The size may also follow as the next argument; anything there that is not an
            // option is taken as the size.
            if (optarg == nullptr) {
                // optind is the next unread argument. For "--window 800x600" the size is taken and
                // optind moves past it, or it would be reported as unexpected later; "--window
                // --stretch" keeps the default size.
                if (optind < count && arguments[optind][0] != '-') {
                    const std::string next = arguments[optind++];
                    if (!ReadSize(next, &options.width, &options.height)) {
                        return BadSize(next);
                    }
                }
            } else if (!ReadSize(value, &options.width, &options.height)) {
                return BadSize(value);
            }
            window = true;
            options.useDialog = false;
            break;
        case kFullscreen:
            options.desktopFullScreen = true;
            options.useDialog = false;
            break;
        case kNoSound:
            options.noSound = true;
            options.useDialog = false;
            break;
        case kSoundDevice:
            if (!ReadNumber(value, 0, kLargestDevice, &options.soundDevice)) {
                return Failed("--sound-device wants a device number from 0 to 255, not '" + value +
                              "'");
            }
            options.useDialog = false;
            break;
        case kNoVsync:
            options.vsync = false;
            break;
        case kStretch:
            options.stretch = true;
            break;
        case ':':
            // The option lacking its value is the last argument, and optind is already past it:
            // for "velorin --sound-device" optind is 2 and the name comes from element 1.
            return Failed(OptionName(arguments[optind - 1]) + " wants a value");
        default: {
            const std::string argument = arguments[optind - 1];
            const std::string name = OptionName(argument);
            // getopt_long reports a needless value and an unknown name alike. "--no-sound=1" is
            // found in the table as taking no value and gets its own message; "--loud=1" is not
            // found and counts as unknown.
            if (argument.find('=') != std::string::npos && TakesNoValue(name)) {
                return Failed("option '" + name + "' takes no value");
            }
            return Failed("unknown option '" + argument + "'");
        }
        }
    }
    // Something is left when the scan stopped at an argument that is no option, or when arguments
    // follow "--".
    if (optind < count) {
        return Failed(std::string("unexpected argument '") + arguments[optind] + "'");
    }
    if (window && options.desktopFullScreen) {
        return Failed("--window and --fullscreen cannot be used together");
    }
    // A device number of 0 or more means that --sound-device was given.
    if (options.noSound && options.soundDevice >= 0) {
        return Failed("--no-sound and --sound-device cannot be used together");
    }
    return options;
}

const char* StartOptionsUsage() {
    return kUsage;
}
