/*
 * Draws flat shapes in immediate mode over or behind the 3D scene. begin2D saves both matrices and
 * end2D restores them, so drawing goes between the two. drawBackdrop makes that pair of calls
 * itself, while drawTexturedQuad and emitSpan use whatever matrices and colour state their caller
 * has set.
 */
#include "math/Overlay2D.h"

void begin2D(float left, float top, float right, float bottom) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // glOrtho wants bottom before top; with top = 0 and bottom = height, y = 0 lands on the upper
    // edge.
    glOrtho(left, right, bottom, top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void end2D() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void drawTexturedQuad(float x, float y, float w, float h, GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y + h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + w, y + h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + w, y);
    glEnd();
}

void drawBackdrop(float width, float height, GLuint texture, float left, float right) {
    begin2D(0.0f, 0.0f, width, height);
    // Otherwise the quad, at z = 0, could leave depths that hide geometry drawn after it.
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(left, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(right, 1.0f);
    glVertex2f(width, 0.0f);
    glTexCoord2f(right, 0.0f);
    glVertex2f(width, height);
    glTexCoord2f(left, 0.0f);
    glVertex2f(0.0f, height);
    glEnd();
    glDepthMask(GL_TRUE);
    end2D();
}

void emitSpan(float width, float y, GLubyte r, GLubyte g, GLubyte b) {
    glColor3ub(r, g, b);
    glVertex2f(0.0f, y);
    glVertex2f(width, y);
}
