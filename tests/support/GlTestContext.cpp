/*
 * Builds a hidden window with a current OpenGL context, first on SDL's default video driver and
 * then, if that fails, on the offscreen one. The fixture makes one such context for each test and
 * deletes it afterwards, while SDL's video subsystem is shared by all of them and stays
 * initialised in between.
 */
#include "tests/support/GlTestContext.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>

namespace {

void setAttributes() {
    // SDL keeps these attributes globally and reads them when the window and context are created,
    // so they are reset and set before both.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
}

} // namespace

GlTestContext::GlTestContext(int width, int height) {
    if (create(width, height)) {
        return;
    }
    // No usable X context (no display, or no GLX): SDL's offscreen driver gives an EGL one.
    const std::string first = error_;
    // SDL picks its video driver when the subsystem starts, so it has to be shut down before the
    // new environment value can count.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!create(width, height)) {
        // Both reasons are kept. When the second attempt succeeds, error_ still holds the first
        // one's text, so ok() is what tells success.
        error_ = first + "; offscreen: " + error_;
    }
}

GlTestContext::~GlTestContext() {
    destroy();
}

bool GlTestContext::create(int width, int height) {
    // A later context finds the subsystem already running and skips the start.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL_InitSubSystem: ") + SDL_GetError();
        return false;
    }
    setAttributes();
    window_ = SDL_CreateWindow("velorin test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
        destroy();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        destroy();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    width_ = width;
    height_ = height;
    const char* driver = SDL_GetCurrentVideoDriver();
    driver_ = driver != nullptr ? driver : "";
    glViewport(0, 0, width, height);
    return true;
}

void GlTestContext::destroy() {
    if (context_ != nullptr) {
        // The context is released before it is deleted, and the window goes last because the
        // context was made for it.
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // The video subsystem stays up for the rest of the process: quitting it unloads the GL
    // driver, and a test program makes many contexts one after another.
}

void GlTestContext::makeCurrent() {
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(window_, context_);
    }
}

void GlTestContext::swapBuffers() {
    if (window_ != nullptr) {
        SDL_GL_SwapWindow(window_);
    }
}

void GlTest::SetUp() {
    context_ = new GlTestContext();
    ASSERT_TRUE(context_->ok()) << "no OpenGL context: " << context_->error();
    // Clears errors left by the setup, so that the check in TearDown concerns the test's own
    // calls.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void GlTest::TearDown() {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so there may be no usable
    // context to ask.
    if (context_ != nullptr && context_->ok()) {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "GL error left pending";
    }
    delete context_;
    context_ = nullptr;
}
