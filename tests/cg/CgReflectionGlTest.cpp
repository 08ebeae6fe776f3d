// The reflection effect on a bare GL context with packs of our own: failed programs are
// reported once at load and then left out of drawing, a draw-time error is shown once, and
// without GL_ARB_fragment_program nothing is drawn.
#include "effects/CgReflection.h"

#include "CgTestFiles.h"
#include "platform/cg/Cg.h"
#include "platform/win32/Win32Testing.h"
#include "resources/DataPack.h"
#include "resources/PackWriter.h"
#include "tests/support/GlPixels.h"
#include "tests/support/GlTestContext.h"
#include "toolkit/ExtensionTable.h"
#include "toolkit/GraphicsSetup.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// An unreadable file gives an empty string and no error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Box {
    std::string text;
    std::string caption;
};

class CgReflectionGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Reading the Cg error also clears it, so an error left by an earlier test cannot show up
        // as a box in this one.
        cgGetError();
        Win32SetMessageBoxRecorder([this](const std::string& text, const std::string& caption) {
            boxes_.push_back(Box{text, caption});
        });
        // Marked by hand so that the path taken does not depend on the extensions the driver
        // reports. WithoutFragmentProgramsOnlyTheRotationsAreApplied takes them away again.
        ExtensionTable::instance().markPresent("GL_ARB_fragment_program GL_ARB_texture_cube_map");
        sphere_ = glGenLists(1);
        GLUquadric* q = gluNewQuadric();
        // Has to come before gluSphere, which generates texture coordinates only if this is set.
        gluQuadricTexture(q, GL_TRUE);
        glNewList(sphere_, GL_COMPILE);
        gluSphere(q, 0.5, 24, 16);
        glEndList();
        // The list has recorded the vertices by now, so the quadric is no longer needed.
        gluDeleteQuadric(q);
        DisplayListTable[0] = sphere_;
        glDisable(GL_DEPTH_TEST);
    }
    // The list is deleted while the context still exists, so the base class's TearDown comes last.
    // The recorder captures this and must be gone before the fixture is.
    void TearDown() override {
        DisplayListTable[0] = 0;
        glDeleteLists(sphere_, 1);
        ExtensionTable::instance().reset();
        Win32SetMessageBoxRecorder({});
        FreePack();
        cgGetError();
        GlTest::TearDown();
    }

    // Makes the pack of the effect's three entries current (no normal map picture: the
    // normal map then stays empty).
    void usePack(const std::string& vertexText, const std::string& fragmentText) {
        PackWriter writer;
        writer.add(33, bytesOf(vertexText));
        writer.add(32, bytesOf(fragmentText));
        std::string path = writeCgTestFile(scratch_, "pack", "");
        ASSERT_TRUE(writer.writeFile(path));
        ASSERT_TRUE(LoadPack(path.c_str()));
    }

    // A white environment in every face, then the sphere on black, seen from z = 2.
    RgbImage drawSphere(CgReflection& effect) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Runs while the clear colour is still white. Black is set only afterwards, so a bright
        // centre in the picture comes from the mirror and not from the background.
        effect.renderCubeMap(nullptr);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With a 90 degree view the visible half-width at distance 2 is 2, so a sphere of radius
        // 0.5 reaches about a quarter of the way to the edge. The centre pixel hits it and the
        // corner pixel does not.
        gluPerspective(90.0, 1.0, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -2);
        // The phase is a global, and another test sets it, so it is fixed here before each draw.
        reflectionPhase = 0.0f;
        effect.draw(false);
        return readPixelsRgb();
    }

    std::vector<Box> boxes_;
    GLuint sphere_ = 0;
    ScratchDir scratch_{"cgtest"};
};

// Both texts are read once, before the first test runs, and shared by all of them.
const std::string kVertexText = fileText(cgAssetPath("reflection_vertex.cg"));
const std::string kFragmentText = fileText(cgAssetPath("reflection_fragment.cg"));

TEST_F(CgReflectionGl, WorkingProgramsDrawTheMirrorWithoutMessages) {
    usePack(kVertexText, kFragmentText);
    CgReflection effect;
    EXPECT_TRUE(effect.load());
    EXPECT_TRUE(effect.programsUsable());
    EXPECT_NE(effect.cubeMapTexture(), 0u);
    RgbImage image = drawSphere(effect);
    EXPECT_TRUE(boxes_.empty()) << boxes_[0].text;
    auto centre = image.at(128, 128);
    EXPECT_GE(centre[0], 200) << "the sphere mirrors the white surroundings";
    auto corner = image.at(5, 5);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
    // The effect must hand back texture unit 0 and no bound program, or later fixed-function
    // drawing would be affected. The start values 0 and -1 differ from the expected ones, so a
    // query that writes nothing cannot pass.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

// A broken program text gives one box, its compile error, however many calls follow on the
// failed program at load; frames then draw no sphere and open no box.
TEST_F(CgReflectionGl, FailedCompileIsShownOnceAndDrawingSkipsTheSphere) {
    struct Case {
        const char* what;
        std::string vertexText, fragmentText;
    };
    // The two syntax errors sit at opposite ends of an otherwise working text, one after it and
    // one before it. The first case parses well and fails only on an unknown name.
    const Case cases[] = {
        {"fragment name undeclared", kVertexText,
         "float4 main() : COLOR {\n  return missing;\n}\n"},
        {"fragment syntax error", kVertexText, kFragmentText + "\nfloat4 ) broken {"},
        {"vertex syntax error", "struct { float4 ;" + kVertexText, kFragmentText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder keeps adding to the same vector, so boxes of the previous case would spoil
        // the count.
        boxes_.clear();
        usePack(c.vertexText, c.fragmentText);
        CgReflection effect;
        EXPECT_TRUE(effect.load()) << "load always reports success";
        // Since load returns true even here, programsUsable is what tells a failed effect from a
        // working one.
        EXPECT_FALSE(effect.programsUsable());
        ASSERT_EQ(boxes_.size(), 1u) << boxes_.back().text;
        EXPECT_EQ(boxes_[0].text, cgGetErrorString(CG_COMPILER_ERROR));
        EXPECT_EQ(boxes_[0].caption, "ERROR");
        for (int frame = 0; frame < 5; ++frame) {
            RgbImage image = drawSphere(effect);
            auto centre = image.at(128, 128);
            EXPECT_EQ(centre[0] + centre[1] + centre[2], 0) << "no sphere without its programs";
        }
        EXPECT_EQ(boxes_.size(), 1u) << "frames open no box";
        FreePack();
    }
}

TEST_F(CgReflectionGl, MissingProgramEntryIsAReadError) {
    PackWriter writer;
    writer.add(32, bytesOf(kFragmentText));
    std::string path = writeCgTestFile(scratch_, "pack", "");
    ASSERT_TRUE(writer.writeFile(path));
    ASSERT_TRUE(LoadPack(path.c_str()));
    CgReflection effect;
    EXPECT_TRUE(effect.load());
    EXPECT_FALSE(effect.programsUsable());
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_[0].text, cgGetErrorString(CG_FILE_READ_ERROR));
}

TEST_F(CgReflectionGl, DrawTimeErrorIsShownOnce) {
    usePack(kVertexText, kFragmentText);
    CgReflection effect;
    effect.load();
    ASSERT_TRUE(boxes_.empty());
    for (int frame = 0; frame < 4; ++frame) {
        // Repeated before each draw, as reading an error clears it. Four frames thus meet four
        // errors, yet one box is allowed.
        cgGLSetOptimalOptions(CG_PROFILE_UNKNOWN); // leaves an error pending
        drawSphere(effect);
    }
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, cgGetErrorString(CG_INVALID_PROFILE_ERROR));
}

TEST_F(CgReflectionGl, WithoutFragmentProgramsOnlyTheRotationsAreApplied) {
    usePack(kVertexText, kFragmentText);
    CgReflection effect;
    effect.load();
    // Done after load, so the programs are there and only the missing extension keeps draw from
    // using them.
    ExtensionTable::instance().reset();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    reflectionPhase = 0.09f; // 90 degrees
    effect.draw(false);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // rotate(-90, X) then rotate(90, Z): column 0 is (0, 0, -1), column 1 is (-1, 0, 0).
    const float expected[16] = {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    // Column 2 follows the same way: the z axis is untouched by the second rotation and the first
    // turns it to (0, 1, 0). The tolerance is there because sines and cosines of 90 degrees are
    // not exact in float.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], expected[i], 1e-5f) << i;
    }
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    EXPECT_TRUE(boxes_.empty());
}

// The surroundings of the split pass: a cube of six colours 10 away (the still part, which
// leaves the colour white), its depth alone, and a moving bar that reaches from inside the
// cube to behind its walls, so the still part's depth hides some of it.
float barTurn = 0.0f;

void drawStillCube() {
    const float colours[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    const float d = 10.0f;
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int side = 0; side < 6; ++side) {
        const int axis = side / 2;
        glColor3fv(colours[side]);
        const float corners[4][2] = {{-d, -d}, {d, -d}, {d, d}, {-d, d}};
        for (const auto& c : corners) {
            float v[3];
            v[axis] = side % 2 == 0 ? d : -d;
            v[(axis + 1) % 3] = c[0];
            v[(axis + 2) % 3] = c[1];
            glVertex3fv(v);
        }
    }
    glEnd();
    glColor4f(1, 1, 1, 1);
}

void drawStillCubeDepth() {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawStillCube();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void drawMovingBar() {
    glPushMatrix();
    glRotatef(barTurn, 0.3f, 1.0f, 0.2f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, 0.6f);
    glVertex3f(-2.0f, -1.0f, -4.0f);
    glVertex3f(2.0f, -1.0f, -4.0f);
    glColor4f(0.2f, 0.4f, 0.9f, 0.6f);
    glVertex3f(2.0f, 1.0f, -18.0f);
    glVertex3f(-2.0f, 1.0f, -18.0f);
    glEnd();
    glDisable(GL_BLEND);
    glPopMatrix();
    glColor4f(1, 1, 1, 1);
}

void drawCubeAndBar() {
    drawStillCube();
    drawMovingBar();
}

std::vector<uint8_t> cubeFaces(const CgReflection& effect) {
    std::vector<uint8_t> pixels(6 * CgReflection::kCubeSize * CgReflection::kCubeSize * 4);
    glBindTexture(GL_TEXTURE_CUBE_MAP, effect.cubeMapTexture());
    for (int face = 0; face < 6; ++face) {
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels.data() + face * CgReflection::kCubeSize * CgReflection::kCubeSize * 4);
    }
    return pixels;
}

// Putting the still part back from its copy gives every face exactly the pixels of drawing
// everything, pass after pass while the bar moves, also when a pass starts with a colour
// other than white (that pass draws the still part itself and keeps no copy).
TEST_F(CgReflectionGl, StillPartPutBackGivesTheSameFacesAsDrawingEverything) {
    usePack(kVertexText, kFragmentText);
    CgReflection split;
    CgReflection whole;
    ASSERT_TRUE(split.load());
    ASSERT_TRUE(whole.load());
    glEnable(GL_DEPTH_TEST);
    const float startColours[4][4] = {
        {0.5f, 0.2f, 0.1f, 1.0f}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    for (int pass = 0; pass < 4; ++pass) {
        barTurn = 35.0f * static_cast<float>(pass);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4fv(startColours[pass]);
        whole.renderCubeMap(drawCubeAndBar);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4fv(startColours[pass]);
        split.renderCubeMap(drawStillCube, drawStillCubeDepth, drawMovingBar);
        const std::vector<uint8_t> expected = cubeFaces(whole);
        const std::vector<uint8_t> actual = cubeFaces(split);
        ASSERT_EQ(actual.size(), expected.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            differing += actual[i] != expected[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << "pass " << pass;
    }
    glDisable(GL_DEPTH_TEST);
}

// Two users of one effect, each with its own still surroundings: passes of the cube with the
// moving bar alternate with passes of a still bar alone (no depth part, nothing moving, as
// scene 10's hall); each still part puts back its own copies, never the other's. Without
// GL_ARB_copy_image the still bar's kept faces are drawn back and copied from the buffer;
// with it they are copied straight into the cube map.
TEST_F(CgReflectionGl, EachStillPartPutsBackItsOwnFaces) {
    usePack(kVertexText, kFragmentText);
    const char* driver = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(driver, nullptr);
    const std::string copyImage = " GL_ARB_copy_image ";
    ASSERT_NE((std::string(" ") + driver + " ").find(copyImage), std::string::npos)
        << "the test renderer offers GL_ARB_copy_image";
    for (const char* extensions : {"GL_ARB_fragment_program GL_ARB_texture_cube_map",
                                   "GL_ARB_fragment_program GL_ARB_texture_cube_map "
                                   "GL_ARB_copy_image"}) {
        ExtensionTable::instance().markPresent(extensions);
        CgReflection split;
        CgReflection whole;
        ASSERT_TRUE(split.load());
        ASSERT_TRUE(whole.load());
        glEnable(GL_DEPTH_TEST);
        for (int pass = 0; pass < 6; ++pass) {
            const bool cube = pass % 2 == 0;
            barTurn = cube ? 35.0f * static_cast<float>(pass) : 80.0f;
            glColor4f(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            whole.renderCubeMap(cube ? drawCubeAndBar : drawMovingBar);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (cube) {
                split.renderCubeMap(drawStillCube, drawStillCubeDepth, drawMovingBar);
            } else {
                split.renderCubeMap(drawMovingBar, nullptr, nullptr);
            }
            const std::vector<uint8_t> expected = cubeFaces(whole);
            const std::vector<uint8_t> actual = cubeFaces(split);
            ASSERT_EQ(actual.size(), expected.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < actual.size(); ++i) {
                differing += actual[i] != expected[i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u) << "pass " << pass << " with " << extensions;
        }
        glDisable(GL_DEPTH_TEST);
    }
}

} // namespace
