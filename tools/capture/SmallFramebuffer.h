// A frame buffer of a few pixels (colour, depth and stencil) that frames can be drawn into when
// only the work of drawing them matters: the rasteriser has next to nothing to fill, and
// nothing of what is drawn can be read. Made on the first bind, with the GL context current.
#pragma once

class SmallFramebuffer {
public:
    SmallFramebuffer() = default;
    SmallFramebuffer(const SmallFramebuffer&) = delete;
    SmallFramebuffer& operator=(const SmallFramebuffer&) = delete;

    // Binds it as the frame buffer drawn into (making it first).
    void bind();
    // Binds the window's frame buffer again.
    void unbind();
    // Deletes it (the context must still be current); bind makes it again.
    void release();

private:
    unsigned int framebuffer_ = 0;
    unsigned int buffers_[2] = {};
};
