/*
 * Prepares the process-wide state first, then starts a capture session on it. Folder, backend and
 * clock are set before the session exists, and the renderer starts before the show loads; these
 * process settings remain after a failure.
 */
#include "tests/support/OffscreenShow.h"

#include "platform/win32/Win32Testing.h"

#include <unistd.h>

std::unique_ptr<CaptureSession> StartOffscreenShow(int width, int height, std::string& error,
                                                   bool warmUp, bool stretched) {
    if (chdir(VELORIN_BIN_DIR) != 0) {
        error = "cannot enter " VELORIN_BIN_DIR;
        return nullptr;
    }
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    Win32SelectBackend(Win32Backend::Offscreen);
    Win32SetVirtualClock(true, 0);
    auto session = std::make_unique<CaptureSession>();
    session->setWarmUp(warmUp);
    session->setStretched(stretched);
    if (!session->startRenderer(width, height, error) || !session->loadShow(error)) {
        return nullptr;
    }
    return session;
}
