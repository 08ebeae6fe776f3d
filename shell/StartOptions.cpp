/*
 * Turns the raw command line into a StartOptions value in three steps: split into arguments, read
 * each option from left to right, then check for pairs that exclude each other. The first bad
 * argument ends the reading with an Error result, and a help or version request ends it at once
 * too. Nothing is printed here; the caller acts on the returned action and error text.
 */
#include "shell/StartOptions.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kLargestSide = 16384;
// The error text for --sound-device spells this limit out as 255, so the two change together.
constexpr int kLargestDevice = 255;

// The sentence about the first four options relies on their order in the list, so an option that
// keeps the dialog belongs below them.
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
    "  --help              print this help and end\n"
    "  --version           print the version and end\n"
    "\n"
    "Escape or closing the window ends the show. Exit status: 0 when the show ends or is\n"
    "ended, 1 when it cannot start, 2 for a wrong command line.\n";

// Windows' rules for the arguments of a command line, without the backslash escapes: blanks
// separate, double quotes group and are dropped.
std::vector<std::string> SplitArguments(const char* commandLine) {
    std::vector<std::string> arguments;
    if (commandLine == nullptr) {
        return arguments;
    }
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char* c = commandLine; *c != '\0'; ++c) {
        if (*c == '"') {
            quoted = !quoted;
            // Set on the quote itself, so a quoted part counts as an argument even with nothing
            // inside. Quotes may also open in the middle: a"b c"d becomes the single argument ab
            // cd.
            inArgument = true;
        } else if ((*c == ' ' || *c == '\t') && !quoted) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
        } else {
            current += *c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to close it; an unclosed quote also ends here, with
    // all the text that followed it.
    if (inArgument) {
        arguments.push_back(current);
    }
    return arguments;
}

// A whole decimal number in [low, high].
bool ReadNumber(const std::string& text, int low, int high, int* value) {
    // strtol would skip leading blanks and take a sign, so the first character must already be a
    // digit; " 5" and "+5" are refused.
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // A leftover character means the text was not a whole number: "12a" stops at the a. The value
    // is written only after all these tests, when it is known to fit the range.
    if (errno != 0 || *end != '\0' || number < low || number > high) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

// "WxH" with both sides from 1 to kLargestSide.
bool ReadSize(const std::string& text, int* width, int* height) {
    // Splits at the first x: "800x600" gives "800" and "600". In "800x600x2" the second part is
    // "600x2", which ReadNumber refuses. The width is already written when only the height is bad.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return ReadNumber(text.substr(0, x), 1, kLargestSide, width) &&
           ReadNumber(text.substr(x + 1), 1, kLargestSide, height);
}

StartOptions Failed(std::string reason) {
    // Starts from fresh defaults, so options read before the error are dropped.
    StartOptions failed;
    failed.action = StartOptions::Action::Error;
    failed.error = std::move(reason);
    return failed;
}

} // namespace

StartOptions ParseStartOptions(const char* commandLine) {
    const std::vector<std::string> arguments = SplitArguments(commandLine);
    StartOptions options;
    // Kept apart from the size, because --window without a size leaves the same 640x480 as no
    // --window at all.
    bool window = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // --name=value is read as --name value.
        std::string name = argument;
        std::string value;
        bool hasValue = false;
        const std::size_t equals = argument.find('=');
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        }
        // A following argument that begins with a dash is taken for the next option, so
        // --sound-device -1 is reported as lacking a number.
        const bool nextIsValue = i + 1 < arguments.size() && arguments[i + 1].rfind("-", 0) != 0;
        if (name == "--help" || name == "-h") {
            options.action = StartOptions::Action::Help;
            return options;
        }
        if (name == "--version") {
            options.action = StartOptions::Action::Version;
            return options;
        }
        if (name == "--window") {
            // The size is optional, so a following argument that does not read as one is left in
            // place. It cannot match an option name, having no leading dash, so the next turn of
            // the loop reports it as unknown.
            if (!hasValue && nextIsValue &&
                ReadSize(arguments[i + 1], &options.width, &options.height)) {
                ++i;
            } else if (hasValue && !ReadSize(value, &options.width, &options.height)) {
                return Failed("velorin: --window wants a size like 800x600, not '" + value + "'");
            }
            window = true;
            options.useDialog = false;
        } else if (name == "--fullscreen" && !hasValue) {
            options.desktopFullScreen = true;
            options.useDialog = false;
        } else if (name == "--no-sound" && !hasValue) {
            options.noSound = true;
            options.useDialog = false;
        } else if (name == "--sound-device") {
            if (!hasValue && nextIsValue) {
                value = arguments[++i];
                hasValue = true;
            }
            if (!hasValue || !ReadNumber(value, 0, kLargestDevice, &options.soundDevice)) {
                return Failed("velorin: --sound-device wants a device number from 0 to 255");
            }
            options.useDialog = false;
        } else if (name == "--no-vsync" && !hasValue) {
            options.vsync = false;
        } else {
            return Failed("velorin: unknown option '" + argument +
                          "' (velorin --help lists the options)");
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (window && options.desktopFullScreen) {
        return Failed("velorin: --window and --fullscreen cannot be used together");
    }
    // The default device is -1, so a value from 0 up means that --sound-device was given.
    if (options.noSound && options.soundDevice >= 0) {
        return Failed("velorin: --no-sound and --sound-device cannot be used together");
    }
    return options;
}

const char* StartOptionsUsage() {
    return kUsage;
}
