// A stand-in "GLPort.dll" for the shell and setup dialog tests. TEST_MODULE_BEHAVIOUR picks
// what it does: 0 exports no factory, 1 a factory that returns null, 2 a renderer whose Init
// and Shutdown fail and whose ShowError shows "test renderer error", 3 a quiet renderer that
// cannot initialise (there is no GL on the null backend), shuts down cleanly and never shows a
// message, so a test sees only the dialog's and the shell's messages.

#include "common/RendererInterface.h"

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

TEST_MODULE_EXPORT float LibraryVersion() {
    return 0.4f;
}

#if TEST_MODULE_BEHAVIOUR == 1
TEST_MODULE_EXPORT RendererInterface* CreateRendererInterface(int) {
    return nullptr;
}
#elif TEST_MODULE_BEHAVIOUR == 2 || TEST_MODULE_BEHAVIOUR == 3
namespace {

constexpr bool kQuiet = TEST_MODULE_BEHAVIOUR == 3;

class StandInRenderer : public RendererInterface {
public:
    uint32_t GetWidth() override { return width_; }
    uint32_t GetHeight() override { return height_; }
    void ShowError() override {
        if (!kQuiet) {
            MessageBoxA(nullptr, "test renderer error", "ERROR", 0x10);
        }
    }
    void SetRefreshRate(uint32_t) override {}
    void SetBitsPerPixel(uint8_t) override {}
    void SetHeight(uint32_t height) override { height_ = height; }
    void SetWidth(uint32_t width) override { width_ = width; }
    void SetWindowed(bool) override {}
    bool Init(HWND*, GraphicsCallback) override { return false; }
    bool Shutdown() override { return kQuiet; }
    bool Present() override { return kQuiet; }
    const char* GetName() override { return "Test"; }
    bool BeginFrame() override { return kQuiet; }
    bool EndFrame() override { return kQuiet; }
    void SetStretched(bool) override {}

private:
    uint32_t width_ = 0;
    uint32_t height_ = 0;
};

} // namespace

TEST_MODULE_EXPORT RendererInterface* CreateRendererInterface(int variant) {
    return variant == 0 ? new StandInRenderer() : nullptr;
}
#endif
