// The textures of the 3D Studio scene's materials. The scene names its texture maps by file
// name ("metal.jpg" ...) while the pictures ship as numbered entries of "data.zpk"; a fixed
// table maps one to the other. Loading decodes straight from the current pack image, uploads
// level 0 only (power-of-two pictures expected) and does not flip the rows.
#pragma once

#include <cstdint>
#include <vector>

// The GL texture names of the scene's texture maps, one per map name, in the scene reader's
// order. The scene sizes it to its map-name count before loading into it.
extern std::vector<uint32_t> MaterialTextures;

// The pack entry id of a texture-map file name, or 0xFFFF when the name is not in the table.
// The name is converted to lower case in place first (the caller's text changes), so
// "METAL.JPG" finds "metal.jpg". A null name gives 0xFFFF.
uint16_t TextureIdForName(char* name);

// Generates count texture names into output, then fills them in order from the current pack:
// each name's entry is decoded and uploaded (texture environment GL_MODULATE, filters
// GL_LINEAR, no mipmaps). The first name that is not in the table or not in the pack, or whose
// picture does not decode, ends the loading silently: it and the names after it stay generated
// but empty. Needs a current GL context.
void LoadMaterialTextures(uint16_t count, char* const* names, uint32_t* output);
