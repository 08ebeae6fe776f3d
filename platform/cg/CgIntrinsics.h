// The standard-library functions of the Cg subset, their argument shapes and their GLSL 1.20
// counterparts.
#pragma once

#include "platform/cg/CgAst.h"

#include <string>

enum class CgIntrinsicShape {
    Unary,     // float..float4 -> same
    Binary,    // two float..float4 (a scalar widens to the other's size) -> that size
    Ternary,   // three, likewise
    Dot,       // two equal float vectors -> float
    Length,    // one float vector -> float
    Distance,  // two equal float vectors -> float
    Cross,     // two float3 -> float3
    Reflect,   // two equal float vectors -> that vector
    Refract,   // two equal float vectors and a float -> that vector
    Mul,       // matrix x vector, vector x matrix, matrix x matrix
    Tex2D,     // sampler2D, float2 -> float4
    Tex2DProj, // sampler2D, float3 or float4 -> float4
    TexCube,   // samplerCUBE, float3 -> float4
};

struct CgIntrinsic {
    const char* name;
    CgIntrinsicShape shape;
    // The GLSL function; empty for those the writer spells out itself (mul, saturate).
    const char* glsl;
};

// The intrinsic of that name, or null.
const CgIntrinsic* findCgIntrinsic(const std::string& name);

// Types a call of the intrinsic whose arguments are already typed: converts int arguments to
// float and widens scalars where the function takes vectors, and sets the call's type.
// Throws CgCompileError when the arguments do not fit.
void checkCgIntrinsicCall(CgExpr& call, const CgIntrinsic& intrinsic);
