/*
 * Both uploads hold a guard object that sets the unpack alignment to 1 and puts the caller's value
 * back when the function returns.
 */
#include "resources/TextureUpload.h"

#include <GL/glu.h>

namespace {

class TightUnpacking {
public:
    TightUnpacking() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpacking() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved_); }
    TightUnpacking(const TightUnpacking&) = delete;
    TightUnpacking& operator=(const TightUnpacking&) = delete;

private:
    GLint saved_ = 4;
};

} // namespace

void uploadRgbTexture(GLenum target, int width, int height, const uint8_t* pixels) {
    // The guard needs a name to last until the upload is done. A 3-pixel row is 9 bytes, which
    // alignment 4 would step over as 12.
    const TightUnpacking unpacking;
    glTexImage2D(target, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

void buildRgbMipmaps(GLenum target, int width, int height, const uint8_t* pixels) {
    const TightUnpacking unpacking;
    gluBuild2DMipmaps(target, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}
