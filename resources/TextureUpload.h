// The two ways decoded RGB pictures reach OpenGL. Both read tightly packed rows (no row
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
