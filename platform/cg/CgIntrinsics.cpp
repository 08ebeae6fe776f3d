#include "platform/cg/CgIntrinsics.h"

namespace {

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

} // namespace

const CgIntrinsic* findCgIntrinsic(const std::string& name) {
    for (const CgIntrinsic& i : kIntrinsics) {
        if (name == i.name) {
            return &i;
        }
    }
    return nullptr;
}
