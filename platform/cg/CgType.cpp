/*
 * Converts between Cg type words and CgType values, and spells those values again as Cg or GLSL
 * text. parseCgTypeName matches void and sampler words whole, then cuts other words into letters
 * and suffix to find the scalar and the shape. The two naming methods switch on the kind and
 * append the size where the shape has one. No state is kept between calls.
 */
#include "platform/cg/CgType.h"

#include <cctype>

namespace {

const char* cgScalarName(CgScalar s) {
    switch (s) {
    case CgScalar::Bool:
        return "bool";
    case CgScalar::Int:
        return "int";
    case CgScalar::Float:
        return "float";
    }
    return "float";
}

const char* glslVectorPrefix(CgScalar s) {
    switch (s) {
    case CgScalar::Bool:
        return "bvec";
    case CgScalar::Int:
        return "ivec";
    case CgScalar::Float:
        return "vec";
    }
    return "vec";
}

// Splits "float3x3" into base "float" and the digits that follow.
bool splitTypeWord(const std::string& word, std::string& base, std::string& suffix) {
    std::size_t i = 0;
    // The cast matters because isalpha is undefined for negative char values. A word starting with
    // a digit or underscore leaves the base empty, so the split fails.
    while (i < word.size() && std::isalpha(static_cast<unsigned char>(word[i])) != 0) {
        ++i;
    }
    base = word.substr(0, i);
    suffix = word.substr(i);
    return !base.empty();
}

} // namespace

CgType CgType::makeVector(CgScalar s, int n) {
    // Zero and negative lengths also collapse to a scalar; there is no upper check, so callers
    // keep n at 4 or below.
    if (n <= 1) {
        return makeScalar(s);
    }
    return CgType{CgTypeKind::Vector, s, n};
}

CgType CgType::withScalar(CgScalar s) const {
    CgType t = *this;
    t.scalar = s;
    return t;
}

std::string CgType::cgName() const {
    switch (kind) {
    case CgTypeKind::Void:
        return "void";
    case CgTypeKind::Scalar:
        return cgScalarName(scalar);
    case CgTypeKind::Vector:
        return std::string(cgScalarName(scalar)) + std::to_string(size);
    case CgTypeKind::Matrix:
        // The scalar is ignored here, so a matrix passed through withScalar still prints as float.
        return "float" + std::to_string(size) + "x" + std::to_string(size);
    case CgTypeKind::Sampler2D:
        return "sampler2D";
    case CgTypeKind::SamplerCube:
        return "samplerCUBE";
    }
    return "void";
}

std::string CgType::glslName() const {
    switch (kind) {
    case CgTypeKind::Void:
        return "void";
    case CgTypeKind::Scalar:
        return cgScalarName(scalar);
    case CgTypeKind::Vector:
        return std::string(glslVectorPrefix(scalar)) + std::to_string(size);
    case CgTypeKind::Matrix:
        return "mat" + std::to_string(size);
    case CgTypeKind::Sampler2D:
        return "sampler2D";
    case CgTypeKind::SamplerCube:
        return "samplerCube";
    }
    return "void";
}

// The type is written only when the result is true; unsupported is reset on every call, so a stale
// flag cannot survive.
bool parseCgTypeName(const std::string& word, CgType& type, bool& unsupported) {
    unsupported = false;
    if (word == "void") {
        type = CgType::makeVoid();
        return true;
    }
    if (word == "sampler2D") {
        type = CgType::makeSampler(CgTypeKind::Sampler2D);
        return true;
    }
    if (word == "samplerCUBE") {
        type = CgType::makeSampler(CgTypeKind::SamplerCube);
        return true;
    }
    // These need whole-word matching: sampler3D would split into "sampler" and "3D" and be
    // rejected below without the flag.
    if (word == "sampler" || word == "sampler1D" || word == "sampler3D" || word == "samplerRECT" ||
        word == "texture" || word == "string") {
        unsupported = true;
        return false;
    }
    std::string base;
    std::string suffix;
    if (!splitTypeWord(word, base, suffix)) {
        return false;
    }
    CgScalar scalar = CgScalar::Float;
    // half is folded into Float, so half3 is later printed by cgName as float3.
    if (base == "float" || base == "half") {
        scalar = CgScalar::Float;
    } else if (base == "int") {
        scalar = CgScalar::Int;
    } else if (base == "bool") {
        scalar = CgScalar::Bool;
    } else if (base == "fixed" || base == "double" || base == "unsigned" || base == "uint" ||
               base == "long" || base == "short" || base == "char") {
        // Cg words we do not translate.
        unsupported = suffix.empty() || std::isdigit(static_cast<unsigned char>(suffix[0])) != 0;
        // By now fixed4 has set the flag, while fixed_x, with a suffix starting in an underscore,
        // has not.
        return false;
    } else {
        return false;
    }
    if (suffix.empty()) {
        type = CgType::makeScalar(scalar);
        return true;
    }
    auto digit = [](char c) { return c >= '1' && c <= '4'; };
    if (suffix.size() == 1 && digit(suffix[0])) {
        // For float3, '3' - '0' gives 3; float1 becomes a plain scalar through makeVector.
        type = CgType::makeVector(scalar, suffix[0] - '0');
        return true;
    }
    if (suffix.size() == 3 && digit(suffix[0]) && suffix[1] == 'x' && digit(suffix[2])) {
        // float3x3 passes with size 3, while float2x3, int2x2 and float1x1 are flagged
        // unsupported.
        if (scalar == CgScalar::Float && suffix[0] == suffix[2] && suffix[0] != '1') {
            type = CgType::makeMatrix(suffix[0] - '0');
            return true;
        }
        unsupported = true;
        return false;
    }
    // "float5", "float3x", ...: plain identifiers as far as the language goes.
    return false;
}
