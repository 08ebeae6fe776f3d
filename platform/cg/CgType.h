// The types of the Cg subset: scalars, vectors of 2 to 4, square matrices of 2 to 4 (rows and
// columns as the language states them), the two sampler kinds and void.
#pragma once

#include <string>

enum class CgScalar { Bool, Int, Float };

enum class CgTypeKind { Void, Scalar, Vector, Matrix, Sampler2D, SamplerCube };

struct CgType {
    CgTypeKind kind = CgTypeKind::Void;
    CgScalar scalar = CgScalar::Float;
    int size = 1; // vector length or matrix dimension; 1 for scalars

    static CgType makeVoid() { return CgType{}; }
    static CgType makeScalar(CgScalar s) { return CgType{CgTypeKind::Scalar, s, 1}; }
    // size 1 gives the scalar.
    static CgType makeVector(CgScalar s, int n);
    static CgType makeMatrix(int n) { return CgType{CgTypeKind::Matrix, CgScalar::Float, n}; }
    static CgType makeSampler(CgTypeKind k) { return CgType{k, CgScalar::Float, 1}; }

    bool isVoid() const { return kind == CgTypeKind::Void; }
    bool isScalar() const { return kind == CgTypeKind::Scalar; }
    bool isVector() const { return kind == CgTypeKind::Vector; }
    bool isMatrix() const { return kind == CgTypeKind::Matrix; }
    bool isSampler() const {
        return kind == CgTypeKind::Sampler2D || kind == CgTypeKind::SamplerCube;
    }
    // Scalars and vectors of numbers (not bool).
    bool isNumeric() const {
        return (isScalar() || isVector() || isMatrix()) && scalar != CgScalar::Bool;
    }
    bool isFloatBased() const { return (isScalar() || isVector()) && scalar == CgScalar::Float; }
    // Number of components of a scalar or vector (0 for the others).
    int components() const { return isScalar() ? 1 : isVector() ? size : 0; }

    // The same shape with another scalar.
    CgType withScalar(CgScalar s) const;

    // The type as the program text spells it ("float3", "float4x4", "samplerCUBE").
    std::string cgName() const;
    // The GLSL 1.20 spelling ("vec3", "mat4", "samplerCube").
    std::string glslName() const;

    bool operator==(const CgType& o) const {
        return kind == o.kind && scalar == o.scalar && size == o.size;
    }
    bool operator!=(const CgType& o) const { return !(*this == o); }
};

// Parses a Cg type name of the subset ("half3" counts as "float3"). Returns false for any
// other word. unsupported is set for words that name a Cg type outside the subset
// ("float2x3", "sampler3D", "fixed4").
bool parseCgTypeName(const std::string& word, CgType& type, bool& unsupported);
