/*
 * Feeds Cg program text to CgCompiler::compile and checks what comes back: GLSL and uniforms on
 * success, diagnostics on failure. Small helpers choose the stage, and two parameterized suites
 * take their cases from tables, one wrapping a few statements in a fixed main and looking for a
 * piece of GLSL, the other expecting a single diagnostic at an exact line and column. Separate
 * tests cover the two mirror programs, a named entry function, nesting limits and the listing's
 * format. GLSL is compared as text, so a change in spacing, brackets or the u_ prefix breaks these
 * tests even if the meaning stays the same.
 */
#include "platform/cg/CgCompiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>

namespace {

// A missing file gives an empty string rather than an error, so a caller that wants to tell this
// apart from a compile failure must test for empty text first.
std::string readAsset(const char* name) {
    std::ifstream in(std::string(VELORIN_SOURCE_DIR) + "/assets/shaders/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Finds the part anywhere in the text, so a match says nothing about what stands around it or how
// often it occurs.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// No entry name is passed here or in fragment, so compile looks for a function called main.
CgCompileResult vertex(const std::string& source) {
    return CgCompiler::compile(source, CgStage::Vertex);
}
CgCompileResult fragment(const std::string& source) {
    return CgCompiler::compile(source, CgStage::Fragment);
}

TEST(CgCompiler, TranslatesTheMirrorVertexProgram) {
    std::string source = readAsset("reflection_vertex.cg");
    ASSERT_FALSE(source.empty());
    CgCompileResult r = vertex(source);
    ASSERT_TRUE(r.ok) << r.listing();
    const char* names[] = {
        "mtrx4x4ObjToClip", "mtrx4x4ObjToWorld", "pntEyePositionObjSpace", "X", "Y", "Z"};
    // The count is asserted first because the loop and the lines below index into the list. The
    // order matters too, and the names are the Cg ones, without the u_ they get in the GLSL.
    ASSERT_EQ(r.uniforms.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(r.uniforms[i].name, names[i]);
    }
    EXPECT_EQ(r.uniforms[0].type, CgType::makeMatrix(4));
    EXPECT_EQ(r.uniforms[2].type, CgType::makeVector(CgScalar::Float, 3));
    EXPECT_TRUE(contains(r.glsl, "#version 120"));
    EXPECT_TRUE(contains(r.glsl, "uniform mat4 u_mtrx4x4ObjToClip;"));
    // mul(M, v) is the matrix times the column vector.
    EXPECT_TRUE(contains(r.glsl, "(u_mtrx4x4ObjToClip * u_position)"));
    // Outputs of main go through cg_out variables and are then copied to the GL built-ins.
    EXPECT_TRUE(contains(r.glsl, "gl_Position = cg_out2;"));
    // gl_TexCoord[0] has four components, so a two-component output is filled up with 0.0 and 1.0.
    EXPECT_TRUE(contains(r.glsl, "gl_TexCoord[0] = vec4(cg_out3, 0.0, 1.0);"));
    // The reverse holds for inputs: the four-component GL attribute is cut down with .xy to fit
    // the parameter.
    EXPECT_TRUE(contains(r.glsl, "u_main(gl_Vertex, gl_MultiTexCoord0.xy,"));
}

TEST(CgCompiler, TranslatesTheMirrorFragmentProgram) {
    CgCompileResult r = fragment(readAsset("reflection_fragment.cg"));
    ASSERT_TRUE(r.ok) << r.listing();
    // Exactly two uniforms are expected, one for each sampler, and the kind decides between
    // texture2D and textureCube in the calls checked below.
    ASSERT_EQ(r.uniforms.size(), 2u);
    EXPECT_EQ(r.uniforms[0].name, "texNormalmap");
    EXPECT_EQ(r.uniforms[0].type.kind, CgTypeKind::Sampler2D);
    EXPECT_EQ(r.uniforms[1].name, "texReflection");
    EXPECT_EQ(r.uniforms[1].type.kind, CgTypeKind::SamplerCube);
    EXPECT_TRUE(contains(r.glsl, "uniform samplerCube u_texReflection;"));
    EXPECT_TRUE(contains(r.glsl, "texture2D(u_texNormalmap, u_texCoord)"));
    EXPECT_TRUE(contains(r.glsl, "textureCube(u_texReflection, u_r)"));
    // The returned value is held in cg_result before it reaches gl_FragColor. Inputs come from
    // gl_TexCoord, cut to the size of each parameter.
    EXPECT_TRUE(contains(r.glsl, "gl_FragColor = cg_result;"));
    EXPECT_TRUE(contains(r.glsl, "u_main(gl_TexCoord[0].xy, gl_TexCoord[1].xyz"));
}

// One row of the CgTranslations table. The body must form a valid main on its own, with a return
// of something that converts to float4, because a failed compile ends the test before expected is
// looked at.
struct Translation {
    const char* name;     // the test's name: letters, digits and '_' only
    const char* body;     // statements of a fragment main with float4 a, float3 v, float f
    const char* expected; // a piece of the GLSL
};

// The cases print as their names, so the listed test names stay the same from build to build.
void PrintTo(const Translation& c, std::ostream* out) {
    *out << c.name;
}

// Serves every table whose row type has a name member. Names must differ within one table, since
// GoogleTest refuses duplicate test names.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class CgTranslations : public ::testing::TestWithParam<Translation> {};

TEST_P(CgTranslations, WritesGlsl) {
    // All four parameters are declared for every case, used or not. The body may therefore name a,
    // v, M or f without declarations of its own, and may declare other names such as b or k.
    std::string source = "float4 main(float4 a : TEXCOORD0, float3 v : TEXCOORD1,"
                         " uniform float4x4 M, uniform float f) : COLOR {\n" +
                         std::string(GetParam().body) + "\n}\n";
    CgCompileResult r = fragment(source);
    ASSERT_TRUE(r.ok) << r.listing();
    EXPECT_TRUE(contains(r.glsl, GetParam().expected)) << r.glsl;
}

// Several rows guard differences between the languages. Cg's M[2] is a row but GLSL indexes
// columns, so component 2 is gathered from each of the four columns. float2x2(1, 2, 3, 4) has rows
// (1, 2) and (3, 4), while mat2 fills columns with them, hence the transpose. Cg's * on matrices
// works by component, which GLSL spells matrixCompMult. A scalar lerp weight is widened to
// vec4(0.5), and 010 means ten, not octal eight.
INSTANTIATE_TEST_SUITE_P(
    Cases, CgTranslations,
    ::testing::Values(
        Translation{"MulRowVectorByMatrix", "return mul(a, M);", "(u_a * u_M)"},
        Translation{"MulMatrixByColumnVector", "return mul(M, a) * 2;", "((u_M * u_a) * 2.0)"},
        Translation{"MatrixProductIsComponentwise", "float4x4 N = M * M; return N[1];",
                    "matrixCompMult(u_M, u_M)"},
        Translation{"MatrixRowIndex", "return M[2];",
                    "vec4(u_M[0][2], u_M[1][2], u_M[2][2], u_M[3][2])"},
        Translation{"MatrixConstructorIsRowMajor",
                    "float2x2 R = float2x2(1, 2, 3, 4); return a * R[0].x;",
                    "transpose(mat2(1, 2, 3, 4))"},
        Translation{"ScalarSwizzle", "return f.xxxx;", "vec4(u_f)"},
        Translation{"Saturate", "return saturate(a);", "clamp(u_a, 0.0, 1.0)"},
        Translation{"Lerp", "return lerp(a, a * 2, 0.5);", "mix(u_a, (u_a * 2.0), vec4(0.5))"},
        Translation{"FracAndRsqrt", "return float4(frac(v), rsqrt(f));",
                    "vec4(fract(u_v), inversesqrt(u_f))"},
        Translation{"SwizzleAssignAndCompound", "float4 b = a; b.xy = v.zx; b += 1; return b;",
                    "(u_b += 1.0)"},
        Translation{"IfElse", "if (f > 0.5) return a; else return -a;", "if ((u_f > 0.5))"},
        Translation{"Discard", "if (a.w < 0) discard; return a;", "discard;"},
        Translation{"ConstAndConditional", "const float k = 1e-3; return a * (f < k ? k : f);",
                    "0.001"},
        Translation{"Atan2AndPow", "return float4(atan2(v.y, v.x), pow(f, 2.0), 0, 1);",
                    "atan(u_v.y, u_v.x)"},
        Translation{"LeadingZeroAndHexIntegers", "return a * 010 + a[0x3];",
                    "((u_a * 10.0) + u_a[3])"}),
    caseName<Translation>);

// One row of the CgErrors tables. Line and column count from 1, and message needs to be only a
// piece of the reported text.
struct Failure {
    const char* name; // the test's name: letters, digits and '_' only
    const char* source;
    int line;
    int column;
    const char* message;
};

void PrintTo(const Failure& c, std::ostream* out) {
    *out << c.name;
}

class CgErrors : public ::testing::TestWithParam<Failure> {};

TEST_P(CgErrors, ReportsLineColumnAndCause) {
    const Failure& c = GetParam();
    // Every source is compiled as a fragment program with the entry main, so vertex-stage errors
    // have tests of their own further down.
    CgCompileResult r = fragment(c.source);
    ASSERT_FALSE(r.ok) << r.glsl;
    // One mistake must give one diagnostic, without follow-up errors, and the assertion also
    // protects the index 0 used below.
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].line, c.line) << r.listing();
    EXPECT_EQ(r.diagnostics[0].column, c.column) << r.listing();
    EXPECT_TRUE(contains(r.diagnostics[0].message, c.message)) << r.listing();
    // A failed compile must not hand out half-written GLSL.
    EXPECT_TRUE(r.glsl.empty());
}

constexpr const char* kHead = "float4 main(float4 a : TEXCOORD0) : COLOR {\n";

INSTANTIATE_TEST_SUITE_P(
    Syntax, CgErrors,
    ::testing::Values(
        Failure{"MissingSemicolon", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return a\n}", 3,
                1, "expected ';'"},
        Failure{"ForLoop", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  for (;;) {}\n}", 2, 3,
                "'for' is outside the supported Cg subset"},
        Failure{"Struct", "struct S { float x; };", 1, 1, "'struct' is outside"},
        Failure{"GlobalVariable", "uniform float4 g;\nfloat4 main() : COLOR { return g; }", 1, 1,
                "global variables"},
        Failure{"NonSquareMatrix", "float4 main(float2x3 m : TEXCOORD0) : COLOR { return 0; }", 1,
                13, "type 'float2x3' is outside"},
        Failure{"Cast", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return (float4)a;\n}", 2,
                10, "casts are outside"},
        Failure{"Increment", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  a++; return a;\n}", 2,
                4, "'++'"},
        Failure{"Modulo", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return a %\n 2;\n}", 2,
                12, "operator '%'"},
        Failure{"Array", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  float b[2]; return a;\n}",
                2, 10, "arrays are outside"},
        Failure{"MissingBrace", "float4 main(float4 a : TEXCOORD0) : COLOR {", 1, 44,
                "expected '}'"}),
    caseName<Failure>);

// These sources parse, but break a rule on types, names or values. The place is that of the part
// to blame: the operator for mixed sizes, the second argument for tex2D, the index itself in a[4],
// where a float4 allows 0 to 3, and the inner call for recursion. MissingReturn has no such part
// and points to the start of the function. In float4(a.xy, 1) the components add up to 2 + 1 = 3,
// one short of four.
INSTANTIATE_TEST_SUITE_P(
    Types, CgErrors,
    ::testing::Values(
        Failure{"NarrowingInitialiser",
                "float4 main(float4 a : TEXCOORD0) : COLOR {\n  float3 b = a;\n  return a;\n}", 2,
                14, "cannot convert float4 to float3"},
        Failure{"MixedVectorSizes",
                "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return a + a.xyz;\n}", 2, 12,
                "same size"},
        Failure{"BadSwizzle", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return a.xyq;\n}", 2,
                10, "not a swizzle"},
        Failure{"Undeclared", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return b;\n}", 2, 10,
                "'b' is not declared"},
        Failure{"Tex2DCoordinate",
                "float4 main(float4 a : TEXCOORD0, uniform sampler2D s) : COLOR {\n"
                "  return tex2D(s, a.xyz);\n}",
                2, 19, "wrong coordinate type float3"},
        Failure{"AssignToUniform",
                "float4 main(float4 a : TEXCOORD0, uniform float4 u) : COLOR {\n"
                "  u = a; return u;\n}",
                2, 3, "uniform parameter 'u' cannot be assigned"},
        Failure{"MulWithoutMatrix",
                "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return mul(a, a);\n}", 2, 10,
                "'mul' needs a matrix"},
        Failure{"ConstructorComponentCount",
                "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return float4(a.xy, 1);\n}", 2, 10,
                "needs 4 components but is given 3"},
        Failure{"AssignToRepeatedSwizzle",
                "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return a.xx = a.xy;\n}", 2, 10,
                "cannot be assigned"},
        Failure{"NonBoolCondition",
                "float4 main(float4 a : TEXCOORD0) : COLOR {\n  if (a.x) return a;\n"
                "  return a;\n}",
                2, 7, "must be bool"},
        Failure{"IntegerTooLarge",
                "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return a * 99999999999;\n}", 2, 14,
                "integer 99999999999 is too large"},
        Failure{"IndexOutOfRange", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return a[4];\n}",
                2, 12, "index 4 is out of range"},
        Failure{"MissingReturn", "float4 main(float4 a : TEXCOORD0) : COLOR {\n  float4 x = a;\n}",
                1, 1, "must end with a return"},
        Failure{"Recursion",
                "float4 f(float4 x) { return f(x); }\n"
                "float4 main(float4 a : TEXCOORD0) : COLOR { return f(a); }",
                1, 29, "recursion"},
        Failure{"CrossNeedsFloat3",
                "float4 main(float4 a : TEXCOORD0) : COLOR {\n  return cross(a, a);\n}", 2, 16,
                "'cross' takes two float3"}),
    caseName<Failure>);

// Rules on how main connects to the pipeline. Parameter errors point to the parameter's name, so
// the missing semantic is at column 20, where the a stands, while errors about the result or a
// missing main are at 1:1. COLOR and COLOR0 are the same semantic, so the second output, d at
// column 66, is the one refused.
INSTANTIATE_TEST_SUITE_P(
    Stages, CgErrors,
    ::testing::Values(
        Failure{"InputWithoutSemantic", "float4 main(float4 a) : COLOR { return a; }", 1, 20,
                "needs a semantic"},
        Failure{"PositionAsFragmentInput", "float4 main(float4 a : POSITION) : COLOR { return a; }",
                1, 20, "POSITION is not a fragment input"},
        Failure{"ResultWithoutSemantic", "float4 main(float4 a : TEXCOORD0) { return a; }", 1, 1,
                "result of entry function 'main' needs a semantic"},
        Failure{"NoMain", "float4 other(float4 a : TEXCOORD0) : COLOR { return a; }", 1, 1,
                "entry function 'main' not found"},
        Failure{"ColorUsedTwice",
                "void main(float4 a : TEXCOORD0, out float4 c : COLOR, out float4 d : COLOR0)"
                " { c = a; d = a; }",
                1, 66, "COLOR0 is used twice"},
        Failure{"UniformWithSemantic",
                "float4 main(float4 a : TEXCOORD0, uniform float4 u : TEXCOORD1) : COLOR"
                " { return a; }",
                1, 50, "cannot have a semantic"}),
    caseName<Failure>);

// The body is valid and writes an output, so the lack of POSITION is the only thing to report. The
// listing is checked here, which also fixes its line:column: error: form.
TEST(CgCompiler, VertexProgramsNeedAPositionOutput) {
    CgCompileResult r = vertex("void main(float4 p : POSITION, out float4 t : TEXCOORD0)"
                               " { t = p; }");
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(contains(r.listing(), "1:1: error: a vertex program must have a POSITION output"))
        << r.listing();
}

// The same statement compiles in the Discard case above, so it is the stage alone that makes it an
// error.
TEST(CgCompiler, DiscardIsAFragmentStatement) {
    CgCompileResult r = vertex("float4 main(float4 p : POSITION) : POSITION { discard; }");
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(contains(r.listing(), "only allowed in fragment programs"));
}

TEST(CgCompiler, NamedEntryAndHelperFunctions) {
    const char* source = "float3 scaled(float3 v, float k) { return v * k; }\n"
                         "void shade(in float4 c, out float4 o) { o = c.bgra; }\n"
                         "float4 paint(float4 c : COLOR0) : COLOR {\n"
                         "  float4 o; shade(c, o); return float4(scaled(o.rgb, 2), 1);\n}\n";
    // The source has no main, so this compiles only if the third argument really replaces the
    // default entry name.
    CgCompileResult r = CgCompiler::compile(source, CgStage::Fragment, "paint");
    ASSERT_TRUE(r.ok) << r.listing();
    EXPECT_TRUE(contains(r.glsl, "vec3 u_scaled(vec3 u_v, float u_k)"));
    // The word in is dropped, since it is GLSL's default for parameters, whereas out has to stay
    // or shade could not fill o.
    EXPECT_TRUE(contains(r.glsl, "void u_shade(vec4 u_c, out vec4 u_o)"));
    // The integer 2 is passed to a float parameter and is therefore written as 2.0.
    EXPECT_TRUE(contains(r.glsl, "u_scaled(u_o.rgb, 2.0)"));
    EXPECT_TRUE(contains(r.glsl, "vec4 cg_result = u_paint(gl_Color);"));
}

// Holds the nesting limit from below: 60 brackets and a run of 30 minus signs must still compile.
// DeepNestingIsAnErrorNotACrash holds it from above.
TEST(CgCompiler, ReasonableNestingCompiles) {
    std::string source = "float4 main(float4 a : TEXCOORD0) : COLOR { return " +
                         std::string(60, '(') + "a" + std::string(60, ')') + " * ";
    for (int i = 0; i < 30; ++i) {
        // The space keeps two signs from being read as '--'.
        source += "- ";
    }
    source += "a; }";
    CgCompileResult r = fragment(source);
    EXPECT_TRUE(r.ok) << r.listing();
}

// Both sources are correct Cg apart from their size, so a compiler without limits could run out of
// stack on them instead of returning an error.
TEST(CgCompiler, DeepNestingIsAnErrorNotACrash) {
    std::string deep = "float4 main(float4 a : TEXCOORD0) : COLOR { return " +
                       std::string(5000, '(') + "a" + std::string(5000, ')') + "; }";
    CgCompileResult r = fragment(deep);
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(contains(r.listing(), "nesting is too deep"));
    // This sum has no brackets at all, yet 5000 additions in one expression meet a limit too, with
    // a message of its own.
    std::string chain = "float4 main(float4 a : TEXCOORD0) : COLOR { return a";
    for (int i = 0; i < 5000; ++i) {
        chain += " + a";
    }
    r = fragment(chain + "; }");
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(contains(r.listing(), "expression is too long"));
}

TEST(CgCompiler, ListingFormat) {
    CgCompileResult r = fragment(std::string(kHead) + "  return 1.0e99;\n}");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.listing(), "2:10: error: number 1.0e99 is too large for a float\n");
}

} // namespace
