/*
 * Turns a random number per frame into a half sine wave of stretch.
 */
#include "demo/scenes/BlobJolt.h"

#include "toolkit/StateSnapshot.h"

#include "math/Vector3.h"

#include <cmath>

float BlobJolt::frame(float t, int randomNumber) {
    // The frame that ends a jolt sets ready_ only after this test, so a 16 drawn there starts
    // nothing.
    if (randomNumber % 8 == 0 && ready_) {
        start_ = t;
        ready_ = false;
    }
    if (t - start_ < kLength) {
        return stretch(t, start_);
    }
    ready_ = true;
    return 0.0f;
}

float BlobJolt::stretch(float t, float start) {
    if (t - start < kLength) {
        return std::sin((t - start) * kScenePi * 2.5f);
    }
    return 0.0f;
}

void BlobJolt::keepState(StateSnapshot& snapshot) {
    snapshot.keep(start_);
    snapshot.keep(ready_);
}
