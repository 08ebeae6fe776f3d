// The type checker of the Cg subset: resolves names and calls, gives every expression its
// type, inserts the implicit conversions (int to float, scalar to vector), and checks the
// entry function's parameters against the stage: varying inputs and outputs need semantics
// the stage offers, uniforms may not carry one.
#pragma once

#include "platform/cg/CgAst.h"

#include <string>
#include <vector>

enum class CgStage { Vertex, Fragment };

// A uniform parameter of the entry function, in declaration order.
struct CgUniform {
    std::string name;
    CgType type;
};

struct CgCheckedProgram {
    CgProgramAst ast;
    CgStage stage = CgStage::Vertex;
    std::size_t entryIndex = 0; // into ast.functions
    std::vector<CgUniform> uniforms;
};

class CgChecker {
public:
    // Checks the tree in place and returns it with the entry found. Throws CgCompileError at
    // the first error.
    static CgCheckedProgram check(CgProgramAst ast, CgStage stage, const std::string& entry);
};

// A semantic name in its canonical form ("COLOR" -> "COLOR0", "TEXCOORD" -> "TEXCOORD0").
std::string canonicalCgSemantic(const std::string& semantic);
