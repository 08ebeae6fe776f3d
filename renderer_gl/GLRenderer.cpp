/*
 * Sets up an OpenGL context on a window and presents its frames, moving the picture to its place
 * when the show area differs from the display mode. The setters only fill in the wanted mode, so
 * they come before Init, which applies it, creates the context, lays out the area and sets the
 * projection. Each frame then goes through BeginFrame, the drawing, EndFrame and Present, with a
 * flag keeping the move to once per frame. Shutdown takes everything down again and also runs from
 * the destructor.
 */
#include "renderer_gl/GLRenderer.h"

#include <GL/glu.h>

namespace {

// Takes the pointer type from the variable it fills. A context must be current, as
// wglGetProcAddress looks functions up for that context.
template <typename Function> bool Fetch(const char* name, Function& function) {
    function = reinterpret_cast<Function>(wglGetProcAddress(name));
    return function != nullptr;
}

} // namespace

// Win32 reads these size members to learn which layout of the structure it has been given.
GLRenderer::GLRenderer() {
    pixelFormat_.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    displayMode_.dmSize = sizeof(DEVMODEA);
}

GLRenderer::~GLRenderer() {
    // After an explicit Shutdown that succeeded, the handles are null, so this run at most
    // restores the display mode once more.
    Shutdown();
}

uint32_t GLRenderer::GetWidth() {
    // Before the layout this is the width asked for, afterwards that of the show area, so the
    // projection and Init's callback see the area's size.
    return laidOut_ ? static_cast<uint32_t>(area_.width) : displayMode_.dmPelsWidth;
}

uint32_t GLRenderer::GetHeight() {
    return laidOut_ ? static_cast<uint32_t>(area_.height) : displayMode_.dmPelsHeight;
}

void GLRenderer::ShowError() {
    Show();
}

void GLRenderer::SetRefreshRate(uint32_t hz) {
    displayMode_.dmDisplayFrequency = hz;
    // dmFields names the members that ChangeDisplaySettingsA is to heed; without its flag a value
    // would be ignored.
    displayMode_.dmFields |= DM_DISPLAYFREQUENCY;
}

void GLRenderer::SetBitsPerPixel(uint8_t bits) {
    displayMode_.dmBitsPerPel = bits & 0xFFu;
    displayMode_.dmFields |= DM_BITSPERPEL;
}

void GLRenderer::SetHeight(uint32_t height) {
    displayMode_.dmPelsHeight = height;
    displayMode_.dmFields |= DM_PELSHEIGHT;
}

void GLRenderer::SetWidth(uint32_t width) {
    displayMode_.dmPelsWidth = width;
    displayMode_.dmFields |= DM_PELSWIDTH;
}

// Shutdown decides by this same flag whether to restore the display mode, so it should not change
// between Init and Shutdown.
void GLRenderer::SetWindowed(bool windowed) {
    windowed_ = windowed;
}

void GLRenderer::SetStretched(bool stretched) {
    stretched_ = stretched;
}

void GLRenderer::layOutShowArea() {
    const int width = static_cast<int>(displayMode_.dmPelsWidth);
    const int height = static_cast<int>(displayMode_.dmPelsHeight);
    area_ = CentredShowArea(width, height, stretched_);
    // Only an area that differs from the mode needs the extra buffer. If that cannot be made, the
    // half-made objects are released and the stretched layout is used instead.
    if ((area_.width != width || area_.height != height) && !makeStagingBuffer()) {
        releaseStagingBuffer();
        area_ = CentredShowArea(width, height, true);
    }
    laidOut_ = true;
}

// Makes a colour-only frame buffer of the area's size. All the functions are fetched before any
// object is created, so on a missing one both names are still 0 and releaseStagingBuffer calls
// nothing unfetched.
bool GLRenderer::makeStagingBuffer() {
    FrameBufferCalls& c = calls_;
    if (!Fetch("glGenFramebuffers", c.genFramebuffers) ||
        !Fetch("glDeleteFramebuffers", c.deleteFramebuffers) ||
        !Fetch("glBindFramebuffer", c.bindFramebuffer) ||
        !Fetch("glGenRenderbuffers", c.genRenderbuffers) ||
        !Fetch("glDeleteRenderbuffers", c.deleteRenderbuffers) ||
        !Fetch("glBindRenderbuffer", c.bindRenderbuffer) ||
        !Fetch("glRenderbufferStorage", c.renderbufferStorage) ||
        !Fetch("glFramebufferRenderbuffer", c.framebufferRenderbuffer) ||
        !Fetch("glCheckFramebufferStatus", c.checkFramebufferStatus) ||
        !Fetch("glBlitFramebuffer", c.blitFramebuffer)) {
        return false;
    }
    c.genFramebuffers(1, &stagingFrameBuffer_);
    c.bindFramebuffer(GL_FRAMEBUFFER, stagingFrameBuffer_);
    c.genRenderbuffers(1, &stagingColour_);
    c.bindRenderbuffer(GL_RENDERBUFFER, stagingColour_);
    c.renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, area_.width, area_.height);
    c.bindRenderbuffer(GL_RENDERBUFFER, 0);
    c.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              stagingColour_);
    const bool complete = c.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    c.bindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Needs the context to be current. Zeroing the names makes a repeated call harmless and turns
// centreShowArea off.
void GLRenderer::releaseStagingBuffer() {
    if (stagingFrameBuffer_ != 0) {
        calls_.deleteFramebuffers(1, &stagingFrameBuffer_);
    }
    if (stagingColour_ != 0) {
        calls_.deleteRenderbuffers(1, &stagingColour_);
    }
    stagingFrameBuffer_ = 0;
    stagingColour_ = 0;
}

// The show is drawn from the window's lower left corner. This copies it to the staging buffer,
// clears the back buffer and copies it back at the area's place: 1440x1080 at x 240 ends up in
// columns 240 to 1680. The detour is needed because a blit within one buffer is undefined where
// source and target overlap.
void GLRenderer::centreShowArea() {
    if (stagingFrameBuffer_ == 0 || centred_) {
        return;
    }
    // Set before the work so that EndFrame and Present together move the picture once; a second
    // pass would copy from the corner a picture that has already moved.
    centred_ = true;
    const FrameBufferCalls& c = calls_;
    GLint drawn = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    if (drawn != 0) {
        return; // the frame went into a frame buffer of the program's own, not the window
    }
    // The read buffer is not among the attributes pushed below, so it is saved and put back by
    // hand.
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // The copies and the clear take whole rectangles, whatever masks the show left set.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    c.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    c.bindFramebuffer(GL_DRAW_FRAMEBUFFER, stagingFrameBuffer_);
    c.blitFramebuffer(0, 0, area_.width, area_.height, 0, 0, area_.width, area_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    c.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    c.bindFramebuffer(GL_READ_FRAMEBUFFER, stagingFrameBuffer_);
    c.blitFramebuffer(0, 0, area_.width, area_.height, area_.x, area_.y, area_.x + area_.width,
                      area_.y + area_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glPopAttrib();
    c.bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    glReadBuffer(static_cast<GLenum>(readBuffer));
}

// Takes the colour depth from the display mode, so the setters must have run: a depth of 32 gives
// cColorBits 32.
void GLRenderer::fillPixelFormat() {
    pixelFormat_ = PIXELFORMATDESCRIPTOR{};
    pixelFormat_.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pixelFormat_.nVersion = 1;
    pixelFormat_.dwFlags = kPixelFormatFlags;
    pixelFormat_.iPixelType = PFD_TYPE_RGBA;
    // 0 in windowed mode, where the depth was never set: the driver chooses.
    pixelFormat_.cColorBits = static_cast<BYTE>(displayMode_.dmBitsPerPel & 0xFFu);
    pixelFormat_.cDepthBits = 16;
    pixelFormat_.cStencilBits = 1;
    pixelFormat_.iLayerType = PFD_MAIN_PLANE;
}

// Each step needs the one before it. A failure returns at once and leaves what was made so far for
// Shutdown to release; of these failures, only the callback's records a code for GetMessage.
bool GLRenderer::Init(HWND* window, GraphicsCallback callback) {
    fillPixelFormat();
    window_ = window != nullptr ? *window : nullptr;

    if (!windowed_ &&
        ChangeDisplaySettingsA(&displayMode_, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        return false;
    }
    deviceContext_ = GetDC(window_);
    if (deviceContext_ == nullptr) {
        return false;
    }
    // The format must be set before the context is created, because the context takes it from the
    // device context.
    const int format = ChoosePixelFormat(deviceContext_, &pixelFormat_);
    if (format == 0 || !SetPixelFormat(deviceContext_, format, &pixelFormat_)) {
        return false;
    }
    context_ = wglCreateContext(deviceContext_);
    if (context_ == nullptr) {
        return false;
    }
    if (!wglMakeCurrent(deviceContext_, context_)) {
        return false;
    }

    // Comes after wglMakeCurrent, since it fetches GL functions, and before the sizes below are
    // read, since it changes what GetWidth and GetHeight return.
    layOutShowArea();
    const GLsizei width = static_cast<GLsizei>(GetWidth());
    const GLsizei height = static_cast<GLsizei>(GetHeight());
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A zero height would divide by zero: the aspect then stays 1.
    const double aspect =
        height != 0 ? static_cast<double>(GetWidth()) / static_cast<double>(GetHeight()) : 1.0;
    gluPerspective(kFieldOfView, aspect, static_cast<double>(kNearPlane), kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // The callback runs with the context current and the projection ready. The shade model, clear
    // colour and hint are set after it and so override its own choices.
    if (callback != nullptr && !callback()) {
        code = kCallbackFailed;
        return false;
    }

    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    return true;
}

// Stops at the first step that fails and keeps the handles not yet released, so a later call can
// try them again.
bool GLRenderer::Shutdown() {
    if (!windowed_) {
        ChangeDisplaySettingsA(nullptr, 0);
    }
    if (context_ != nullptr) {
        // Deleting these objects takes a current context, so it comes before the context is let
        // go.
        releaseStagingBuffer();
        if (!wglMakeCurrent(nullptr, nullptr)) {
            code = kReleaseContextFailed;
            return false;
        }
        if (!wglDeleteContext(context_)) {
            code = kDeleteContextFailed;
            return false;
        }
        context_ = nullptr;
    }
    if (deviceContext_ != nullptr) {
        if (!ReleaseDC(window_, deviceContext_)) {
            code = kReleaseDcFailed;
            return false;
        }
        deviceContext_ = nullptr;
    }
    return true;
}

bool GLRenderer::Present() {
    // Covers callers that present without EndFrame; after EndFrame it does nothing. The flag is
    // then cleared for the next frame.
    centreShowArea();
    centred_ = false;
    return SwapBuffers(deviceContext_) != FALSE;
}

const char* GLRenderer::GetName() {
    return "OpenGL";
}

bool GLRenderer::BeginFrame() {
    centred_ = false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Resets whichever matrix is selected: the modelview, as Init leaves it, unless the drawing
    // code has switched.
    glLoadIdentity();
    return true;
}

bool GLRenderer::EndFrame() {
    centreShowArea();
    return true;
}

// Describes the last failure recorded in the code. Failures that record none, such as a refused
// pixel format, do not change the answer.
const char* GLRenderer::GetMessage() const {
    switch (code) {
    case kReleaseDcFailed:
        return "Device Context could not be released.";
    case kReleaseContextFailed:
        return "Release Rendering Context from Device Context faild.";
    case kDeleteContextFailed:
        return "Rendering Context could not be destroyed.";
    case kCallbackFailed:
        return "OpenGL initialization procedure faild.";
    default:
        return "Unknown renderer error has occured.";
    }
}
