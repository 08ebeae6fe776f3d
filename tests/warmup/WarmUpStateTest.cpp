// The start-up warm-up run on a show loaded without it: the GL state the show's first frame
// starts from, the run-time random numbers and the table of warm-up frames.
#define GL_GLEXT_PROTOTYPES 1

#include "common/SystemServices.h"
#include "demo/ShowWarmUp.h"
#include "demo/Timeline.h"
#include "tests/support/OffscreenShow.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The values of the GL state a frame reads, as one list of numbers with a name each.
std::vector<std::pair<std::string, double>> keyGlState() {
    // The order of the entries is the same on every call on one context, so two lists can be
    // compared index by index, and the name tells which value differs.
    std::vector<std::pair<std::string, double>> values;
    auto floats = [&values](const char* name, GLenum query, int count) {
        // Sixteen floats hold a whole matrix, the largest value asked for here. The GL writes as
        // many numbers as the query has, whatever count says, so a query with more would overrun
        // the array.
        std::array<GLfloat, 16> v{};
        glGetFloatv(query, v.data());
        for (int i = 0; i < count; ++i) {
            values.emplace_back(std::string(name) + "[" + std::to_string(i) + "]", v[i]);
        }
    };
    auto integers = [&values](const char* name, GLenum query, int count) {
        // Four integers are enough for the viewport, the largest query made through this lambda. A
        // double holds each GLint exactly, so one list serves both kinds.
        std::array<GLint, 4> v{};
        glGetIntegerv(query, v.data());
        for (int i = 0; i < count; ++i) {
            values.emplace_back(std::string(name) + "[" + std::to_string(i) + "]", v[i]);
        }
    };
    floats("modelview", GL_MODELVIEW_MATRIX, 16);
    floats("projection", GL_PROJECTION_MATRIX, 16);
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // Texture matrix, bindings and enables are kept per unit, so a change left on a higher unit
    // would go unseen if only the active one were read.
    for (int unit = 0; unit < units; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        const std::string name = "unit" + std::to_string(unit);
        floats((name + " texture matrix").c_str(), GL_TEXTURE_MATRIX, 16);
        integers((name + " texture 2D").c_str(), GL_TEXTURE_BINDING_2D, 1);
        integers((name + " cube map").c_str(), GL_TEXTURE_BINDING_CUBE_MAP, 1);
        values.emplace_back(name + " texturing", glIsEnabled(GL_TEXTURE_2D));
    }
    // The texgen and environment mode queries below read the active unit, so they need unit 0
    // selected again. It also means that calling this function leaves unit 0 active.
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [name, cap] :
         std::vector<std::pair<const char*, GLenum>>{{"blend", GL_BLEND},
                                                     {"depth test", GL_DEPTH_TEST},
                                                     {"lighting", GL_LIGHTING},
                                                     {"light 0", GL_LIGHT0},
                                                     {"light 7", GL_LIGHT7},
                                                     {"fog", GL_FOG},
                                                     {"cull face", GL_CULL_FACE},
                                                     {"colour material", GL_COLOR_MATERIAL},
                                                     {"texgen s", GL_TEXTURE_GEN_S},
                                                     {"vertex array", GL_VERTEX_ARRAY},
                                                     {"colour array", GL_COLOR_ARRAY}}) {
        values.emplace_back(name, glIsEnabled(cap));
    }
    integers("blend src", GL_BLEND_SRC, 1);
    integers("blend dst", GL_BLEND_DST, 1);
    integers("viewport", GL_VIEWPORT, 4);
    integers("matrix mode", GL_MATRIX_MODE, 1);
    integers("program", GL_CURRENT_PROGRAM, 1);
    integers("array buffer", GL_ARRAY_BUFFER_BINDING, 1);
    integers("frame buffer", GL_FRAMEBUFFER_BINDING, 1);
    integers("depth mask", GL_DEPTH_WRITEMASK, 1);
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    values.emplace_back("texture env mode", envMode);
    floats("colour", GL_CURRENT_COLOR, 4);
    // The stack depths show a push without its pop, which the matrix on top alone might not
    // reveal.
    integers("modelview depth", GL_MODELVIEW_STACK_DEPTH, 1);
    integers("projection depth", GL_PROJECTION_STACK_DEPTH, 1);
    integers("attribute depth", GL_ATTRIB_STACK_DEPTH, 1);
    integers("client attribute depth", GL_CLIENT_ATTRIB_STACK_DEPTH, 1);
    return values;
}

TEST(WarmUp, LeavesTheGlStateAndRandomNumbersAsLoadingLeftThem) {
    std::string error;
    auto session = StartOffscreenShow(320, 240, error, false);
    ASSERT_NE(session, nullptr) << error;
    // A known seed gives the check at the end a fixed number: one random number drawn and not
    // undone would move the state away from 12345.
    CrtSrand(12345);
    // glGetError hands back one recorded error a call, so it is called until none is left.
    while (glGetError() != GL_NO_ERROR) {
        // Errors the load steps left are not the warm-up's.
    }
    const auto before = keyGlState();
    // Makes sure that the queries raised no error themselves, as it would otherwise be blamed on
    // the warm-up.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    WarmUpShow();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const auto after = keyGlState();
    // The loop indexes both lists by the first one's size, so unequal lengths have to stop the
    // test here.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].second, after[i].second) << before[i].first;
    }
    EXPECT_EQ(CrtRandState(), 12345u);
    EXPECT_EQ(CurrentSceneNumber(), 1) << "the show's clock is back";
}

// The table is only read, not drawn, so this test needs no GL context.
TEST(WarmUp, DrawsEveryScenesFirstFrameInShowOrder) {
    int count = 0;
    const WarmUpFrame* frames = WarmUpFrames(count);
    ASSERT_GT(count, 0);
    // Strictly rising times also rule out two frames at the same time.
    for (int i = 1; i < count; ++i) {
        EXPECT_LT(frames[i - 1].time, frames[i].time) << "frame " << i;
    }
    for (int scene = 1; scene <= 12; ++scene) {
        bool first = false;
        for (int i = 0; i < count; ++i) {
            // A frame counts as a scene's first from its start up to, but not including, 0.05 s
            // later. For a scene starting at 10.0 s, a frame at 10.02 s counts, while 9.99 s and
            // 10.06 s do not.
            const double after = frames[i].time - SceneStartTime(scene);
            first = first || (after >= 0.0 && after < 0.05);
        }
        EXPECT_TRUE(first) << "scene " << scene;
    }
}

} // namespace
