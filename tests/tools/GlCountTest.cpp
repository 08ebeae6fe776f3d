// The GL call counters of the capture tool's timedemo: each draw call (a display list as one)
// and each counted state change adds one, and the calls still reach the GL.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "platform/win32/Win32GlCount.h"
#include "tests/support/GlTestContext.h"

namespace {

// The counters run on from earlier calls, so the test compares two readings and checks only the
// difference.
TEST(GlCountTest, DrawCallsAndStateChangesAreCountedAndStillDrawn) {
    GlTestContext context(16, 16);
    if (!context.ok()) {
        GTEST_SKIP() << context.error();
    }
    const GLuint lists = glGenLists(2);
    for (GLuint list = lists; list < lists + 2; ++list) {
        glNewList(list, GL_COMPILE);
        glBegin(GL_POINTS);
        glVertex2f(0.0f, 0.0f);
        glEnd();
        glEndList();
    }
    const GLfloat points[] = {0.0f, 0.0f, 0.5f, 0.5f};
    const GLuint indices[] = {0, 1};
    // Offsets are added to the list base, so 0, 1, 0 plays the first list, the second and the
    // first again: three draws from two lists.
    const GLubyte offsets[] = {0, 1, 0};
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Taken after the lists are recorded and the buffer cleared, so the glBegin calls in the
    // recording stay out of the difference.
    const Win32GlCounts before = Win32ReadGlCounts();

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, points);
    glDrawArrays(GL_POINTS, 0, 2);                          // 1
    glDrawElements(GL_POINTS, 2, GL_UNSIGNED_INT, indices); // 2
    glDisableClientState(GL_VERTEX_ARRAY);
    glCallList(lists); // 3
    glListBase(lists);
    glCallLists(3, GL_UNSIGNED_BYTE, offsets); // 4, 5, 6
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS); // 7
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthMask(GL_TRUE);
    glPushAttrib(GL_ENABLE_BIT);
    glPopAttrib();

    // The nine are 2 + 2 + 1 + 1 + 1 + 2. The vertex pointer, list base and colour calls made in
    // between are expected to add nothing.
    const Win32GlCounts after = Win32ReadGlCounts();
    EXPECT_EQ(after.drawCalls - before.drawCalls, 7u);
    EXPECT_EQ(after.stateChanges - before.stateChanges, 9u)
        << "2 disables, 2 client states, texture, blend, depth mask, push and pop";
    GLubyte pixel[3] = {};
    // The quad spans -1 to 1 both ways, so it covers pixel 8, 8. Red at 255 rules out the black
    // clear colour.
    glReadPixels(8, 8, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255) << "the quad reached the GL";
    EXPECT_EQ(pixel[1], 0);
    glDeleteLists(lists, 2);
}

} // namespace
