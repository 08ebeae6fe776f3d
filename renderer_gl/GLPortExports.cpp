// The C exports of "GLPort.dll" and the module's own log, which lives from load to unload.

#include "common/Log.h"
#include "renderer_gl/GLRenderer.h"

#define GLPORT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

Log moduleLog("GLPortDLL.log");

} // namespace

// Variant 0 only; the caller owns the object and deletes it through the interface while the
// module is loaded.
GLPORT_EXPORT RendererInterface* CreateRendererInterface(int variant) {
    if (variant != 0) {
        return nullptr;
    }
    LogNote("Creating OpenGL Interface");
    return new GLRenderer();
}

GLPORT_EXPORT float LibraryVersion() {
    return 0.4f;
}

GLPORT_EXPORT int RendererInterfaceNumber() {
    return 1;
}
