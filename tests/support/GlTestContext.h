// A real OpenGL compatibility context for tests that draw: a hidden SDL window of 256 x 256
// pixels with a double buffer, 16 depth bits, 1 stencil bit and no alpha, the same buffer
// layout the renderer module asks for. It works on an X display (Xvfb with Mesa) and falls back
// to SDL's offscreen video driver when no X context can be made (the process then stays on that
// driver: SDL_VIDEODRIVER is set to "offscreen"). Tests that use it carry the
// CTest label "gl".
//
//   class MyTest : public GlTest {};
//   TEST_F(MyTest, Draws) { ...; auto image = readPixelsRgb(); }
#pragma once

#include <gtest/gtest.h>

#include <string>

struct SDL_Window;

class GlTestContext {
public:
    static constexpr int kSize = 256;

    // Creates the window and context and makes the context current. ok() tells whether it
    // worked; error() then says why not.
    explicit GlTestContext(int width = kSize, int height = kSize);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    // The video driver that gave the context ("x11", "offscreen", ...).
    const std::string& driver() const { return driver_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void makeCurrent();
    // Presents the back buffer. Read pixels before this: the back buffer is undefined after.
    // (The offscreen driver gives a single-buffered pbuffer; reading works the same.)
    void swapBuffers();

private:
    bool create(int width, int height);
    void destroy();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string error_;
    std::string driver_;
};

// A fixture with a fresh context per test, current during the test, viewport covering the
// whole window and no GL error pending. A test fails at once when no context can be made.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GlTestContext& gl() { return *context_; }

private:
    GlTestContext* context_ = nullptr;
};
