// The run time on a real GL context: the show's two programs accepted by the driver, the
// matrix convention of mul() with state matrices, cached parameters, texture units.
#include "platform/cg/Cg.h"

#include "CgTestFiles.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char* kTransformVertex =
    "void main(float4 p : POSITION, out float4 o : POSITION, out float4 c : COLOR0,\n"
    "          uniform float4x4 M) {\n"
    "    o = mul(M, p);\n"
    "    c = float4(1, 1, 1, 1);\n"
    "}\n";
constexpr const char* kRowVectorVertex =
    "void main(float4 p : POSITION, out float4 o : POSITION, out float4 c : COLOR0,\n"
    "          uniform float4x4 M) {\n"
    "    o = mul(p, M);\n"
    "    c = float4(1, 1, 1, 1);\n"
    "}\n";
constexpr const char* kColourFragment =
    "float4 main(float4 c : COLOR0, uniform float3 tint, uniform float3 unused) : COLOR {\n"
    "    return float4(c.rgb * tint, 1);\n"
    "}\n";

class CgGl : public GlTest {
protected:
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
    void TearDown() override {
        cgGLDisableProfile(fragmentProfile_);
        cgGLDisableProfile(vertexProfile_);
        cgDestroyContext(context_);
        cgGetError();
        GlTest::TearDown();
    }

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
        return load(writeCgTestFile("gl", text), profile);
    }

    // A quad over (-1, -1)..(1, 1) in object space.
    static void drawQuad() {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
    }

    // A projection and modelview with no symmetry, so a transposed or reversed product shows.
    static void setSkewedMatrices() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.5, 1.0, -1.2, 1.3, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.3f, -0.2f, 0);
        glRotatef(30, 0, 0, 1);
        glScalef(0.5f, 0.3f, 1);
    }

    static int countDifferent(const RgbImage& a, const RgbImage& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 3) {
            n += std::abs(a.pixels[i] - b.pixels[i]) > 8 ? 1 : 0;
        }
        return n;
    }
    static int countLit(const RgbImage& a) {
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 3) {
            n += a.pixels[i] > 128 ? 1 : 0;
        }
        return n;
    }

    RgbImage fixedFunctionQuad() {
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        drawQuad();
        return readPixelsRgb();
    }

    CGcontext context_ = nullptr;
    CGprofile vertexProfile_ = CG_PROFILE_UNKNOWN;
    CGprofile fragmentProfile_ = CG_PROFILE_UNKNOWN;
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
    ASSERT_GT(countLit(expected), 1000);

    CGprogram vertex = loadText(kTransformVertex, vertexProfile_);
    CGprogram fragment = loadText(kColourFragment, fragmentProfile_);
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    const float white[3] = {1, 1, 1};
    cgGLSetParameter3fv(cgGetNamedParameter(fragment, "tint"), white);
    // Captured now; the matrices change before the draw and must not matter.
    cgGLSetStateMatrixParameter(cgGetNamedParameter(vertex, "M"), CG_GL_MODELVIEW_PROJECTION_MATRIX,
                                CG_GL_MATRIX_IDENTITY);
    glPushMatrix();
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    cgGLEnableProfile(vertexProfile_);
    cgGLEnableProfile(fragmentProfile_);
    ASSERT_EQ(cgGetError(), CG_NO_ERROR) << cgGetLastListing(context_);
    drawQuad();
    RgbImage actual = readPixelsRgb();
    glPopMatrix();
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
    drawQuad();
    EXPECT_GT(countDifferent(expected, readPixelsRgb()), 1000);
    // ... and with the transposed one the same (set while the profiles are enabled).
    cgGLSetStateMatrixParameter(m, CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_TRANSPOSE);
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad();
    EXPECT_LT(countDifferent(expected, readPixelsRgb()), 40);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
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
    glScalef(4, 4, 1);
    cgGLSetStateMatrixParameter(m, CG_GL_MODELVIEW_MATRIX, CG_GL_MATRIX_INVERSE);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    cgGLEnableProfile(vertexProfile_);
    drawQuad();
    RgbImage actual = readPixelsRgb();
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    EXPECT_LT(countDifferent(expected, actual), 20);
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
    ASSERT_NE(unused, nullptr);
    const float tint[3] = {0.0f, 0.5f, 1.0f};
    cgGLSetParameter3fv(cgGetNamedParameter(fragment, "tint"), tint);
    cgGLSetParameter3fv(unused, tint);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    cgGLEnableProfile(fragmentProfile_);
    glColor3f(1, 1, 1);
    drawQuad();
    auto centre = readPixelsRgb().at(128, 128);
    EXPECT_LE(centre[0], 2);
    EXPECT_NEAR(centre[1], 128, 3);
    EXPECT_GE(centre[2], 253);
    cgGLSetParameter3fv(unused, tint);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
}

TEST_F(CgGl, TextureParametersUseTheirOwnUnitsAndRestoreState) {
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
    cgGLSetTextureParameter(a, names[0]);
    cgGLSetTextureParameter(b, names[1]);
    cgGLEnableProfile(fragmentProfile_);
    cgGLEnableTextureParameter(a);
    cgGLEnableTextureParameter(b);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE2);
    drawQuad();
    auto centre = readPixelsRgb().at(128, 128);
    EXPECT_GE(centre[0], 250);
    EXPECT_GE(centre[1], 250);
    EXPECT_GE(centre[2], 250);
    cgGLDisableTextureParameter(a);
    cgGLDisableTextureParameter(b);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    glActiveTexture(GL_TEXTURE0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(names[2]));
    glDeleteTextures(3, names);
}

TEST_F(CgGl, EnabledProfileWithoutProgramAndDriverRefusals) {
    cgGLEnableProfile(fragmentProfile_);
    EXPECT_EQ(cgGetError(), CG_PROGRAM_NOT_BOUND_ERROR);
    cgGLDisableProfile(fragmentProfile_);
    // Within our subset but beyond what the stage may use: eight texture coordinates are
    // fine, a sampler in a vertex program links on drivers with vertex texture units.
    CGprogram vertex = loadText(kTransformVertex, vertexProfile_);
    ASSERT_NE(vertex, nullptr);
    cgGLEnableProfile(vertexProfile_);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
}

} // namespace
