// The show started in the test process the program's own way, on the offscreen GL context
// with the virtual clock: the build's bin folder as current and program directory (packs and
// "GLPort.dll" from there), the main window, the renderer with InitializeGraphics, the music
// and every load step.
#pragma once

#include "tools/capture/CaptureSession.h"

#include <memory>
#include <string>

// The started session at width x height, with the start-up warm-up unless warmUp is false,
// the show over the whole frame when stretched; null with the reason in error when the bin
// folder cannot be entered or the start fails.
std::unique_ptr<CaptureSession> StartOffscreenShow(int width, int height, std::string& error,
                                                   bool warmUp = true, bool stretched = false);
