// Drawing straight into a square texture through a frame-buffer object, in place of drawing
// into the bottom-left corner of the window and copying it out with glCopyTexImage2D: the
// copy makes the renderer finish the frame so far, the frame-buffer object does not.
//
// The texture receives what the copy would have held, mirrored top to bottom: the window has
// no alpha, so alpha stays 1 (the clear writes 1 and draws leave alpha untouched); depth and
// stencil come from a 24-bit depth, 8-bit stencil buffer like the window's; and the drawing
// runs with the clip origin in the upper left (glClipControl), the orientation the renderer
// draws the window in, so every triangle covers the same pixels as it would there. Row 0 of
// the texture holds the top of the picture: sample it with t mirrored (1 - t).
//
// Needs a current GL context with frame-buffer objects and GL_ARB_clip_control (GL 4.5).
#pragma once

#include <cstdint>

class TextureTarget {
public:
    // Makes texture an n x n RGBA texture when it is not one, binds the frame-buffer object
    // with it, sets the viewport (0, 0, n, n) and the upper-left clip origin, masks alpha
    // writes and clears colour (alpha 1) and depth with the current clear values. False, with
    // nothing changed, when clip control is missing or the frame-buffer object cannot be made
    // complete.
    bool begin(uint32_t texture, int n);
    // Binds the frame buffer that was bound at begin again, restores the colour mask and the
    // lower-left clip origin and binds the texture (as a copy into it would leave it). The viewport
    // stays (0, 0, n, n).
    void end();

private:
    bool attach(uint32_t texture, int n);

    unsigned int framebuffer_ = 0;
    int drawnFramebuffer_ = 0; // bound before begin
    unsigned int depthStencil_ = 0;
    int depthSize_ = 0;
    uint32_t texture_ = 0;
    unsigned char colourMask_[4] = {1, 1, 1, 1};
    bool failed_ = false;
};
