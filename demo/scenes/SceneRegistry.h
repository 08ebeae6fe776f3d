// Which scenes the show has: one entry per scene unit under demo/scenes/, listed in
// SceneRegistry.cpp. A scene that is not listed is skipped by the load step and draws nothing.
#pragma once

class StateSnapshot;

struct SceneSteps {
    bool (*load)() = nullptr;       // start-up load step; false (with LastErrorText) stops it
    void (*firstFrame)() = nullptr; // run once, before the scene's first draw
    void (*draw)() = nullptr;       // every frame the scene is shown
    void (*lights)() = nullptr;     // scene 1 only: the lighting set-up run after all loads
    // For the start-up warm-up (demo/ShowWarmUp.h), which draws every scene's frames: what
    // its first-frame and draw steps change and the show reads later is either made again by
    // its first-frame step or listed by keepState in the warm-up's snapshot, which writes it
    // back (null when there is nothing to keep).
    void (*keepState)(StateSnapshot& snapshot) = nullptr;
};

// The steps of scene number (1 .. 12); all null for an unlisted scene or another number.
SceneSteps RegisteredScene(int number);
