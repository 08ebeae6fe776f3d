// The 2D overlay helpers of the object-style code. begin2D(0, 0, width, height) gives a space
// with the origin at the top-left corner of the screen and y growing downwards; every begin2D
// is paired with one end2D, which restores both matrices and leaves the modelview current.
#pragma once

#include <GL/gl.h>

// Pushes and replaces the projection with glOrtho(left, right, bottom, top, -1, 1) and the
// modelview with the identity.
void begin2D(float left, float top, float right, float bottom);
void end2D();

// Binds texture to GL_TEXTURE_2D and draws one quad with texture coordinate (0, 0) at (x, y),
// (0, 1) at (x, y + h), (1, 1) at (x + w, y + h), (1, 0) at (x + w, y). Sets no other state.
void drawTexturedQuad(float x, float y, float w, float h, GLuint texture);

// A full-screen picture behind everything: begin2D(0, 0, width, height), depth writes off, the
// texture bound and one quad showing columns left .. right of it (texture coordinates
// (left, 1) at the top-left corner, (right, 1) top-right, (right, 0) bottom-right, (left, 0)
// bottom-left), depth writes on, end2D. Sets no colour or other state.
void drawBackdrop(float width, float height, GLuint texture, float left = 0.0f, float right = 1.0f);

// glColor3ub(r, g, b) and the two vertices (0, y), (width, y); called inside the caller's
// glBegin(GL_LINES) ... glEnd.
void emitSpan(float width, float y, GLubyte r, GLubyte g, GLubyte b);
