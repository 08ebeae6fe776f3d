// JPEG files to textures for the object-style code: a pack entry is extracted to a temporary
// file (TempFile), the file is decoded to RGB, turned upside down so that the first row in
// memory (texture coordinate t = 0) is the bottom of the picture, and uploaded as the minifying
// filter samples it (uploadRgbPicture). Needs a current GL context; leaves the texture bound
// to bindTarget.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <memory>

// Decodes a JPEG file into a new buffer of width * height * 3 bytes, rows top to bottom,
// R, G, B per pixel, no row padding; channels is always 3 (grey pictures give three equal
// components). The buffer comes from new[], so an owner may hand it to a TextureRecord with
// release(). On failure (a null or missing file, a damaged picture, no memory) returns
// false with width, height and channels 0 and pixels null.
bool loadJpeg(const char* fileName, int& width, int& height, int& channels,
              std::unique_ptr<uint8_t[]>& pixels);

// Loads the file with loadJpeg, flips it vertically, binds the texture and uploads it to
// uploadTarget with uploadRgbPicture for minFilter: a full gluBuild2DMipmaps chain when the
// filter reads mipmaps or GLU rescales the picture (images of any size), else level 0 alone,
// which draws the same. Unless bindTarget
// is GL_TEXTURE_CUBE_MAP, a new texture name is generated into name first; with a cube map the
// caller's name is used as it is and uploadTarget names the face. The filters are set on
// bindTarget; wrap modes stay at their defaults. Returns false without touching any GL state
// (no texture name is generated) when loadJpeg fails.
bool loadJpegTexture(const char* fileName, uint32_t& name, GLint minFilter, GLint magFilter,
                     GLenum bindTarget, GLenum uploadTarget);

// Turns width x height RGB rows upside down in place: row i swaps with row height - 1 - i for
// every row above the middle, so the middle row of an odd height stays where it is.
void flipJpegRows(uint8_t* pixels, int width, int height);

// The text a load step reports when loadJpegTexture failed. For a pack entry a TempFile
// extracted (or null after its Extract failed) it is EntryFailureText's, naming the pack and
// the entry; for any other file:
//   Can't Load "<fileName>".\nFile Is Corrupted Or Don't Exist.
// A null name shows as an empty one. The buffer is allocated with new[] to exactly the text's
// length plus one and belongs to the caller (the program keeps it as LastErrorText).
char* jpegLoadFailureText(const char* fileName);
