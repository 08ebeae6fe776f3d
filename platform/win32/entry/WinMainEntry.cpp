// The process entry point: hands over to the program's WinMain as Windows would start it from
// its shortcut, in the program's own folder (the program reads its packs and modules there by
// bare file name), with termination signals turned into close requests.
#include <unistd.h>

#include <cstdio>

#include "platform/win32/Win32.h"
#include "platform/win32/Win32Signals.h"
#include "platform/win32/Win32Testing.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    Win32CatchTerminationSignals();
    // Should the folder not be entered, the program's own messages tell what it misses.
    if (chdir(Win32ProgramDirectory().c_str()) != 0) {
        perror("velorin: cannot enter the program's folder");
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
}
