/*
 * Provides a 4 x 4 off-screen target that is made on demand and can be made again after release.
 * framebuffer_ doubles as the sign that the GL objects exist: at zero, bind creates them and
 * release does nothing.
 */
#include "tools/capture/SmallFramebuffer.h"

// Has to precede the GL headers, as glext.h declares the frame buffer functions only when this is
// set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

constexpr int kSize = 4;

} // namespace

void SmallFramebuffer::bind() {
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        // Depth and stencil share this one packed buffer, which is why a single attachment below
        // serves both.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize, kSize);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  buffers_[1]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void SmallFramebuffer::unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SmallFramebuffer::release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, buffers_);
        framebuffer_ = 0;
    }
}
