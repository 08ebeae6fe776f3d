/*
 * Keeps the table of intrinsics and types calls to them. The checks for a call depend only on its
 * shape, so functions of the same shape share one path: count the arguments, convert int to float,
 * compare sizes or types, then set the call's type. That order matters, since later steps index
 * arguments the count has vouched for and compare types after conversion. Errors leave as
 * CgCompileError, and the GLSL names in the table are used later by the writer.
 */
#include "platform/cg/CgIntrinsics.h"

#include "platform/cg/CgDiagnostic.h"

#include <algorithm>

namespace {

// Adding a function whose shape exists takes one line here. Where names differ, the third column
// carries the GLSL one: frac is fract, lerp is mix, and atan2 is the two-argument form of atan.
const CgIntrinsic kIntrinsics[] = {
    {"abs", CgIntrinsicShape::Unary, "abs"},
    {"acos", CgIntrinsicShape::Unary, "acos"},
    {"asin", CgIntrinsicShape::Unary, "asin"},
    {"atan", CgIntrinsicShape::Unary, "atan"},
    {"ceil", CgIntrinsicShape::Unary, "ceil"},
    {"cos", CgIntrinsicShape::Unary, "cos"},
    {"degrees", CgIntrinsicShape::Unary, "degrees"},
    {"exp", CgIntrinsicShape::Unary, "exp"},
    {"exp2", CgIntrinsicShape::Unary, "exp2"},
    {"floor", CgIntrinsicShape::Unary, "floor"},
    {"frac", CgIntrinsicShape::Unary, "fract"},
    {"log", CgIntrinsicShape::Unary, "log"},
    {"log2", CgIntrinsicShape::Unary, "log2"},
    {"normalize", CgIntrinsicShape::Unary, "normalize"},
    {"radians", CgIntrinsicShape::Unary, "radians"},
    {"rsqrt", CgIntrinsicShape::Unary, "inversesqrt"},
    {"saturate", CgIntrinsicShape::Unary, ""},
    {"sign", CgIntrinsicShape::Unary, "sign"},
    {"sin", CgIntrinsicShape::Unary, "sin"},
    {"sqrt", CgIntrinsicShape::Unary, "sqrt"},
    {"tan", CgIntrinsicShape::Unary, "tan"},
    {"atan2", CgIntrinsicShape::Binary, "atan"},
    {"max", CgIntrinsicShape::Binary, "max"},
    {"min", CgIntrinsicShape::Binary, "min"},
    {"pow", CgIntrinsicShape::Binary, "pow"},
    {"step", CgIntrinsicShape::Binary, "step"},
    {"clamp", CgIntrinsicShape::Ternary, "clamp"},
    {"lerp", CgIntrinsicShape::Ternary, "mix"},
    {"smoothstep", CgIntrinsicShape::Ternary, "smoothstep"},
    {"dot", CgIntrinsicShape::Dot, "dot"},
    {"length", CgIntrinsicShape::Length, "length"},
    {"distance", CgIntrinsicShape::Distance, "distance"},
    {"cross", CgIntrinsicShape::Cross, "cross"},
    {"reflect", CgIntrinsicShape::Reflect, "reflect"},
    {"refract", CgIntrinsicShape::Refract, "refract"},
    {"mul", CgIntrinsicShape::Mul, ""},
    {"tex2D", CgIntrinsicShape::Tex2D, "texture2D"},
    {"tex2Dproj", CgIntrinsicShape::Tex2DProj, "texture2DProj"},
    {"texCUBE", CgIntrinsicShape::TexCube, "textureCube"},
};

// The position comes from the expression passed in, so callers hand over the argument at fault, or
// the call itself when no single argument is to blame.
[[noreturn]] void fail(const CgExpr& e, const std::string& message) {
    throw CgCompileError(e.line, e.column, message);
}

// Every argument a float scalar or vector (int converted).
void floatArguments(CgExpr& e) {
    for (auto& a : e.args) {
        const CgType& t = a->type;
        if ((!t.isScalar() && !t.isVector()) || t.scalar == CgScalar::Bool) {
            fail(*a, "'" + e.text + "' takes float values, not " + t.cgName());
        }
        // Conversion happens here so that later comparisons see float types only: dot of an int3
        // and a float3 passes sameVectors() afterwards.
        if (t.scalar == CgScalar::Int) {
            wrapInConversion(a, t.withScalar(CgScalar::Float));
        }
    }
}

// Must come before anything that reads e.args by index. The message adapts to the number: "takes 1
// argument, not 2", "takes 2 arguments, not 1".
void arity(CgExpr& e, std::size_t n) {
    if (e.args.size() != n) {
        fail(e, "'" + e.text + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") +
                    ", not " + std::to_string(e.args.size()));
    }
}

// Compares the first count arguments with argument 0. The count lets refract leave out its third,
// which is a scalar. Needs floatArguments() first, or an int vector would differ from a float one.
void sameVectors(CgExpr& e, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        if (e.args[i]->type != e.args[0]->type) {
            fail(*e.args[i], "the arguments of '" + e.text +
                                 "' must have the same type, "
                                 "not " +
                                 e.args[0]->type.cgName() + " and " + e.args[i]->type.cgName());
        }
    }
}

// Does its own conversion instead of calling floatArguments(), which would refuse matrices.
// Scalars and bool vectors are errors here.
void checkMul(CgExpr& e) {
    for (auto& a : e.args) {
        const CgType& t = a->type;
        if (t.isVector() && t.scalar == CgScalar::Int) {
            wrapInConversion(a, t.withScalar(CgScalar::Float));
        } else if (!t.isMatrix() && !(t.isVector() && t.scalar == CgScalar::Float)) {
            fail(*a, "'mul' takes matrices and float vectors, not " + t.cgName());
        }
    }
    // Read only after the loop, so that the result type is taken from the converted arguments and
    // not from an int vector.
    const CgType& a = e.args[0]->type;
    const CgType& b = e.args[1]->type;
    if (!a.isMatrix() && !b.isMatrix()) {
        fail(e, "'mul' needs a matrix; use dot() for two vectors");
    }
    // One number per operand is enough to compare, for a matrix as for a vector: a float4x4 goes
    // with a float4 and is refused with a float3.
    if (a.size != b.size) {
        fail(e, "'mul' cannot multiply " + a.cgName() + " and " + b.cgName());
    }
    // Two matrices give a matrix; otherwise the result has the type of whichever operand is the
    // vector. float4x4 times float4 is a float4, in either order.
    e.type = a.isMatrix() && b.isMatrix() ? a : (a.isMatrix() ? b : a);
}

// Sets e.type on every path that returns, and throws on the others.
void checkIntrinsicCall(CgExpr& e, const CgIntrinsic& intrinsic) {
    CgType float1 = CgType::makeScalar(CgScalar::Float);
    switch (intrinsic.shape) {
    case CgIntrinsicShape::Unary:
    case CgIntrinsicShape::Binary:
    case CgIntrinsicShape::Ternary: {
        std::size_t n = intrinsic.shape == CgIntrinsicShape::Unary    ? 1
                        : intrinsic.shape == CgIntrinsicShape::Binary ? 2
                                                                      : 3;
        arity(e, n);
        floatArguments(e);
        // The widest argument decides the size. In clamp(v, 0, 1) with a float3 v, the two ints
        // have become floats, the size is 3, and both are then widened to float3.
        int size = 1;
        for (const auto& a : e.args) {
            size = std::max(size, a->type.components());
        }
        CgType result = CgType::makeVector(CgScalar::Float, size);
        for (auto& a : e.args) {
            if (a->type.components() != size) {
                // Only a scalar may be widened. max of a float2 and a float3 finds size 3 and
                // fails on the float2.
                if (!a->type.isScalar()) {
                    fail(*a, "the arguments of '" + e.text + "' have different sizes");
                }
                wrapInConversion(a, result);
            }
        }
        e.type = result;
        return;
    }
    case CgIntrinsicShape::Dot:
    case CgIntrinsicShape::Distance:
        arity(e, 2);
        floatArguments(e);
        sameVectors(e, 2);
        e.type = float1;
        return;
    case CgIntrinsicShape::Length:
        arity(e, 1);
        floatArguments(e);
        e.type = float1;
        return;
    case CgIntrinsicShape::Cross:
        arity(e, 2);
        floatArguments(e);
        for (const auto& a : e.args) {
            // Tested after the int conversion, so an int3 is accepted as well.
            if (a->type != CgType::makeVector(CgScalar::Float, 3)) {
                fail(*a, "'cross' takes two float3, not " + a->type.cgName());
            }
        }
        e.type = e.args[0]->type;
        return;
    case CgIntrinsicShape::Reflect:
        arity(e, 2);
        floatArguments(e);
        sameVectors(e, 2);
        e.type = e.args[0]->type;
        return;
    case CgIntrinsicShape::Refract:
        arity(e, 3);
        floatArguments(e);
        // Only the two vectors have to match; the ratio of refraction is tested on its own below.
        sameVectors(e, 2);
        if (!e.args[2]->type.isScalar()) {
            fail(*e.args[2], "the third argument of 'refract' must be a float");
        }
        e.type = e.args[0]->type;
        return;
    case CgIntrinsicShape::Mul:
        arity(e, 2);
        checkMul(e);
        return;
    case CgIntrinsicShape::Tex2D:
    case CgIntrinsicShape::Tex2DProj:
    case CgIntrinsicShape::TexCube: {
        // No conversion here: the first argument is a sampler, and the coordinate must already be
        // float based.
        arity(e, 2);
        CgTypeKind samplerKind = intrinsic.shape == CgIntrinsicShape::TexCube
                                     ? CgTypeKind::SamplerCube
                                     : CgTypeKind::Sampler2D;
        if (e.args[0]->type.kind != samplerKind) {
            fail(*e.args[0], "the first argument of '" + e.text + "' must be a " +
                                 CgType::makeSampler(samplerKind).cgName() + ", not " +
                                 e.args[0]->type.cgName());
        }
        CgType& coord = e.args[1]->type;
        bool ok = coord.isFloatBased() &&
                  (intrinsic.shape == CgIntrinsicShape::Tex2D     ? coord.components() == 2
                   : intrinsic.shape == CgIntrinsicShape::TexCube ? coord.components() == 3
                                                                  : coord.components() >= 3);
        if (!ok) {
            fail(*e.args[1], "wrong coordinate type " + coord.cgName() + " for '" + e.text + "'");
        }
        e.type = CgType::makeVector(CgScalar::Float, 4);
        return;
    }
    }
}

} // namespace

// Compares the exact spelling, case included. The pointer leads into the static table, so it stays
// valid and must not be freed.
const CgIntrinsic* findCgIntrinsic(const std::string& name) {
    for (const CgIntrinsic& i : kIntrinsics) {
        if (name == i.name) {
            return &i;
        }
    }
    return nullptr;
}

// Arguments are changed in place. If a later one throws, the earlier ones stay converted, so a
// failed call should not be checked again as if it were untouched.
void checkCgIntrinsicCall(CgExpr& call, const CgIntrinsic& intrinsic) {
    checkIntrinsicCall(call, intrinsic);
}
