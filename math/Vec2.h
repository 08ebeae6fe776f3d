// A texture coordinate pair of the object-style code: two floats, 8 bytes.
#pragma once

struct Vec2 {
    float s;
    float t;

    // Leaves s and t unset.
    Vec2() = default;
    Vec2(float sValue, float tValue) : s(sValue), t(tValue) {}

    void set(float sValue, float tValue) {
        s = sValue;
        t = tValue;
    }
};

static_assert(sizeof(Vec2) == 8, "Vec2 is two packed floats");
