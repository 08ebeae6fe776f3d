// The texture the surface decals burn in: an RGBA copy of a picture whose texels start fully
// transparent and become visible one by one, in the order given by a second, grey picture of
// the same size (its red byte / 255 is each texel's timer). Every call of advance moves each
// running timer (above 0, at most 1) on by the speed; a timer that passes 1 sets its texel's
// alpha to 255 minus its blue byte. A timer of 0 never starts; one above 1 never changes
// again. Texels are stored bottom row first, as uploaded.
//
// setPictures and advance are CPU work; load and upload need a current context and leave the
// texture bound.
#pragma once

#include "resources/TextureRecord.h"

#include <cstdint>
#include <memory>

class StateSnapshot;

class RevealTexture {
public:
    // The rows whose alpha changed in one advance: first to last (inclusive); empty when
    // last < first.
    struct RowSpan {
        int32_t first;
        int32_t last;
        bool empty() const { return last < first; }
    };

    RevealTexture() = default;
    RevealTexture(const RevealTexture&) = delete;
    RevealTexture& operator=(const RevealTexture&) = delete;

    // Decodes both pictures, takes them with setPictures, makes the texture (GL_NEAREST, no
    // mipmaps) and uploads it as GL_RGBA8. False, with the load-failure text in LastErrorText,
    // when a picture cannot be loaded (naming that file) or the timer picture's size differs
    // from the texture picture's (naming the timer file); nothing is kept then.
    bool load(const char* timerFile, const char* imageFile);

    // Takes width x height RGB pictures, rows top to bottom: the texels of image with alpha 0
    // and the timers of timer, both turned bottom row first.
    void setPictures(int32_t width, int32_t height, const uint8_t* image, const uint8_t* timer);

    // One step of every running timer; returns the rows whose texels became visible.
    RowSpan advance(float speed);
    // Re-uploads the given rows of the texture with glTexSubImage2D (nothing when empty).
    void upload(RowSpan rows) const;

    uint32_t name() const { return texture_.name; }
    int32_t width() const { return texture_.width; }
    int32_t height() const { return texture_.height; }
    // Texel (x, y) counted from the bottom-left: R, G, B, A.
    const uint8_t* texel(int32_t x, int32_t y) const {
        return texture_.pixels + 4 * (static_cast<std::size_t>(y) * texture_.width + x);
    }
    float timer(int32_t x, int32_t y) const {
        return timers_[static_cast<std::size_t>(y) * texture_.width + x];
    }

    // Lists the timers and the texels in snapshot, and uploads the whole texture again once
    // they are back (leaving it bound).
    void keepState(StateSnapshot& snapshot);

private:
    TextureRecord texture_;
    std::unique_ptr<float[]> timers_;
};
