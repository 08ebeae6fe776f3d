// The ways decoded RGB pictures reach OpenGL. All read tightly packed rows (no row
// padding) and so set the unpack alignment to 1 for the upload, restoring it afterwards: with
// the default alignment of 4, a picture whose row is not a multiple of four bytes would be read
// skewed and past the end of its buffer.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// glTexImage2D level 0 of target, internal format 3, border 0, GL_RGB / GL_UNSIGNED_BYTE.
void uploadRgbTexture(GLenum target, int width, int height, const uint8_t* pixels);
// gluBuild2DMipmaps(target, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels): the picture is
// rescaled to powers of two and every mipmap level built.
void buildRgbMipmaps(GLenum target, int width, int height, const uint8_t* pixels);

// The picture as the texture a filter of minFilter samples: buildRgbMipmaps when minFilter
// reads mipmaps, or when GLU would rescale the picture (a side that is not a power of two or
// is larger than GL_MAX_TEXTURE_SIZE); otherwise uploadRgbTexture alone. GLU's level 0 of such
// a picture is the picture unchanged, and GL_NEAREST or GL_LINEAR never read the smaller
// levels, so the result draws the same while the renderer keeps a third less.
void uploadRgbPicture(GLenum target, int width, int height, const uint8_t* pixels, GLint minFilter);
