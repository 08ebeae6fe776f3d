// The 3-float vector of the function-style code (scenes 1 to 6, the 3D Studio player, the
// particle field and the tentacle star) and the free functions over it. Every function takes
// its operands by value and returns a new value; nothing allocates or keeps state.
#pragma once

struct Vector3 {
    float x;
    float y;
    float z;
};
static_assert(sizeof(Vector3) == 12, "Vector3 arrays are handed to OpenGL as they are");

// The value of pi that the function-style scenes use in their formulas.
constexpr float kScenePi = 3.141725f;

Vector3 MakeVector(float x, float y, float z);
// (0, 0, 0); the argument is the vector being cleared and is not read.
Vector3 ZeroVector(Vector3 v);
Vector3 AddVectors(Vector3 a, Vector3 b);
Vector3 SubtractVectors(Vector3 a, Vector3 b);
Vector3 ScaleVector(Vector3 v, float s);
Vector3 ScaleVectorByInt(Vector3 v, int n);
Vector3 DivideVector(Vector3 v, float s);
Vector3 DivideVectorByInt(Vector3 v, int n);
// b x a: (b.y a.z - b.z a.y, b.z a.x - b.x a.z, b.x a.y - b.y a.x), the negative of the usual
// a x b. CrossProduct((1, 0, 0), (0, 1, 0)) is (0, 0, -1).
Vector3 CrossProduct(Vector3 a, Vector3 b);
// v divided by its length. A zero-length vector (degenerate faces give them) stays the zero
// vector instead of turning into NaNs.
Vector3 NormalizeVector(Vector3 v);
