/*
 * Keeps a row and a signed speed for each line in two vectors that share an index. The constructor
 * fills both, step advances one line and reflects it at the edges, and move and draw each run step
 * over the lines, so a frame that calls both moves them twice.
 */
#include "effects/ScanLines.h"

#include "toolkit/StateSnapshot.h"

#include "common/SystemServices.h"
#include "math/Overlay2D.h"

#include <GL/gl.h>

namespace {

constexpr GLubyte kLineGrey = 20;
constexpr float kLineWidth = 0.1f;

} // namespace

ScanLines::ScanLines(int extent, int startRange, int count, int speedRange) : extent_(extent) {
    const int lines = count > 0 ? count : 0;
    y_.reserve(static_cast<std::size_t>(lines));
    v_.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        y_.push_back(startRange > 0 ? CrtRand() % startRange : 0);
        v_.push_back(speedRange > 0 ? CrtRand() % speedRange - speedRange / 2 : 0);
    }
}

void ScanLines::step(int line, int height) {
    int& y = y_[static_cast<std::size_t>(line)];
    int& v = v_[static_cast<std::size_t>(line)];
    y += v;
    // At height 480, a line at 478 with speed 5 reaches 483, is put back at 479 and leaves with
    // speed -5.
    if (y >= height) {
        y = height - 1;
        v = -v;
    }
    if (y < 0) {
        y = 0;
        v = -v;
    }
}

void ScanLines::move(int height) {
    for (int i = 0; i < count(); ++i) {
        step(i, height);
    }
}

void ScanLines::draw(float width, float height) {
    const int h = static_cast<int>(height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLineWidth(kLineWidth);
    glBegin(GL_LINES);
    for (int i = 0; i < count(); ++i) {
        emitSpan(width, static_cast<float>(y_[static_cast<std::size_t>(i)]), kLineGrey, kLineGrey,
                 kLineGrey);
        // Stepped after its span is emitted, so the picture shows the place before the move.
        step(i, h);
    }
    glEnd();
    glColor4ub(255, 255, 255, 255);
    glDisable(GL_BLEND);
}

void ScanLines::keepState(StateSnapshot& snapshot) {
    snapshot.keep(y_.data(), y_.size());
    snapshot.keep(v_.data(), v_.size());
}
