/*
 * Sends tightly packed RGB pixels to GL, as a single level or as a chain built by GLU.
 * uploadRgbPicture chooses between the two, and each of them holds a TightUnpacking object during
 * its call, whose destructor puts the caller's alignment back.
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

bool isPowerOfTwo(int n) {
    // A power of two has a single set bit, so clearing the lowest one leaves zero: 64 & 63 is 0,
    // but 96 & 95 is 64.
    return n > 0 && (n & (n - 1)) == 0;
}

bool readsMipmaps(GLint minFilter) {
    return minFilter != GL_NEAREST && minFilter != GL_LINEAR;
}

} // namespace

void uploadRgbTexture(GLenum target, int width, int height, const uint8_t* pixels) {
    const TightUnpacking unpacking;
    glTexImage2D(target, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

void buildRgbMipmaps(GLenum target, int width, int height, const uint8_t* pixels) {
    const TightUnpacking unpacking;
    gluBuild2DMipmaps(target, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

void uploadRgbPicture(GLenum target, int width, int height, const uint8_t* pixels,
                      GLint minFilter) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const bool keptAsIs =
        isPowerOfTwo(width) && isPowerOfTwo(height) && width <= largest && height <= largest;
    if (keptAsIs && !readsMipmaps(minFilter)) {
        uploadRgbTexture(target, width, height, pixels);
    } else {
        buildRgbMipmaps(target, width, height, pixels);
    }
}
