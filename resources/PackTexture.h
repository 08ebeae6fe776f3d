// Textures of the function-style code (scenes 1 to 6 and the screen-space effects), known only
// by their GL texture names. JPEG pictures are decoded straight from the pack image in memory
// (or, in two variants the show does not call, from a file) and uploaded as decoded: rows in
// the decoder's order, first row at t = 0, no flip. Filters are GL_LINEAR both ways, also for
// the mipmapped variants; wrap modes and the texture environment stay at their defaults.
// Every loader needs a current GL context, leaves its new texture bound to GL_TEXTURE_2D and
// reports failures only through the name it returns.
#pragma once

#include <cstdint>

// The name a JPEG loader returns when decoding failed (a texture name was generated, but left
// empty, and is not returned).
constexpr uint32_t kFailedTextureName = 1;

// The first entry id of the current pack as a level-0 texture (glTexImage2D, internal format
// 3, size as decoded, so power-of-two pictures are expected). 0 when the entry is not in the
// pack (no texture is generated); kFailedTextureName when it does not decode.
uint32_t PackTexture(uint16_t id);
// As PackTexture, but for pictures of any size: a picture GLU would rescale (a side not a power
// of two) gets gluBuild2DMipmaps' rescaled chain; any other is the level-0 texture PackTexture
// makes, which is GLU's level 0 and, with the GL_LINEAR filters, draws the same as its chain.
uint32_t MipmappedPackTexture(uint16_t id);

// The JPEG picture in size bytes at data, uploaded as PackTexture / MipmappedPackTexture do.
// kFailedTextureName when it does not decode.
uint32_t JpegTextureFromMemory(const uint8_t* data, uint32_t size);
uint32_t MipmappedJpegTextureFromMemory(const uint8_t* data, uint32_t size);

// The JPEG file, uploaded as PackTexture / MipmappedPackTexture do. kFailedTextureName when it
// cannot be read or decoded.
uint32_t JpegTextureFromFile(const char* fileName);
uint32_t MipmappedJpegTextureFromFile(const char* fileName);

// An n x n RGBA texture (internal format 4) with every texel (0, 0, 0, 0), to receive copies of
// the frame buffer. 0 when n is not positive or the zero buffer cannot be allocated.
uint32_t BlankTexture(int n);
// As BlankTexture, storing the name into slot (the glow slot of the screen-space effects, the
// capture slot of scene 2).
void CreateCaptureTexture(uint32_t& slot, int n);
