// The process entry point: hands over to the program's WinMain as Windows would.
#include "platform/win32/Win32.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW);
}
