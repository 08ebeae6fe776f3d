/*
 * Turns two equally sized pictures into a texture whose texels stay transparent until their own
 * countdown ends. load must come first: it decodes both, fills the CPU arrays and creates the GL
 * texture from them. After that each frame runs advance, which changes timers and alpha in memory
 * only, and hands the returned row span to upload, which copies those rows to GL. Texels and
 * timers share one index, bottom row first, so a row number means the same in both arrays and in
 * the texture.
 */
#include "effects/RevealTexture.h"

#include "toolkit/StateSnapshot.h"

#include "resources/JpegTexture.h"
#include "toolkit/ShowContext.h"

#include <GL/gl.h>

namespace {

constexpr float kTimerScale = 0.003921569f; // 1 / 255

} // namespace

// Both pictures are decoded and their sizes compared before any member changes, so a failed reload
// leaves the previous texture working.
bool RevealTexture::load(const char* timerFile, const char* imageFile) {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<uint8_t[]> image;
    if (!loadJpeg(imageFile, width, height, channels, image)) {
        LastErrorText = jpegLoadFailureText(imageFile);
        return false;
    }
    int timerWidth = 0;
    int timerHeight = 0;
    std::unique_ptr<uint8_t[]> timer;
    if (!loadJpeg(timerFile, timerWidth, timerHeight, channels, timer) || timerWidth != width ||
        timerHeight != height) {
        LastErrorText = jpegLoadFailureText(timerFile);
        return false;
    }
    setPictures(width, height, image.get(), timer.get());
    // A second load reuses the existing texture name, so anything that binds it by name gets the
    // new picture.
    if (texture_.name == 0) {
        glGenTextures(1, &texture_.name);
    }
    glBindTexture(GL_TEXTURE_2D, texture_.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture_.pixels);
    return true;
}

void RevealTexture::setPictures(int32_t width, int32_t height, const uint8_t* image,
                                const uint8_t* timer) {
    delete[] texture_.pixels;
    texture_.pixels = nullptr;
    timers_.reset();
    texture_.width = width > 0 && height > 0 ? width : 0;
    texture_.height = width > 0 && height > 0 ? height : 0;
    const std::size_t count = static_cast<std::size_t>(texture_.width) * texture_.height;
    texture_.pixels = new uint8_t[count * 4];
    timers_.reset(new float[count]);
    for (int32_t y = 0; y < texture_.height; ++y) {
        // Row y from the bottom is picture row height - 1 - y from the top.
        const std::size_t from = static_cast<std::size_t>(texture_.height - 1 - y) * width;
        const std::size_t to = static_cast<std::size_t>(y) * width;
        for (int32_t x = 0; x < texture_.width; ++x) {
            const uint8_t* rgb = image + 3 * (from + x);
            uint8_t* rgba = texture_.pixels + 4 * (to + x);
            rgba[0] = rgb[0];
            rgba[1] = rgb[1];
            rgba[2] = rgb[2];
            rgba[3] = 0;
            timers_[to + x] = static_cast<float>(timer[3 * (from + x)]) * kTimerScale;
        }
    }
}

RevealTexture::RowSpan RevealTexture::advance(float speed) {
    // Starts as an empty span, such as {4, -1} for four rows, so a step that reveals nothing makes
    // upload return at once.
    RowSpan changed{texture_.height, -1};
    for (int32_t y = 0; y < texture_.height; ++y) {
        float* timers = &timers_[static_cast<std::size_t>(y) * texture_.width];
        uint8_t* row = texture_.pixels + 4 * static_cast<std::size_t>(y) * texture_.width;
        for (int32_t x = 0; x < texture_.width; ++x) {
            float t = timers[x];
            if (t == 0.0f || t > 1.0f) {
                continue;
            }
            t += speed;
            timers[x] = t;
            // A timer byte of 128 starts near 0.502; at speed 0.25 it reaches 0.752, then 1.002,
            // and the texel appears on the second call. Blue 200 gives alpha 55, which the decals'
            // 0.7 alpha test still rejects; only blue up to 76 passes.
            if (t > 1.0f) {
                row[4 * x + 3] = static_cast<uint8_t>(~row[4 * x + 2]);
                changed.first = changed.first < y ? changed.first : y;
                changed.last = y;
            }
        }
    }
    return changed;
}

void RevealTexture::upload(RowSpan rows) const {
    if (rows.empty() || texture_.pixels == nullptr) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_.name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, texture_.width, rows.last - rows.first + 1,
                    GL_RGBA, GL_UNSIGNED_BYTE,
                    texture_.pixels + 4 * static_cast<std::size_t>(rows.first) * texture_.width);
}

void RevealTexture::keepState(StateSnapshot& snapshot) {
    const std::size_t count = static_cast<std::size_t>(texture_.width) * texture_.height;
    if (texture_.pixels == nullptr || timers_ == nullptr || count == 0) {
        return;
    }
    snapshot.keep(timers_.get(), count);
    snapshot.keep(texture_.pixels, 4 * count);
    // The callback holds this object's address, so the object must outlive the snapshot. The array
    // addresses listed above last only until the next setPictures, which replaces both arrays.
    snapshot.afterRestore([this] { upload({0, texture_.height - 1}); });
}
