// The parser of the Cg subset: a program is a list of functions; a function has parameters
// with optional in/out/inout/uniform qualifiers and semantics, and an optional semantic on its
// result. Statements: blocks, declarations (optionally const, with initialisers), expression
// statements, return, if/else and discard. Expressions: assignments (=, +=, -=, *=, /=), ?:,
// || && == != < > <= >= + - * /, unary - + !, calls and constructors, swizzles and indexing.
// Anything else of the Cg language (structs, loops, global variables, casts, arrays,
// annotations, ...) is refused with an error that names it.
#pragma once

#include "platform/cg/CgAst.h"
#include "platform/cg/CgLexer.h"

class CgParser {
public:
    // Deepest nesting of expressions and statements accepted.
    static constexpr int kMaxDepth = 800;

    // The syntax tree of the text. Throws CgCompileError at the first error.
    static CgProgramAst parse(const std::string& source);
};
