/*
 * Redirects drawing into a texture between begin and end, saving the caller's frame buffer and
 * colour mask for the way back. The GL objects are created on first use and kept, and attachments
 * change only when the texture or size does. A missing feature or an incomplete frame buffer sets
 * failed_, after which every begin returns false at once. Call end only after a begin that
 * returned true, since it restores what that begin stored.
 */
#include "effects/TextureTarget.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

namespace {

// GL 4.5, or GL_ARB_clip_control among the driver's extensions (as a whole blank-separated
// token).
bool HasClipControl() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    // A version string starting with 4.6 passes here; one that does not start with two numbers
    // falls through to the extension list.
    if (version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
        (major > 4 || (major == 4 && minor >= 5))) {
        return true;
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const char* name = "GL_ARB_clip_control";
    const size_t length = std::strlen(name);
    for (const char* at = extensions; at != nullptr && (at = std::strstr(at, name)) != nullptr;
         at += length) {
        // A match counts only with a blank or a string end on both sides, so a longer name
        // containing this one is not accepted. The start test comes first so that at[-1] is not
        // read before the string.
        const bool starts = at == extensions || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

// The texture's level-0 size and whether it holds an alpha channel, read from GL.
bool IsSquareRgba(uint32_t texture, int n) {
    // The texture stays bound on return; attach relies on that when it allocates storage and puts
    // the earlier binding back afterwards.
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    GLint height = 0;
    GLint alphaBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    return width == n && height == n && alphaBits > 0;
}

} // namespace

bool TextureTarget::attach(uint32_t texture, int n) {
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &depthStencil_);
    }
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    if (!IsSquareRgba(texture, n)) {
        // The null pointer allocates storage without contents, which is enough because begin
        // clears it before drawing.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The size starts at 0 and n is positive, so the first call always allocates and attaches the
    // depth buffer.
    if (depthSize_ != n) {
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, n, n);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthStencil_);
        depthSize_ = n;
    }
    if (texture_ != texture) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        texture_ = texture;
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // begin has stored this binding before calling attach, so drawing goes back to where it
        // was.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawnFramebuffer_));
        return false;
    }
    return true;
}

bool TextureTarget::begin(uint32_t texture, int n) {
    // A zero texture or size is refused without setting failed_, so a later valid call can still
    // succeed.
    if (failed_ || texture == 0 || n <= 0) {
        return false;
    }
    if (framebuffer_ == 0 && !HasClipControl()) {
        failed_ = true;
        return false;
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawnFramebuffer_);
    if (texture != texture_ || n != depthSize_) {
        if (!attach(texture, n)) {
            failed_ = true;
            return false;
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    glViewport(0, 0, n, n);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask_);
    // glClear obeys the colour mask, so all channels are opened to write alpha 1; the caller's
    // clear colour is then put back and alpha closed to draws.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear[0], clear[1], clear[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], GL_FALSE);
    glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    return true;
}

void TextureTarget::end() {
    // The clip origin is context-wide state, so leaving it in the upper left would turn later
    // window drawing upside down.
    glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawnFramebuffer_));
    glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], colourMask_[3]);
    glBindTexture(GL_TEXTURE_2D, texture_);
}
