// The faint horizontal scan lines that drift over scene 9: count lines across the screen, each
// moving up or down by its own whole number of pixels per draw and bouncing off the top and
// bottom edges.
#pragma once

#include <vector>

class StateSnapshot;

class ScanLines {
public:
    // count lines, each starting at CrtRand() % startRange pixels from the top with a speed of
    // CrtRand() % speedRange - speedRange / 2 pixels per draw (random values taken line by
    // line, position first). extent is kept as given; the lines bounce off the height draw is
    // given. Scene 9's lines: (512, 512, 400, 15), speeds -7 to 7.
    ScanLines(int extent, int startRange, int count, int speedRange);
    ScanLines(const ScanLines&) = delete;
    ScanLines& operator=(const ScanLines&) = delete;

    // Moves every line by its speed: a line reaching height or beyond stops at height - 1, one
    // going above 0 stops at 0, and either turns back.
    void move(int height);

    // Inside begin2D / end2D with texturing off: additive blending (GL_SRC_ALPHA, GL_ONE), one
    // GL_LINES batch of dim grey (20, 20, 20) lines across width, moving each line after it is
    // drawn (as move). Leaves the colour opaque white, blending off and the line width at 0.1.
    void draw(float width, float height);

    int count() const { return static_cast<int>(y_.size()); }
    int extent() const { return extent_; }
    int y(int line) const { return y_[line]; }
    int speed(int line) const { return v_[line]; }

    // Lists every line's place and speed in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    void step(int line, int height);

    int extent_;
    std::vector<int> y_;
    std::vector<int> v_;
};
