// Loads the renderer module by file name, keeps its interface and the display modes of the
// machine, and initialises and closes the renderer. One instance, a local object of WinMain,
// registered as the current renderer host while it lives. Codes and their messages:
//   0x2010001 "Could not load GLPort.dll library. File do not exist or is corrupted.\n Try
//             choosing different renderer."
//   0x3010001 "Could not find one of GLPort.dll function. Library file may be corrupted."
//   0x2010000 / 0x3010000 the same for "DXPort.dll"
//   0x10005 (no full-screen mode found) and any other "Unknown Renderer error has occured."
#pragma once

#include <cstdint>
#include <vector>

#include "common/EngineError.h"
#include "common/RendererInterface.h"
#include "platform/win32/Win32.h"
#include "shell/DisplayMode.h"

// 1: the OpenGL module "GLPort.dll" (variant 0); 2 and 3: the Direct3D module "DXPort.dll"
// (variants 0 and 1), which this system does not ship.
using RendererKind = uint32_t;
constexpr RendererKind kRendererOpenGL = 1;
constexpr RendererKind kRendererDirect3D = 2;
constexpr RendererKind kRendererDirect3DVariant = 3;

class RendererHost : public EngineError {
public:
    static constexpr uint32_t kOpenGLNotLoaded = 0x2010001;
    static constexpr uint32_t kOpenGLFunctionMissing = 0x3010001;
    static constexpr uint32_t kDirect3DNotLoaded = 0x2010000;
    static constexpr uint32_t kDirect3DFunctionMissing = 0x3010000;
    static constexpr uint32_t kNoDisplayMode = 0x10005;
    static constexpr std::size_t kInitialModeCapacity = 4;

    RendererHost();
    // Close, then the mode list goes.
    ~RendererHost() override;
    RendererHost(const RendererHost&) = delete;
    RendererHost& operator=(const RendererHost&) = delete;

    // The renderer host while one exists, else null.
    static RendererHost* current();

    // Loads the module of the kind and creates its interface. False for an unknown kind
    // (nothing recorded), with the "not loaded" code when the file does not load, and with
    // the "function missing" code when the factory is not exported or returns null.
    bool LoadModule(RendererKind kind);

    // Lists the primary display's modes of at least 640 x 480 and 16 bits, in the order
    // found. False with code 0x10005 when none qualifies.
    bool EnumerateModes();
    uint32_t GetModeCount() const { return static_cast<uint32_t>(modes_.size()); }
    // Fields of mode index; 0 for an index outside the list.
    uint32_t GetModeWidth(uint32_t index) const;
    uint32_t GetModeHeight(uint32_t index) const;
    uint32_t GetModeRefreshRate(uint32_t index) const;
    uint32_t GetModeBitsPerPixel(uint32_t index) const;
    std::size_t GetModeCapacity() const { return modes_.capacity(); }
    void SetSelectedMode(uint32_t index) { selected_ = index; }
    uint32_t GetSelectedMode() const { return selected_; }

    // Hands the selected mode (full screen) or the main window's size (windowed) to the
    // renderer and runs its Init with the window-handle address and the callback. On failure
    // shows LastErrorText (empty when unset) and then the renderer's own error. On success
    // stores ScreenWidth and ScreenHeight: the size of the show area the renderer draws in
    // (the frame's centred 4 : 3 rectangle unless stretched). False when no renderer or main
    // window exists.
    bool InitRenderer(HWND* window, GraphicsCallback callback);
    // True: InitRenderer asks the renderer to draw the show over the whole frame, whatever its
    // aspect, instead of in its centred 4 : 3 area.
    void SetStretched(bool stretched) { stretched_ = stretched; }

    // Shuts the renderer down (showing its error if that fails), deletes the interface and
    // frees the module. Always true.
    bool Close();

    RendererInterface* GetRenderer() const { return renderer_; }
    RendererKind GetKind() const { return kind_; }

    const char* GetMessage() const override;

private:
    DisplayMode selectedMode() const;

    std::vector<DisplayMode> modes_;
    uint32_t selected_ = 0;
    RendererInterface* renderer_ = nullptr;
    RendererKind kind_ = 0;
    HMODULE module_ = nullptr;
    bool stretched_ = false;
};
