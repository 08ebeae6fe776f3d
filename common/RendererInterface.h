// The renderer module contract. The program and every renderer module share this table of
// virtual operations exactly, in this declaration order: the module is built separately and
// called only through it. A module exports, with C linkage:
//   RendererInterface* CreateRendererInterface(int variant)  (variant 0 only, else null)
//   float LibraryVersion()                                   (0.4)
//   int RendererInterfaceNumber()                            (1)
#pragma once

#include <cstdint>

#include "common/SystemServices.h"

// Called by the renderer's Init once the OpenGL context is current; false fails Init.
using GraphicsCallback = bool (*)();

class RendererInterface {
public:
    virtual ~RendererInterface() = default;
    // The size in pixels the show draws in: what the setters stored, and after Init the
    // show area of that frame (its centred 4 : 3 rectangle unless stretched).
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    // Shows the implementation's failure message (its EngineError::Show).
    virtual void ShowError() = 0;
    // Setters; call them before Init.
    virtual void SetRefreshRate(uint32_t hz) = 0;
    virtual void SetBitsPerPixel(uint8_t bits) = 0;
    virtual void SetHeight(uint32_t height) = 0;
    virtual void SetWidth(uint32_t width) = 0;
    // True: never change the display mode.
    virtual void SetWindowed(bool windowed) = 0;
    // Switches the display mode when full screen, creates the context on *window, sets the
    // viewport and projection and runs the callback (may be null). False ends start-up.
    virtual bool Init(HWND* window, GraphicsCallback callback) = 0;
    // Releases the context and restores the display mode. Safe to call twice.
    virtual bool Shutdown() = 0;
    // Shows the drawn frame (buffer swap).
    virtual bool Present() = 0;
    // Short name for log texts; owned by the module, valid while it is loaded.
    virtual const char* GetName() = 0;
    // Clears colour, depth and stencil and loads the identity matrix.
    virtual bool BeginFrame() = 0;
    // Finishes the frame: from here until the next BeginFrame the window's back buffer holds
    // the whole frame as Present shows it (the show area and the black bars around it).
    virtual bool EndFrame() = 0;
    // Before Init: true draws the show over the whole frame, whatever its aspect; false (the
    // default) draws it in the centred 4 : 3 show area, black around it.
    virtual void SetStretched(bool stretched) = 0;
};

extern "C" {
using CreateRendererInterfaceFunction = RendererInterface* (*)(int variant);
}
