// The GLSL 1.20 back end: writes a checked Cg program as a vertex or fragment shader for the
// compatibility profile.
//
// Every name of the program gets the prefix "u_", so no Cg name can collide with a GLSL word;
// a uniform parameter P of the entry function becomes the GLSL uniform "u_P". The entry
// function stays a function; the shader's main() calls it with the stage's built-in inputs
// for the varying parameters and the uniforms, then stores its outputs:
//   vertex inputs    POSITION gl_Vertex, NORMAL gl_Normal, COLOR0/1 gl_Color /
//                    gl_SecondaryColor, TEXCOORDn gl_MultiTexCoordn
//   vertex outputs   POSITION gl_Position, COLOR0/1 gl_FrontColor / gl_FrontSecondaryColor,
//                    TEXCOORDn gl_TexCoord[n]
//   fragment inputs  COLOR0/1 gl_Color / gl_SecondaryColor, TEXCOORDn gl_TexCoord[n]
//   fragment outputs COLOR0 gl_FragColor, DEPTH gl_FragDepth
// Outputs narrower than four components are padded with 0 and a last 1.
//
// Matrices keep their mathematical meaning: the GLSL matrix of a float4x4 parameter is the
// matrix itself (uploaded column by column, the way GL stores it), so mul(M, v) is M * v,
// mul(v, M) is v * M and mul(A, B) is A * B. Cg's componentwise A * B of two matrices is
// matrixCompMult; a row M[i] is gathered from the columns; constructors, which Cg fills row
// by row, are transposed.
#pragma once

#include "platform/cg/CgChecker.h"

#include <string>

class CgGlslWriter {
public:
    static constexpr const char* kNamePrefix = "u_";

    static std::string write(const CgCheckedProgram& program);
    // The GLSL name of a uniform parameter.
    static std::string uniformName(const std::string& cgName);
};
