// The 3D Studio .3ds reader of the function-style code.
//
// Chunks: u16 id, u32 length including the 6-byte header, little-endian; strings
// NUL-terminated. Containers are read as a stream: a reader handles the ids of its range in
// whatever order they come and hands the first id outside it back to its caller, so data that
// a chunk nests (the material groups inside the face list, the spot settings inside the spot
// chunk) is met by the enclosing reader. Nothing is read outside the chunk being read:
//   - a chunk shorter than its header or running past its parent ends the parse of that
//     parent (the reader goes on after the parent);
//   - strings are cut to their field, the rest of them consumed;
//   - arrays (vertices, faces, keys, texture coordinates) stop where their chunk ends;
//     faces with a vertex index outside the vertex count are dropped;
//   - records beyond a capacity (objects, lights, materials, groups, nodes, map names) are
//     skipped by their chunk length.
// After reading: material groups are bound to materials, objects sorted by node id with their
// parent indices resolved, and texture coordinates made up for meshes without them.
#pragma once

#include "models/3ds/Scene3ds.h"
#include "models/3ds/Scene3dsLinks.h"

#include <cstddef>
#include <cstdint>

// Reads the file (C stdio, mode "rb") into the scene with the load scale s (scene 5 uses
// 0.01). No result: a file that cannot be opened leaves the scene as it was, a truncated or
// malformed one leaves it partly filled. The scene is not cleared first.
void LoadScene3ds(Scene3ds& scene, const char* fileName, float scale);

// The same for a file image in memory (size bytes from data; null with size 0 reads nothing).
void LoadScene3dsFromMemory(Scene3ds& scene, const uint8_t* data, size_t size, float scale);
