/*
 * Brings a renderer from a DLL to a running state and takes it down again. LoadModule fills
 * module_ and renderer_, EnumerateModes fills the list that selected_ indexes, and InitRenderer
 * passes the size from that list or from the main window to the interface before starting it.
 * Close releases the interface and the module, and both LoadModule and the destructor rely on it.
 */
#include "shell/RendererHost.h"

#include "common/Log.h"
#include "shell/MainWindow.h"
#include "shell/ShellValues.h"

namespace {

RendererHost* currentRendererHost = nullptr;

// All three limits are inclusive: 640 x 480 at 16 bits passes, while 1920 x 1080 at 8 bits does
// not.
bool keepsMode(const DEVMODEA& mode) {
    return mode.dmBitsPerPel >= 16 && mode.dmPelsHeight >= 480 && mode.dmPelsWidth >= 640;
}

} // namespace

RendererHost::RendererHost() {
    modes_.reserve(kInitialModeCapacity);
    currentRendererHost = this;
}

RendererHost::~RendererHost() {
    Close();
    modes_.clear();
    if (currentRendererHost == this) {
        currentRendererHost = nullptr;
    }
}

RendererHost* RendererHost::current() {
    return currentRendererHost;
}

bool RendererHost::LoadModule(RendererKind kind) {
    LogStep("Loading Renderer interface");
    LogStep("Loading module: ");
    const bool openGL = kind == kRendererOpenGL;
    if (!openGL && kind != kRendererDirect3D && kind != kRendererDirect3DVariant) {
        return false;
    }
    // An earlier module is released before the new one loads, so a failed load leaves no renderer
    // at all rather than the previous one. The test includes module_ because a missing factory
    // leaves the module loaded with no interface.
    if (renderer_ != nullptr || module_ != nullptr) {
        Close();
    }
    const char* fileName = openGL ? "GLPort.dll" : "DXPort.dll";
    LogAppend("%s", fileName);
    module_ = LoadLibraryA(fileName);
    if (module_ == nullptr) {
        LogFailed();
        code = openGL ? kOpenGLNotLoaded : kDirect3DNotLoaded;
        return false;
    }
    LogSucceeded();

    LogStep("Loading Renderer module functions");
    auto factory = reinterpret_cast<CreateRendererInterfaceFunction>(
        GetProcAddress(module_, "CreateRendererInterface"));
    if (factory == nullptr) {
        LogFailed();
        code = openGL ? kOpenGLFunctionMissing : kDirect3DFunctionMissing;
        return false;
    }
    LogSucceeded();

    // The low bit of the kind is the Direct3D variant: 2 & 1 gives 0 and 3 & 1 gives 1. OpenGL,
    // kind 1, would give 1 as well and so gets its 0 explicitly.
    renderer_ = factory(openGL ? 0 : static_cast<int>(kind & 1));
    if (renderer_ == nullptr) {
        // A module that will not make its interface is as unusable as one without a factory.
        code = openGL ? kOpenGLFunctionMissing : kDirect3DFunctionMissing;
        return false;
    }
    kind_ = kind;
    return true;
}

bool RendererHost::EnumerateModes() {
    LogStep("Enumerating available display settings");
    DEVMODEA mode{};
    mode.dmSize = sizeof(DEVMODEA);
    // Rejected modes are skipped, so a position in modes_ is not the system's mode index: if
    // system mode 0 is 640 x 400 and mode 1 is 800 x 600 at 32 bits, the latter becomes entry 0.
    for (DWORD index = 0; EnumDisplaySettingsA(nullptr, index, &mode); ++index) {
        if (keepsMode(mode)) {
            if (modes_.size() == modes_.capacity()) {
                modes_.reserve(modes_.capacity() * 2);
            }
            modes_.push_back(DisplayMode{mode.dmPelsWidth, mode.dmPelsHeight,
                                         mode.dmDisplayFrequency, mode.dmBitsPerPel});
        }
        // dmSize must hold the structure's size before each call, so it is set again after the
        // clearing.
        mode = DEVMODEA{};
        mode.dmSize = sizeof(DEVMODEA);
    }
    if (modes_.empty()) {
        code = kNoDisplayMode;
        return false;
    }
    return true;
}

uint32_t RendererHost::GetModeWidth(uint32_t index) const {
    return index < modes_.size() ? modes_[index].width : 0;
}

uint32_t RendererHost::GetModeHeight(uint32_t index) const {
    return index < modes_.size() ? modes_[index].height : 0;
}

uint32_t RendererHost::GetModeRefreshRate(uint32_t index) const {
    return index < modes_.size() ? modes_[index].refreshRate : 0;
}

uint32_t RendererHost::GetModeBitsPerPixel(uint32_t index) const {
    return index < modes_.size() ? modes_[index].bitsPerPixel : 0;
}

// A selection outside the list, as with an empty list, yields a mode of four zeros instead of
// reading past the end.
DisplayMode RendererHost::selectedMode() const {
    return selected_ < modes_.size() ? modes_[selected_] : DisplayMode{};
}

bool RendererHost::InitRenderer(HWND* window, GraphicsCallback callback) {
    LogStep("Renderer initialization");
    LogStep("Setting Fullscreen");
    const MainWindow* mainWindow = MainWindow::current();
    if (renderer_ == nullptr || mainWindow == nullptr) {
        LogFailed();
        return false;
    }
    // A window that covers the desktop takes the second branch too, since SetDesktopCover clears
    // the full-screen flag; the renderer then gets the window's size and no mode.
    if (mainWindow->IsFullScreen()) {
        LogSucceeded();
        const DisplayMode mode = selectedMode();
        renderer_->SetHeight(mode.height);
        renderer_->SetWidth(mode.width);
        renderer_->SetBitsPerPixel(static_cast<uint8_t>(mode.bitsPerPixel));
        renderer_->SetRefreshRate(mode.refreshRate);
    } else {
        LogSkipped();
        renderer_->SetHeight(static_cast<uint32_t>(mainWindow->GetHeight()));
        renderer_->SetWidth(static_cast<uint32_t>(mainWindow->GetWidth()));
        renderer_->SetWindowed(true);
    }

    renderer_->SetStretched(stretched_);
    LogStep("Initializing %s Renderer", renderer_->GetName());
    if (!renderer_->Init(window, callback)) {
        LogFailed();
        const char* text = LastErrorTextOrEmpty();
        MessageBoxA(nullptr, text, "ERROR", MB_ICONERROR);
        LogNote("%s", text);
        renderer_->ShowError();
        return false;
    }
    LogSucceeded();
    ScreenWidth = static_cast<float>(renderer_->GetWidth());
    ScreenHeight = static_cast<float>(renderer_->GetHeight());
    return true;
}

bool RendererHost::Close() {
    LogStep("Closing Renderer Interface");
    if (renderer_ != nullptr) {
        LogStep("Closing %s Renderer", renderer_->GetName());
        if (!renderer_->Shutdown()) {
            LogFailed();
            renderer_->ShowError();
        } else {
            LogSucceeded();
        }
        // The interface was made by the module, so its destructor may run code there; it has to go
        // before FreeLibrary unmaps that code.
        delete renderer_;
        renderer_ = nullptr;
        kind_ = 0;
    }
    if (module_ != nullptr) {
        LogNote("Unloading Renderer Interface DLL");
        FreeLibrary(module_);
        module_ = nullptr;
    }
    return true;
}

const char* RendererHost::GetMessage() const {
    switch (code) {
    case kOpenGLNotLoaded:
        return "Could not load GLPort.dll library. File do not exist or is corrupted.\n Try "
               "choosing different renderer.";
    case kOpenGLFunctionMissing:
        return "Could not find one of GLPort.dll function. Library file may be corrupted.";
    case kDirect3DNotLoaded:
        return "Could not load DXPort.dll library. File do not exist or is corrupted.\n Try "
               "choosing different renderer.";
    case kDirect3DFunctionMissing:
        return "Could not find one of DXPort.dll function. Library file may be corrupted.";
    default:
        return "Unknown Renderer error has occured.";
    }
}
