// The syntax tree of a Cg program of the subset. The parser fills the syntax; the checker
// adds the types, resolves names and calls, and wraps implicit conversions in Convert nodes;
// the GLSL writer reads the checked tree.
#pragma once

#include "platform/cg/CgType.h"

#include <memory>
#include <string>
#include <vector>

enum class CgExprKind {
    Literal,     // text: the number as written, or "true"/"false"
    Name,        // text: the identifier
    Call,        // text: function or intrinsic name; args
    Construct,   // constructed type in constructType; args
    Member,      // args[0].text (a swizzle)
    Index,       // args[0][args[1]]
    Unary,       // text: "-", "+", "!"; args[0]
    Binary,      // text: operator; args[0], args[1]
    Assign,      // text: "=", "+=", ...; args[0] (target), args[1]
    Conditional, // args[0] ? args[1] : args[2]
    Convert,     // implicit conversion of args[0] to type (added by the checker)
};

// What a Call resolved to.
enum class CgCallTarget { Unresolved, Intrinsic, UserFunction };

// What a Name resolved to.
enum class CgNameTarget { Unresolved, Local, Parameter, Uniform };

struct CgExpr {
    CgExprKind kind = CgExprKind::Literal;
    int line = 0;
    int column = 0;
    std::string text;
    CgType constructType;
    std::vector<std::unique_ptr<CgExpr>> args;

    // Filled by the checker.
    CgType type;
    CgCallTarget callTarget = CgCallTarget::Unresolved;
    CgNameTarget nameTarget = CgNameTarget::Unresolved;
    bool assignable = false;
};

enum class CgStmtKind { Block, Declare, Expression, Return, If, Discard, Empty };

struct CgStmt {
    CgStmtKind kind = CgStmtKind::Empty;
    int line = 0;
    int column = 0;
    std::vector<std::unique_ptr<CgStmt>>
        body; // Block; If: body[0] then, body[1] else (may be null)
    // Declare: one statement per declared name.
    CgType declType;
    bool isConst = false;
    std::string name;
    std::unique_ptr<CgExpr>
        expr; // Declare: initialiser (may be null); Expression; Return; If: condition
};

enum class CgQualifier { In, Out, InOut, Uniform };

struct CgParam {
    CgQualifier qualifier = CgQualifier::In;
    CgType type;
    std::string name;
    std::string semantic; // upper case; empty when none
    int line = 0;
    int column = 0;
};

struct CgFunction {
    CgType returnType;
    std::string name;
    std::string returnSemantic;
    std::vector<CgParam> params;
    std::unique_ptr<CgStmt> body;
    int line = 0;
    int column = 0;
};

// Wraps the expression in slot in a Convert node of the target type.
inline void wrapInConversion(std::unique_ptr<CgExpr>& slot, const CgType& target) {
    auto c = std::make_unique<CgExpr>();
    c->kind = CgExprKind::Convert;
    c->line = slot->line;
    c->column = slot->column;
    c->type = target;
    c->args.push_back(std::move(slot));
    slot = std::move(c);
}

struct CgProgramAst {
    std::vector<CgFunction> functions;
};
