/*
 * Draws one textured quad in immediate mode, using whatever matrices, texture and state are
 * current.
 */
#include "tests/support/GlQuad.h"

#include <GL/gl.h>

void drawUnitQuad() {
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
