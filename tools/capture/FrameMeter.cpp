// Brackets a frame's drawing with GL queries and a before-and-after reading of the call counters,
// and separately times plain full-screen fill. start makes the queries and must run before begin;
// finish closes the begin before it and works out the frame's figures from the baselines stored
// there. The define has to precede the GL headers, because glext.h declares the query functions
// only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include "tools/capture/FrameMeter.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/win32/Win32GlCount.h"

namespace {

// Matches the name only as a whole word of the space-separated list, since one extension's name
// can be the start of another's; a hit inside a longer name moves the search on by one character.
// A null list counts as not having it.
bool driverHas(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == all || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

} // namespace

// An id of 0 means start never made that query, so a meter that was never started makes no GL call
// here; otherwise the context must still be current.
FrameMeter::~FrameMeter() {
    if (fragmentQuery_ != 0) {
        glDeleteQueries(1, &fragmentQuery_);
    }
    if (vertexQuery_ != 0) {
        glDeleteQueries(1, &vertexQuery_);
    }
}

void FrameMeter::start() {
    glGenQueries(1, &fragmentQuery_);
    hasVertexQuery_ = driverHas("GL_ARB_pipeline_statistics_query");
    if (hasVertexQuery_) {
        glGenQueries(1, &vertexQuery_);
    }
}

void FrameMeter::begin() {
    // The counters run on from frame to frame, so their values are kept as a baseline: 100 draw
    // calls here and 140 in finish make 40 for the frame.
    const Win32GlCounts counts = Win32ReadGlCounts();
    drawCalls_ = static_cast<double>(counts.drawCalls);
    stateChanges_ = static_cast<double>(counts.stateChanges);
    glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery_);
    if (hasVertexQuery_) {
        glBeginQuery(GL_VERTICES_SUBMITTED_ARB, vertexQuery_);
    }
}

FrameWork FrameMeter::finish() {
    const Win32GlCounts counts = Win32ReadGlCounts();
    FrameWork work;
    work.drawCalls = static_cast<double>(counts.drawCalls) - drawCalls_;
    work.stateChanges = static_cast<double>(counts.stateChanges) - stateChanges_;
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint64 value = 0;
    glGetQueryObjectui64v(fragmentQuery_, GL_QUERY_RESULT, &value);
    work.fragments = static_cast<double>(value);
    if (hasVertexQuery_) {
        glEndQuery(GL_VERTICES_SUBMITTED_ARB);
        value = 0;
        glGetQueryObjectui64v(vertexQuery_, GL_QUERY_RESULT, &value);
        work.vertices = static_cast<double>(value);
    }
    return work;
}

double FrameMeter::calibrateFillRate(int width, int height, int layers, int rounds) {
    using Clock = std::chrono::steady_clock;
    constexpr int kSide = 256;
    std::vector<unsigned char> texels(kSide * kSide * 3);
    unsigned state = 12345;
    for (unsigned char& texel : texels) {
        // The fixed seed gives the same texels on every run, and the mask keeps each in 0 .. 63.
        state = state * 1103515245u + 12345u;
        texel = static_cast<unsigned char>((state >> 16) & 0x3f);
    }
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSide, kSide, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // glPushAttrib does not save matrices, so each stack is pushed by itself. With all three at
    // identity, corners at -1 and 1 cover the viewport exactly.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    double best = 0.0;
    for (int round = 0; round <= rounds; ++round) {
        // Work queued earlier must be done before the clock starts, and the second glFinish makes
        // the time cover the drawing itself, not just the issuing of calls.
        glFinish();
        const Clock::time_point start = Clock::now();
        for (int layer = 0; layer < layers; ++layer) {
            const float shift = static_cast<float>(layer) / static_cast<float>(layers);
            glBegin(GL_QUADS);
            glTexCoord2f(shift, 0.0f);
            glVertex2f(-1.0f, -1.0f);
            glTexCoord2f(shift + 1.0f, 0.0f);
            glVertex2f(1.0f, -1.0f);
            glTexCoord2f(shift + 1.0f, 1.0f);
            glVertex2f(1.0f, 1.0f);
            glTexCoord2f(shift, 1.0f);
            glVertex2f(-1.0f, 1.0f);
            glEnd();
        }
        glFinish();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double rate = static_cast<double>(width) * height * layers / seconds;
        // Round 0 is the unmeasured one: rounds = 3 draws four and compares the last three, and
        // rounds = 0 returns 0.
        if (round > 0) {
            best = std::max(best, rate);
        }
    }
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDeleteTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glPopAttrib();
    return best;
}
