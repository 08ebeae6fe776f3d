// The random upward jolt of scene 4's blob, on the music time: a jolt starts in a frame whose
// random number is a multiple of 8 while none runs, and lasts 0.4 s, in which the blob is drawn
// 6 d + 1 times as tall with d = sin((t - start) pi 2.5) (seven times at 0.2 s). A new jolt can
// start only from the first frame at or after the end of the last one.
#pragma once

class StateSnapshot;

class BlobJolt {
public:
    static constexpr float kLength = 0.4f;

    // One frame at music time t with the frame's random number: maybe starts a jolt, then
    // returns the stretch d of the frame (0 outside a jolt) and makes a new jolt possible
    // again once this one has ended.
    float frame(float t, int randomNumber);

    // d for a jolt that started at start, at music time t.
    static float stretch(float t, float start);

    float start() const { return start_; }
    bool ready() const { return ready_; }

    // Lists the jolt's start and whether a new one may start in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    float start_ = 0.0f;
    bool ready_ = true;
};
