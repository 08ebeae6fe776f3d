// The run time on a real GL context: the show's two programs accepted by the driver, the
// matrix convention of mul() with state matrices, cached parameters, texture units.
#include "platform/cg/Cg.h"

#include "CgTestFiles.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlQuad.h"
#include "tests/support/GlTestContext.h"

// Compiles Cg programs on a real context and judges them by the pixels they draw or by the pending
// Cg error. The CgGl fixture makes a fresh Cg context and picks a profile per stage; a test then
// loads its programs (which also binds them), sets parameters, enables the profiles, draws a quad
// and reads it back. Transforms are compared with the same quad drawn by fixed function, or with a
// matrix product worked out on the CPU. A Cg error stays pending until cgGetError reads it, so one
// check can cover several calls before it.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// With M on the left, p is a column vector, which fits GL's matrices as they are. The constant
// white makes the quad's coverage the only thing that shows in the picture.
constexpr const char* kTransformVertex =
    "void main(float4 p : POSITION, out float4 o : POSITION, out float4 c : COLOR0,\n"
    "          uniform float4x4 M) {\n"
    "    o = mul(M, p);\n"
    "    c = float4(1, 1, 1, 1);\n"
    "}\n";
// With p on the left it is a row vector, so this equals mul(transpose(M), p) and agrees with the
// program above only when M arrives transposed.
constexpr const char* kRowVectorVertex =
    "void main(float4 p : POSITION, out float4 o : POSITION, out float4 c : COLOR0,\n"
    "          uniform float4x4 M) {\n"
    "    o = mul(p, M);\n"
    "    c = float4(1, 1, 1, 1);\n"
    "}\n";
// The parameter unused is declared but not read, so a test can look it up and set it although it
// has no effect on the colour.
constexpr const char* kColourFragment =
    "float4 main(float4 c : COLOR0, uniform float3 tint, uniform float3 unused) : COLOR {\n"
    "    return float4(c.rgb * tint, 1);\n"
    "}\n";

class CgGl : public GlTest {
protected:
    // The first cgGetError drops an error that an earlier test may have left pending. Depth
    // testing is off and the buffer black, so what is lit afterwards comes from the test's own
    // quad.
    void SetUp() override {
        GlTest::SetUp();
        cgGetError();
        context_ = cgCreateContext();
        vertexProfile_ = cgGLGetLatestProfile(CG_GL_VERTEX);
        fragmentProfile_ = cgGLGetLatestProfile(CG_GL_FRAGMENT);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Tests may end with their profiles still enabled: these are switched off first, while the
    // programs exist, and destroying the context then frees the programs. Errors from this
    // clean-up are dropped, so they don't reach the next test.
    void TearDown() override {
        cgGLDisableProfile(fragmentProfile_);
        cgGLDisableProfile(vertexProfile_);
        cgDestroyContext(context_);
        cgGetError();
        GlTest::TearDown();
    }

    // Compiles, loads and binds in one go. A failure is recorded with the compiler listing but
    // doesn't stop the test; null comes back instead, so callers that go on to use the program
    // assert on it.
    CGprogram load(const std::string& path, CGprofile profile) {
        CGprogram p =
            cgCreateProgramFromFile(context_, CG_SOURCE, path.c_str(), profile, nullptr, nullptr);
        EXPECT_NE(p, nullptr) << cgGetLastListing(context_);
        if (p != nullptr) {
            cgGLLoadProgram(p);
            EXPECT_EQ(cgGetError(), CG_NO_ERROR) << cgGetLastListing(context_);
            cgGLBindProgram(p);
        }
        return p;
    }
    CGprogram loadText(const char* text, CGprofile profile) {
        return load(writeCgTestFile(scratch_, "gl", text), profile);
    }

    // A projection and modelview with no symmetry, so a transposed or reversed product shows.
    static void setSkewedMatrices() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.5, 1.0, -1.2, 1.3, -1, 1);
        // The modelview is set last and stays the current matrix mode, which the callers'
        // glPushMatrix and glLoadIdentity rely on.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.3f, -0.2f, 0);
        glRotatef(30, 0, 0, 1);
        glScalef(0.5f, 0.3f, 1);
    }

    // Counts pixels, not bytes: it steps by three and compares red alone, which is enough for
    // white quads on black. Differences up to 8 pass as rounding. Both pictures must have the same
    // size.
    static int countDifferent(const RgbImage& a, const RgbImage& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 3) {
            n += std::abs(a.pixels[i] - b.pixels[i]) > 8 ? 1 : 0;
        }
        return n;
    }
    // Like countDifferent it looks at red alone, so it suits white or red drawing only.
    static int countLit(const RgbImage& a) {
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 3) {
            n += a.pixels[i] > 128 ? 1 : 0;
        }
        return n;
    }

    // Gives the reference picture, so it has to run before a profile is enabled; otherwise the
    // bound program would draw it. The quad stays in the buffer, and tests clear again before
    // their own draw.
    RgbImage fixedFunctionQuad() {
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        drawUnitQuad();
        return readPixelsRgb();
    }

    CGcontext context_ = nullptr;
    CGprofile vertexProfile_ = CG_PROFILE_UNKNOWN;
    CGprofile fragmentProfile_ = CG_PROFILE_UNKNOWN;
    ScratchDir scratch_{"cgtest"};
};

TEST_F(CgGl, LatestProfilesAreTheGlslOnes) {
    EXPECT_EQ(vertexProfile_, CG_PROFILE_GLSLV);
    EXPECT_EQ(fragmentProfile_, CG_PROFILE_GLSLF);
}

TEST_F(CgGl, TheMirrorProgramsLoadAndLink) {
    CGprogram vertex = load(cgAssetPath("reflection_vertex.cg"), vertexProfile_);
    CGprogram fragment = load(cgAssetPath("reflection_fragment.cg"), fragmentProfile_);
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    // Each program has been accepted on its own by now. Enabling both profiles has to make a GL
    // program object current, and disabling both has to bring back 0, the fixed function.
    cgGLEnableProfile(vertexProfile_);
    cgGLEnableProfile(fragmentProfile_);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR) << cgGetLastListing(context_);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_NE(program, 0);
    cgGLDisableProfile(fragmentProfile_);
    cgGLDisableProfile(vertexProfile_);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CgGl, MulOfStateMatrixMatchesFixedFunction) {
    setSkewedMatrices();
    RgbImage expected = fixedFunctionQuad();
    // Guards the comparison below: two black pictures would agree as well.
    ASSERT_GT(countLit(expected), 1000);

    CGprogram vertex = loadText(kTransformVertex, vertexProfile_);
    CGprogram fragment = loadText(kColourFragment, fragmentProfile_);
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    // The fragment program multiplies by tint, so white is needed to keep the quad as bright as
    // the reference.
    const float white[3] = {1, 1, 1};
    cgGLSetParameter3fv(cgGetNamedParameter(fragment, "tint"), white);
    // Captured now; the matrices change before the draw and must not matter.
    cgGLSetStateMatrixParameter(cgGetNamedParameter(vertex, "M"), CG_GL_MODELVIEW_PROJECTION_MATRIX,
                                CG_GL_MATRIX_IDENTITY);
    glPushMatrix();
    // With the modelview at identity, a matrix read only at draw time would send the quad through
    // the projection alone and shift its edges.
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    cgGLEnableProfile(vertexProfile_);
    cgGLEnableProfile(fragmentProfile_);
    ASSERT_EQ(cgGetError(), CG_NO_ERROR) << cgGetLastListing(context_);
    drawUnitQuad();
    RgbImage actual = readPixelsRgb();
    glPopMatrix();
    // The few pixels allowed are for edges, where the two ways of transforming may round to
    // different sides.
    EXPECT_LT(countDifferent(expected, actual), 40) << "lit: " << countLit(actual);
}

TEST_F(CgGl, RowVectorMulNeedsTheTransposedMatrix) {
    setSkewedMatrices();
    RgbImage expected = fixedFunctionQuad();
    CGprogram vertex = loadText(kRowVectorVertex, vertexProfile_);
    CGprogram fragment = loadText(kColourFragment, fragmentProfile_);
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    const float white[3] = {1, 1, 1};
    cgGLSetParameter3fv(cgGetNamedParameter(fragment, "tint"), white);
    CGparameter m = cgGetNamedParameter(vertex, "M");
    cgGLEnableProfile(vertexProfile_);
    cgGLEnableProfile(fragmentProfile_);

    // mul(p, M) with the untransposed matrix is a different transform...
    cgGLSetStateMatrixParameter(m, CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);
    glClear(GL_COLOR_BUFFER_BIT);
    drawUnitQuad();
    // The lower bound shows that the skewed matrices really tell the two conventions apart;
    // without it the match below would prove little.
    EXPECT_GT(countDifferent(expected, readPixelsRgb()), 1000);
    // ... and with the transposed one the same (set while the profiles are enabled).
    cgGLSetStateMatrixParameter(m, CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_TRANSPOSE);
    glClear(GL_COLOR_BUFFER_BIT);
    drawUnitQuad();
    EXPECT_LT(countDifferent(expected, readPixelsRgb()), 40);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
}

TEST_F(CgGl, MulOfStateMatricesNumerically) {
    // The vertex program writes mul(M, (v, 1)) (or mul((v, 1), M)) as a colour, scaled into
    // 0..1; the read-back is compared with GL's own matrix times the column vector.
    const char* program =
        "void main(float4 p : POSITION, out float4 o : POSITION, out float4 c : COLOR0,\n"
        "          uniform float4x4 M, uniform float3 v) {\n"
        "    o = p;\n"
        "    c = ROW * 0.1 + 0.5;\n"
        "}\n";
    const char* passColour = "float4 main(float4 c : COLOR0) : COLOR { return c; }";
    // The product text takes the place of ROW in the program, while matrix and transform go to
    // cgGLSetStateMatrixParameter. The row-vector product is paired with the transposed matrix, so
    // the same expected value holds for each case.
    struct Case {
        const char* product;
        CGGLenum matrix;
        CGGLenum transform;
    };
    const Case cases[] = {
        {"mul(M, float4(v, 1))", CG_GL_MODELVIEW_MATRIX, CG_GL_MATRIX_IDENTITY},
        {"mul(M, float4(v, 1))", CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY},
        {"mul(float4(v, 1), M)", CG_GL_MODELVIEW_MATRIX, CG_GL_MATRIX_TRANSPOSE},
        {"mul(M, float4(v, 1))", CG_GL_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY},
    };
    const float v[3] = {0.7f, -1.1f, 0.4f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        // The matrices are built anew in each round, since the round before left both at identity.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1.2, 0.8, -0.7, 1.1, 1.5, 9.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.4f, -0.3f, -2.0f);
        glRotatef(40.0f, 1.0f, 2.0f, 3.0f);
        glScalef(1.2f, 0.8f, 1.5f);
        float modelview[16];
        float projection[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        const float* m = c.matrix == CG_GL_MODELVIEW_MATRIX ? modelview : projection;
        float mvp[16];
        // Multiplies projection by modelview in GL's column-major layout, where element (row, col)
        // sits at 4 * col + row; the x translation, for example, lands in mvp[12].
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) {
                    sum += projection[4 * k + row] * modelview[4 * col + k];
                }
                mvp[4 * col + row] = static_cast<float>(sum);
            }
        }
        if (c.matrix == CG_GL_MODELVIEW_PROJECTION_MATRIX) {
            m = mvp;
        }
        std::string text = program;
        text.replace(text.find("ROW"), 3, c.product);
        CGprogram vertex = loadText(text.c_str(), vertexProfile_);
        CGprogram fragment = loadText(passColour, fragmentProfile_);
        ASSERT_NE(vertex, nullptr);
        ASSERT_NE(fragment, nullptr);
        cgGLSetStateMatrixParameter(cgGetNamedParameter(vertex, "M"), c.matrix, c.transform);
        cgGLSetParameter3fv(cgGetNamedParameter(vertex, "v"), v);
        // Both matrices go back to identity after the capture. A product taken from the matrices
        // current at the draw would give v itself and miss the expected values.
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        cgGLEnableProfile(vertexProfile_);
        cgGLEnableProfile(fragmentProfile_);
        ASSERT_EQ(cgGetError(), CG_NO_ERROR) << cgGetLastListing(context_);
        drawUnitQuad();
        cgGLDisableProfile(fragmentProfile_);
        cgGLDisableProfile(vertexProfile_);
        auto pixel = readPixelsRgb().at(128, 128);
        // Three rows are all that can be seen, because the read-back has no alpha; the w row goes
        // unchecked.
        for (int row = 0; row < 3; ++row) {
            double expected = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row];
            // Undoes the scaling in the vertex program. For the projection case, row 2 is -1.4 *
            // 0.4 - 3.6 = -4.16, which becomes the colour 0.084, is stored as byte 21 and comes
            // back as about -4.18.
            double got = (pixel[row] / 255.0 - 0.5) / 0.1;
            // The colour can hold values from -5 to 5 before it is clamped at 0 or 1. Staying
            // inside 4.9 makes sure a mismatch comes from the matrix and not from clamping.
            ASSERT_GT(expected, -4.9);
            ASSERT_LT(expected, 4.9);
            // One colour step is 1 / 255 / 0.1, about 0.039, so the tolerance is roughly a step
            // and a half.
            EXPECT_NEAR(got, expected, 0.06) << "row " << row;
        }
    }
}

TEST_F(CgGl, DriverAcceptsEveryTranslatedConstruct) {
    // Nothing is drawn with this program, so its result has no meaning and its parameters stay
    // unset; what counts is that each construct gets through translation and the driver.
    const char* fragment =
        "float2 halve(float2 a) { return a * 0.5; }\n"
        "void split(in float4 c, out float3 rgb, inout float a) { rgb = c.rgb; a += c.a; }\n"
        "float4 main(float4 c0 : COLOR0, float4 c1 : COLOR1, float2 t : TEXCOORD0,\n"
        "            float3 d : TEXCOORD7, uniform sampler2D s, uniform samplerCUBE e,\n"
        "            uniform float4x4 M, uniform float3 k, uniform float f, uniform int n,\n"
        "            uniform bool b) : COLOR {\n"
        "    float3 rgb; float a = 0;\n"
        "    split(c0, rgb, a);\n"
        "    float4 x = float4(abs(rgb) + acos(saturate(k)) + asin(saturate(k)), a);\n"
        "    x.xyz += atan(k) + ceil(k) + cos(k) + degrees(k) + exp(k) + exp2(k) + floor(k);\n"
        "    x.xyz -= frac(k) + log(abs(k) + 1) + log2(abs(k) + 1) + normalize(k) + radians(k);\n"
        "    x.xyz *= rsqrt(abs(k) + 1) + sign(k) + sin(k) + sqrt(abs(k)) + tan(k);\n"
        "    x.xy /= atan2(t, t + 1) + max(t, 0.5) + min(t, 2) + pow(abs(t), 2) + step(0.5, t);\n"
        "    x.w = clamp(f, 0, 1) + lerp(f, 2 * f, 0.25) + smoothstep(0, 1, f) + dot(k, k);\n"
        "    x.w += length(k) + distance(k, d) + cross(k, d).z + reflect(k, d).x;\n"
        "    x.w += refract(normalize(k), normalize(d), 0.9).y + M[1].w + M[2][3] + n;\n"
        "    float4x4 N = M * M + M / 2 - M;\n"
        "    float3x3 R = float3x3(k, d, float3(1, 0, 0));\n"
        "    x += mul(N, x) + mul(x, M) + mul(mul(M, N), c1) + float4(mul(R, k), 1);\n"
        "    x += tex2D(s, halve(t)) + tex2Dproj(s, float3(t, 1)) + texCUBE(e, d);\n"
        "    if (b && !(f > 1) || n == 2) { x.bgr = x.rrr; } else if (f <= 0) discard;\n"
        "    return (f != 0 ? x : -x) * f.xxxx + float4(1.0h, 2.5e-1f, 0x10, .5);\n"
        "}\n";
    // The pair doesn't match on purpose of coverage alone: the fragment program reads TEXCOORD0,
    // which is not written here, and takes three components of TEXCOORD7 where two are written.
    // Enabling both must still give no error.
    const char* vertex =
        "float4 main(float4 p : POSITION, float3 n : NORMAL, float4 c : COLOR0,\n"
        "            float4 s : COLOR1, float2 t0 : TEXCOORD0, float t7 : TEXCOORD7,\n"
        "            out float4 oc : COLOR0, out float4 os : COLOR1, out float ot : TEXCOORD2,\n"
        "            out float2 o7 : TEXCOORD7, uniform float4x4 M) : POSITION {\n"
        "    oc = c; os = s; ot = t7 + n.x; o7 = t0;\n"
        "    return mul(M, p);\n"
        "}\n";
    EXPECT_NE(loadText(fragment, fragmentProfile_), nullptr);
    EXPECT_NE(loadText(vertex, vertexProfile_), nullptr);
    cgGLEnableProfile(vertexProfile_);
    cgGLEnableProfile(fragmentProfile_);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR) << cgGetLastListing(context_);
}

TEST_F(CgGl, ModelviewAndInverseTransforms) {
    // Projection identity: the modelview alone places the quad; its inverse undoes the
    // translation of a modelview that was current when the inverse was captured.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.25f, 0.25f, 1);
    RgbImage expected = fixedFunctionQuad();
    CGprogram vertex = loadText(kTransformVertex, vertexProfile_);
    ASSERT_NE(vertex, nullptr);
    CGparameter m = cgGetNamedParameter(vertex, "M");
    glLoadIdentity();
    // The inverse of a scale by 4 is a scale by 0.25, so the captured matrix must shrink the quad
    // to the size of the reference.
    glScalef(4, 4, 1);
    cgGLSetStateMatrixParameter(m, CG_GL_MODELVIEW_MATRIX, CG_GL_MATRIX_INVERSE);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    // Only the vertex stage is replaced; the fixed function carries its white COLOR0 on to the
    // pixels.
    cgGLEnableProfile(vertexProfile_);
    drawUnitQuad();
    RgbImage actual = readPixelsRgb();
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    EXPECT_LT(countDifferent(expected, actual), 20);
    // A quarter of a 256 pixel side is 64. This absolute check also catches a reference and a
    // result that are wrong in the same way; 300 is a little more than a one-pixel rim, 4 * 64 =
    // 256.
    EXPECT_NEAR(countLit(actual), 64 * 64, 300);
}

TEST_F(CgGl, ParametersSetBeforeEnableAndUnusedOnesAreHarmless) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CGprogram fragment = loadText(kColourFragment, fragmentProfile_);
    ASSERT_NE(fragment, nullptr);
    CGparameter unused = cgGetNamedParameter(fragment, "unused");
    // The handle must exist because the parameter is declared, whether or not the program reads
    // it.
    ASSERT_NE(unused, nullptr);
    // A different value per channel shows a swapped or lost component: on a white quad the bytes
    // should be about 0, 128 and 255. The value is set before the profile is enabled and has to
    // last until the draw.
    const float tint[3] = {0.0f, 0.5f, 1.0f};
    cgGLSetParameter3fv(cgGetNamedParameter(fragment, "tint"), tint);
    cgGLSetParameter3fv(unused, tint);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    cgGLEnableProfile(fragmentProfile_);
    glColor3f(1, 1, 1);
    drawUnitQuad();
    auto centre = readPixelsRgb().at(128, 128);
    EXPECT_LE(centre[0], 2);
    EXPECT_NEAR(centre[1], 128, 3);
    EXPECT_GE(centre[2], 253);
    // Set once more with the profile enabled, when the value may go straight to a GL program that
    // has no use for it; this too must raise no error.
    cgGLSetParameter3fv(unused, tint);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
}

TEST_F(CgGl, TextureParametersUseTheirOwnUnitsAndRestoreState) {
    // Each channel comes from a different place: red from the 2D texture, green from the cube's +X
    // face, blue from its -Z face. The pixel turns white only if both samplers read their own
    // texture and the faces are in the right order.
    const char* sampler =
        "float4 main(float2 t : TEXCOORD0, uniform sampler2D a, uniform samplerCUBE b) : COLOR {\n"
        "    return float4(tex2D(a, t).r, texCUBE(b, float3(1, 0, 0)).g,\n"
        "                  texCUBE(b, float3(0, 0, -1)).b, 1);\n"
        "}\n";
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLuint names[3];
    glGenTextures(3, names);
    const unsigned char red[4] = {255, 0, 0, 255};
    glBindTexture(GL_TEXTURE_2D, names[0]);
    // The default minifying filter expects mipmaps. With a single level the texture would be
    // incomplete and would not give its colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    glBindTexture(GL_TEXTURE_CUBE_MAP, names[1]);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    for (int face = 0; face < 6; ++face) {
        // +X green, -Z blue, the others black.
        unsigned char c[4] = {0, 0, 0, 255};
        if (face == 0) {
            c[1] = 255;
        } else if (face == 5) {
            c[2] = 255;
        }
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, 1, 1,
                     0, GL_RGBA, GL_UNSIGNED_BYTE, c);
    }
    // Unit 0 holds another texture before, and the caller's active unit is 2.
    glBindTexture(GL_TEXTURE_2D, names[2]);
    glActiveTexture(GL_TEXTURE2);

    CGprogram fragment = loadText(sampler, fragmentProfile_);
    ASSERT_NE(fragment, nullptr);
    CGparameter a = cgGetNamedParameter(fragment, "a");
    CGparameter b = cgGetNamedParameter(fragment, "b");
    // Setting only notes the texture for the parameter; the enable calls further down bind it to
    // the parameter's unit.
    cgGLSetTextureParameter(a, names[0]);
    cgGLSetTextureParameter(b, names[1]);
    cgGLEnableProfile(fragmentProfile_);
    cgGLEnableTextureParameter(a);
    cgGLEnableTextureParameter(b);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // Binding to another unit means switching the active one, so the enable calls have to put the
    // caller's choice back.
    EXPECT_EQ(active, GL_TEXTURE2);
    drawUnitQuad();
    auto centre = readPixelsRgb().at(128, 128);
    EXPECT_GE(centre[0], 250);
    EXPECT_GE(centre[1], 250);
    EXPECT_GE(centre[2], 250);
    cgGLDisableTextureParameter(a);
    cgGLDisableTextureParameter(b);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    // The 2D binding is reported for the active unit, so unit 0 is selected before asking. It must
    // hold names[2] again, the texture bound there before the parameters were enabled.
    glActiveTexture(GL_TEXTURE0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(names[2]));
    glDeleteTextures(3, names);
}

TEST_F(CgGl, EnabledProfileWithoutProgramAndDriverRefusals) {
    cgGLEnableProfile(fragmentProfile_);
    // The fixture's context is new and nothing has been loaded, so there is no program to enable.
    // Reading the error also clears it, which keeps it out of the check at the end.
    EXPECT_EQ(cgGetError(), CG_PROGRAM_NOT_BOUND_ERROR);
    cgGLDisableProfile(fragmentProfile_);
    // Within our subset but beyond what the stage may use: eight texture coordinates are
    // fine, a sampler in a vertex program links on drivers with vertex texture units.
    CGprogram vertex = loadText(kTransformVertex, vertexProfile_);
    ASSERT_NE(vertex, nullptr);
    // A vertex program without a fragment program is a valid state, unlike a profile with nothing
    // bound.
    cgGLEnableProfile(vertexProfile_);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
}

} // namespace
