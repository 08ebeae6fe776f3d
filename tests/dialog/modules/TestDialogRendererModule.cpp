// A stand-in "GLPort.dll" for the setup dialog tests: the factory and an interface that
// remembers its size, cannot initialise (there is no GL on the null backend), shuts down
// cleanly and never shows a message, so a test sees only the dialog's and shell's messages.
#include "common/RendererInterface.h"

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class QuietRenderer : public RendererInterface {
public:
    uint32_t GetWidth() override { return width_; }
    uint32_t GetHeight() override { return height_; }
    void ShowError() override {}
    void SetRefreshRate(uint32_t) override {}
    void SetBitsPerPixel(uint8_t) override {}
    void SetHeight(uint32_t height) override { height_ = height; }
    void SetWidth(uint32_t width) override { width_ = width; }
    void SetWindowed(bool) override {}
    bool Init(HWND*, GraphicsCallback) override { return false; }
    bool Shutdown() override { return true; }
    bool Present() override { return true; }
    const char* GetName() override { return "Test"; }
    bool BeginFrame() override { return true; }
    bool EndFrame() override { return true; }

private:
    uint32_t width_ = 0;
    uint32_t height_ = 0;
};

} // namespace

TEST_MODULE_EXPORT RendererInterface* CreateRendererInterface(int variant) {
    return variant == 0 ? new QuietRenderer() : nullptr;
}
