// The process entry point: hands over to the program's WinMain as Windows would start it from
// its shortcut, in the folder of its data (the program reads its packs there by bare file name:
// the program's own folder in the build tree, the data folder in an installed one; modules
// are looked for in the program's folder wherever it runs), with termination signals turned into
// close requests, and with the arguments after the program's name joined into one command line (an
// argument with a blank or nothing in it is put in double quotes); the arguments themselves stay in
// __argc and __argv, as the C run-time keeps them.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Signals.h"
#include "platform/win32/Win32Testing.h"

namespace {

std::string CommandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!line.empty()) {
            line += ' ';
        }
        const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        line += quote ? '"' + argument + '"' : argument;
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    std::string commandLine = CommandLineOf(argc, argv);
    __argc = argc;
    __argv = argv;
    Win32CatchTerminationSignals();
    // Should the folder not be entered, the program's own messages tell what it misses.
    if (chdir(Win32DataDirectory().c_str()) != 0) {
        perror("velorin: cannot enter the program's data folder");
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOW);
}
