// What the 3D Studio reader does once the chunks are read: links material groups to their
// materials and objects to their hierarchy parents, and makes up texture coordinates.
#pragma once

#include "models/3ds/Scene3ds.h"

// Every material group gets the index of the last material whose name equals the group's name;
// a group without a match keeps its index.
void BindMaterialGroups(Scene3ds& scene);
// Sorts the objects by node id (stable: equal ids keep their order), then gives every object
// with a parent node the index of the last object whose node id is that parent node.
void SortObjectsByNode(Scene3ds& scene);
// For an object without texture coordinates: u = frac(5x) + frac(5z), v = frac(5y) + frac(5z)
// per vertex (frac keeps the sign); the object then has them.
void GenerateTexCoords(SceneObject& object);
