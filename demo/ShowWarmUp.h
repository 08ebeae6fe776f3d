// The start-up pass that makes the renderer build, while the loading screen is still shown,
// every pipeline the show's frames will ask for: each scene draws a few of its frames (its
// first one and the times where its later state combinations appear) on a substitute clock
// into the back buffer, which is never presented, with the scissor cut to a corner of a few
// pixels (the pipelines compile without the fill), then everything the show reads is put
// back as the load steps left it.
//
// Needs: LoadAllScenes done, the renderer's context current, nothing presented since.
// Leaves: everything demo/ShowState.h lists and the sound interface as they were. The back buffer
// holds the last warm-up frame; the first frame of the show clears it.
#pragma once

// One music time at which the warm-up draws a frame.
struct WarmUpFrame {
    double time;
};

// The warm-up's frames in show order (music times, ascending), and their count.
const WarmUpFrame* WarmUpFrames(int& count);

// Runs the pass when a renderer is set (otherwise does nothing) and waits until the renderer
// has finished it (glFinish).
void WarmUpShow();
