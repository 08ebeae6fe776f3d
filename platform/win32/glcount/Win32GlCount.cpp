// The counting wrappers of Win32GlCount.h. The library's link options ask the linker to send
// every reference to the wrapped functions to __wrap_<name>, and __real_<name> to the GL's
// own function, so each wrapper counts and calls through.
#include "platform/win32/Win32GlCount.h"

#include <GL/gl.h>

namespace {

// Running totals that nothing here sets back to zero. They are plain numbers without a lock, so
// the GL calls and the reading belong on one thread.
Win32GlCounts counts;

} // namespace

// Returns a copy, so a caller can read before and after a frame and subtract: 120 and then 150
// draw calls mean 30 in between.
Win32GlCounts Win32ReadGlCounts() {
    return counts;
}

extern "C" {

// The linker matches these by their exact names, so they need C linkage and the GL's own
// signatures; without the wrap option they would stay undefined at link time.
void __real_glBegin(GLenum mode);
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                const void* indices);
void __real_glMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count,
                              GLsizei drawcount);
void __real_glMultiDrawElements(GLenum mode, const GLsizei* count, GLenum type,
                                const void* const* indices, GLsizei drawcount);
void __real_glCallList(GLuint list);
void __real_glCallLists(GLsizei n, GLenum type, const void* lists);
void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);
void __real_glEnableClientState(GLenum array);
void __real_glDisableClientState(GLenum array);
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glBlendFunc(GLenum source, GLenum destination);
void __real_glDepthMask(GLboolean flag);
void __real_glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void __real_glCullFace(GLenum mode);
void __real_glPolygonMode(GLenum face, GLenum mode);
void __real_glPushAttrib(GLbitfield mask);
void __real_glPopAttrib();

// One glBegin counts as one draw, however many vertices follow before glEnd.
void __wrap_glBegin(GLenum mode) {
    ++counts.drawCalls;
    __real_glBegin(mode);
}

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++counts.drawCalls;
    __real_glDrawArrays(mode, first, count);
}

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++counts.drawCalls;
    __real_glDrawElements(mode, count, type, indices);
}

void __wrap_glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                const void* indices) {
    ++counts.drawCalls;
    __real_glDrawRangeElements(mode, start, end, count, type, indices);
}

void __wrap_glMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count,
                              GLsizei drawcount) {
    // Each sub-draw counts: a drawcount of 5 adds 5. The sign is tested before the cast, since -1
    // as uint64_t would add a huge number; the GL still receives the value as given and reports
    // the error itself.
    counts.drawCalls += drawcount > 0 ? static_cast<uint64_t>(drawcount) : 0;
    __real_glMultiDrawArrays(mode, first, count, drawcount);
}

void __wrap_glMultiDrawElements(GLenum mode, const GLsizei* count, GLenum type,
                                const void* const* indices, GLsizei drawcount) {
    counts.drawCalls += drawcount > 0 ? static_cast<uint64_t>(drawcount) : 0;
    __real_glMultiDrawElements(mode, count, type, indices, drawcount);
}

// Counts one for the call, whatever the list holds. Replaying a list happens inside the GL and
// does not pass through these wrappers.
void __wrap_glCallList(GLuint list) {
    ++counts.drawCalls;
    __real_glCallList(list);
}

void __wrap_glCallLists(GLsizei n, GLenum type, const void* lists) {
    // One call for each list named, so n of 3 adds 3, and zero or less adds nothing.
    counts.drawCalls += n > 0 ? static_cast<uint64_t>(n) : 0;
    __real_glCallLists(n, type, lists);
}

// This and the wrappers below count calls, not effects: enabling what is already enabled still
// adds one.
void __wrap_glEnable(GLenum cap) {
    ++counts.stateChanges;
    __real_glEnable(cap);
}

void __wrap_glDisable(GLenum cap) {
    ++counts.stateChanges;
    __real_glDisable(cap);
}

void __wrap_glEnableClientState(GLenum array) {
    ++counts.stateChanges;
    __real_glEnableClientState(array);
}

void __wrap_glDisableClientState(GLenum array) {
    ++counts.stateChanges;
    __real_glDisableClientState(array);
}

void __wrap_glBindTexture(GLenum target, GLuint texture) {
    ++counts.stateChanges;
    __real_glBindTexture(target, texture);
}

void __wrap_glBlendFunc(GLenum source, GLenum destination) {
    ++counts.stateChanges;
    __real_glBlendFunc(source, destination);
}

void __wrap_glDepthMask(GLboolean flag) {
    ++counts.stateChanges;
    __real_glDepthMask(flag);
}

// The four channels are set by one call and count as one change.
void __wrap_glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
    ++counts.stateChanges;
    __real_glColorMask(red, green, blue, alpha);
}

void __wrap_glCullFace(GLenum mode) {
    ++counts.stateChanges;
    __real_glCullFace(mode);
}

void __wrap_glPolygonMode(GLenum face, GLenum mode) {
    ++counts.stateChanges;
    __real_glPolygonMode(face, mode);
}

// A push and its pop add two together, regardless of how many states the pop brings back.
void __wrap_glPushAttrib(GLbitfield mask) {
    ++counts.stateChanges;
    __real_glPushAttrib(mask);
}

void __wrap_glPopAttrib() {
    ++counts.stateChanges;
    __real_glPopAttrib();
}

} // extern "C"
