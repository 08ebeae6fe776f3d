// The pictures of "data2.zpk". Its loader turns every picture upside down before the upload
// (t = 0 is the bottom row), so pictures on screen quads and sphere maps are stored upright,
// and the puzzle faces, whose t = 0 lies at the top edge of each face, are stored flipped.
#include "tools/assetgen/PictureCatalog.h"

#include "tools/assetgen/Environments.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

Image loadingScreen(const PictureContext& c) {
    // Shown stretched over a 4:3 area: painted at 4:3, stored at 512 x 512.
    Image design(512, 384);
    const Noise noise(101);
    design.fill([&](float u, float v) {
        // The factor 1.33 measures u in the units of v on the 4:3 design, so the dim glow is round
        // there.
        const float r = std::hypot((u - 0.5f) * 1.33f, v - 0.5f);
        return Rgb{0.05f, 0.02f, 0.08f} * (1.0f - smoothstep(0.1f, 0.7f, r)) +
               grey(0.04f * noise.fbm2(u, v, 8, 6, 3));
    });
    const Image title = c.sans.render(c.texts.text("data2.0"), 512, 150, 110);
    addGlow(design, placed(title, 512, 384, 0, 90), Rgb{1.0f, 0.55f, 0.15f}, 10, 1.2f);
    const Image word = c.sans.render(c.texts.text("data2.0b"), 512, 60, 34);
    Image wordAt = placed(word, 512, 384, 0, 250);
    multiply(wordAt, Rgb{0.6f, 0.8f, 1.0f});
    addImage(design, wordAt, 1.0f);
    // A two-pixel rule between the title and the word below: full strength at x = 256, fading to
    // nothing at x = 96 and almost nothing at x = 415.
    for (int x = 96; x < 416; ++x) {
        const float fade = 1.0f - std::fabs((x - 256) / 160.0f);
        design.at(x, 238) = design.at(x, 238) + Rgb{1.0f, 0.6f, 0.2f} * fade;
        design.at(x, 239) = design.at(x, 239) + Rgb{0.5f, 0.3f, 0.1f} * fade;
    }
    // This stretches the height by 4/3; showing the square picture on a 4:3 area undoes it.
    return design.resized(512, 512);
}

Image panoramaStrip(const PictureContext&) {
    // Scene 8 pans a fifth of the width at a time across a 4:3 screen.
    const Environment sky = nebulaEnvironment({0.35f, 0.15f, 0.6f}, {1.0f, 0.5f, 0.2f}, 7, false);
    Image out(2048, 256);
    out.fill([&](float u, float v) {
        // u goes once round the horizon, so the left and right ends meet. A fifth of the turn is
        // 1.26 wide against a height of 0.9, close to 4:3.
        const float angle = u * 2.0f * kPi;
        const float height = (0.5f - v) * 0.9f;
        const float len = std::sqrt(1.0f + height * height);
        return sky(std::sin(angle) / len, height / len, -std::cos(angle) / len);
    });
    return out;
}

Image scannerBackdrop(const PictureContext&) {
    const Noise noise(8);
    Image out(512, 512);
    out.fill([&](float u, float v) {
        Rgb c = Rgb{0.04f, 0.06f, 0.05f} + Rgb{0.03f, 0.05f, 0.03f} * noise.fbm2(u, v, 16, 16, 3);
        // 16 cells of 32 pixels each way; a line covers the first 0.06 of a cell, about 2 pixels.
        const float gx = std::fmod(u * 16.0f, 1.0f);
        const float gy = std::fmod(v * 16.0f, 1.0f);
        if (gx < 0.06f || gy < 0.06f) {
            c = c + Rgb{0.05f, 0.16f, 0.1f};
        }
        const float r = std::hypot((u - 0.5f) * 1.33f, v - 0.5f);
        const float rings = std::fmod(r * 10.0f, 1.0f);
        if (rings < 0.04f) {
            c = c + Rgb{0.06f, 0.14f, 0.08f};
        }
        return c * (1.0f - 0.6f * smoothstep(0.3f, 0.8f, r));
    });
    return out;
}

// Height of the rippling surface and its slope, from sines with whole periods over the tile.
struct Ripple {
    // kx and ky count waves across the tile and have to be whole numbers, negative ones included:
    // with 2.5 the slopes at opposite edges would differ and a seam would show.
    float kx, ky, amplitude, phase;
};
constexpr Ripple kRipples[] = {
    {3, 1, 0.020f, 0.3f}, {-2, 4, 0.016f, 1.7f}, {5, -3, 0.010f, 2.9f},
    {1, 6, 0.009f, 4.1f}, {7, 2, 0.006f, 0.8f},  {-4, -5, 0.007f, 5.2f},
};

// Works in two passes, since the steepest slope of the whole tile must be known before a slope can
// be scaled. Only the proportions of the amplitudes therefore count: doubling them all leaves the
// picture as it is.
Image normalMap(const PictureContext&) {
    constexpr int kSize = 256;
    constexpr float kSteepest = 0.9f; // largest slope: n.z stays at or above 0.74
    std::vector<float> dx(kSize * kSize);
    std::vector<float> dy(kSize * kSize);
    float steepest = 0.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize;
            const float v = (y + 0.5f) / kSize;
            float sx = 0.0f;
            float sy = 0.0f;
            for (const Ripple& r : kRipples) {
                // Derivative of amplitude * sin(2 pi (kx u + ky v) + phase) without its last
                // factor; multiplying by kx gives the slope along u, by ky the slope along v.
                const float slope = r.amplitude * 2.0f * kPi *
                                    std::cos(2.0f * kPi * (r.kx * u + r.ky * v) + r.phase);
                sx += slope * r.kx;
                sy += slope * r.ky;
            }
            dx[y * kSize + x] = sx;
            dy[y * kSize + x] = sy;
            steepest = std::max(steepest, std::sqrt(sx * sx + sy * sy));
        }
    }
    const float scale = kSteepest / steepest;
    Image out(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float sx = dx[y * kSize + x] * scale;
            const float sy = dy[y * kSize + x] * scale;
            // The normal (-sx, sy, 1) / len is moved from -1..1 to 0..1 for storing. A flat spot
            // becomes (0.5, 0.5, 1); the steepest one has 0.74 * 0.5 + 0.5 = 0.87 in blue.
            const float len = std::sqrt(sx * sx + sy * sy + 1.0f);
            // Picture rows run down while the surface's v runs up, hence the sign of y.
            out.at(x, y) =
                Rgb{-sx / len * 0.5f + 0.5f, sy / len * 0.5f + 0.5f, 1.0f / len * 0.5f + 0.5f};
        }
    }
    return out;
}

// The number passed to the environment is this picture's id in the table below; the other
// environment pictures do the same with theirs.
Image metalSphere(const PictureContext&) {
    return sphereMap(256, chromeEnvironment({0.95f, 0.97f, 1.0f}, 10));
}

// Puzzle faces: a big number on a strong colour, a shape in each corner, a frame.
Image puzzleFace(const PictureContext& c, int number, Rgb background, Rgb accent) {
    Image out(256, 256, background);
    const Noise noise(300 + number);
    out.fill([&](float u, float v) {
        // 4 x 4 squares of 64 pixels; those whose column plus row is even are darkened to 0.85, so
        // the top-left square is a dark one.
        const float checker =
            (static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2 ? 1.0f : 0.85f;
        Rgb p = background * checker * (0.9f + 0.1f * noise.fbm2(u, v, 4, 4, 3));
        const float edge = std::fmin(std::fmin(u, 1.0f - u), std::fmin(v, 1.0f - v));
        // edge is the distance to the nearest side: about 9 dark pixels, then an accent frame up
        // to about pixel 15. The marks are tested later and so paint over whatever is chosen here.
        if (edge < 0.035f) {
            p = grey(0.05f);
        } else if (edge < 0.06f) {
            p = accent;
        }
        // Corner marks: a disc top-left, a square top-right, a diamond bottom-left, a bar
        // bottom-right, so the face's orientation is plain.
        const float d = std::hypot(u - 0.16f, v - 0.16f);
        if (d < 0.06f) {
            p = accent;
        }
        if (std::fabs(u - 0.84f) < 0.055f && std::fabs(v - 0.16f) < 0.055f) {
            p = accent;
        }
        if (std::fabs(u - 0.16f) + std::fabs(v - 0.84f) < 0.07f) {
            p = accent;
        }
        if (std::fabs(u - 0.84f) < 0.07f && std::fabs(v - 0.84f) < 0.025f) {
            p = accent;
        }
        return p;
    });
    const std::string label = std::to_string(number);
    const Image digit = c.sans.render(label, 256, 256, 190);
    const Image shadow = digit;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The shadow is the digit moved 6 pixels right and down; the first 6 rows and columns
            // have no source pixel and get none. It is mixed in before the digit, which therefore
            // covers it.
            const int sx = x - 6;
            const int sy = y - 6;
            const float s = (sx >= 0 && sy >= 0) ? shadow.at(sx, sy).r : 0.0f;
            out.at(x, y) = mix(out.at(x, y), grey(0.03f), s * 0.8f);
            out.at(x, y) = mix(out.at(x, y), grey(1.0f), digit.at(x, y).r);
        }
    }
    out.flipVertical();
    return out;
}

// The digit on a face is one more than the number in the function's name: puzzle0 shows 1.
Image puzzle0(const PictureContext& c) {
    return puzzleFace(c, 1, {0.8f, 0.1f, 0.1f}, {1.0f, 0.85f, 0.1f});
}
Image puzzle1(const PictureContext& c) {
    return puzzleFace(c, 2, {0.1f, 0.25f, 0.85f}, {0.2f, 1.0f, 0.9f});
}
Image puzzle2(const PictureContext& c) {
    return puzzleFace(c, 3, {0.1f, 0.6f, 0.15f}, {1.0f, 1.0f, 0.3f});
}
Image puzzle3(const PictureContext& c) {
    return puzzleFace(c, 4, {0.95f, 0.5f, 0.05f}, {0.2f, 0.1f, 0.5f});
}
Image puzzle4(const PictureContext& c) {
    return puzzleFace(c, 5, {0.55f, 0.1f, 0.7f}, {1.0f, 0.6f, 0.9f});
}
Image puzzle5(const PictureContext& c) {
    return puzzleFace(c, 6, {0.05f, 0.55f, 0.6f}, {1.0f, 0.3f, 0.2f});
}

Image starBackdrop(const PictureContext&) {
    const Environment sky = nebulaEnvironment({0.1f, 0.2f, 0.55f}, {0.6f, 0.2f, 0.5f}, 16, false);
    Image design(640, 480);
    design.fill([&](float u, float v) {
        // A flat view at distance 1, 1.6 wide and 1.2 high, which matches the 4:3 design; len
        // makes the ray through each pixel a unit direction.
        const float x = (u - 0.5f) * 1.6f;
        const float y = (0.5f - v) * 1.2f;
        const float len = std::sqrt(x * x + y * y + 1.0f);
        return sky(x / len, y / len, -1.0f / len);
    });
    return design.resized(512, 512);
}

Image energyDisc(const PictureContext&) {
    const Noise noise(17);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float x = u * 2.0f - 1.0f;
        const float y = v * 2.0f - 1.0f;
        const float r = std::hypot(x, y);
        const float angle = std::atan2(y, x);
        // Spiral arms: the angle wound by the radius, with noise along the arms.
        const float arms = 0.5f + 0.5f * std::sin(angle * 5.0f + r * 9.0f);
        // atan2 jumps from pi to -pi on the left side. Five whole waves per turn make the arms
        // meet there; here the angle is mapped to 0..1 for the noise.
        const float grain = noise.fbm2(angle / (2.0f * kPi) + 0.5f, r, 16, 4, 4);
        // clamp01 keeps the base of pow from going negative in the corners, where r reaches 1.41
        // and an exponent of 1.4 would give NaN.
        const float body =
            std::pow(1.0f - clamp01(r), 1.4f) * (0.45f + 0.55f * arms * grain * 1.6f);
        const float core = std::exp(-r * r * 30.0f);
        // Black from r = 0.92 outwards, so that no border of the square shows.
        const float fade = 1.0f - smoothstep(0.72f, 0.92f, r);
        return (Rgb{1.0f, 0.6f, 0.2f} * body + Rgb{1.0f, 0.95f, 0.8f} * core +
                Rgb{0.3f, 0.5f, 1.0f} * (body * body * 0.5f)) *
               fade;
    });
    return out;
}

Image ribbonCloth(const PictureContext&) {
    const Noise noise(19);
    Image out(256, 256);
    // u runs along the ribbon (root at the left), v across it; the top rows lie on the free
    // edge once the loader has turned the picture over, so the fringe is painted there.
    out.fill([&](float u, float v) {
        const float band = std::floor(v * 6.0f);
        const Rgb colours[6] = {{0.7f, 0.1f, 0.2f},  {0.9f, 0.6f, 0.1f}, {0.2f, 0.3f, 0.7f},
                                {0.8f, 0.8f, 0.75f}, {0.1f, 0.5f, 0.4f}, {0.6f, 0.15f, 0.5f}};
        Rgb c = colours[static_cast<int>(band) % 6];
        const float weave = 0.85f + 0.15f * std::sin(u * 256.0f * kPi) * std::sin(v * 256.0f * kPi);
        c = c * weave * (0.85f + 0.15f * noise.fbm2(u, v, 8, 8, 3));
        // Goes between 0 and 0.04 and back 16 times along the ribbon, so the half width of the
        // light stripe in each band varies from 0.05 to 0.09 of the band.
        const float zigzag = std::fabs(std::fmod(u * 16.0f, 1.0f) - 0.5f) * 0.08f;
        if (std::fabs(std::fmod(v * 6.0f, 1.0f) - 0.5f) < 0.05f + zigzag) {
            c = c * 0.4f + grey(0.5f);
        }
        // Comes after the bands and stripes and replaces their colour. There are 64 threads along
        // u, 4 pixels each, brightening from a factor of 0.6 at the top to 0.96 at v = 0.12.
        if (v < 0.12f) {
            // Fringe: loose threads with gaps between them.
            const float thread = std::fabs(std::sin(u * 64.0f * kPi));
            c = Rgb{0.95f, 0.8f, 0.4f} * (0.3f + 0.7f * thread) * (0.6f + 3.0f * v);
        }
        return c;
    });
    return out;
}

// The burn mark: an irregular disc inside the radius 0.4 that the decal shows.
float burnRadius(const Noise& noise, float angle) {
    // The second coordinate stays 0, so the radius depends on the angle alone. With n between 0
    // and 1 it lies between 0.28 and 0.37, and the extra 0.015 in revealTimers still keeps it
    // below 0.4.
    const float n = noise.fbm2(angle / (2.0f * kPi) + 0.5f, 0.0f, 8, 1, 4);
    return 0.28f + 0.09f * n;
}

Image revealImage(const PictureContext&) {
    // revealTimers uses the same seed for its outline; change both together, or the burn and its
    // timers no longer cover the same shape.
    const Noise noise(20);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float x = u - 0.5f;
        const float y = v - 0.5f;
        const float r = std::hypot(x, y);
        const float edge = burnRadius(noise, std::atan2(y, x));
        if (r > edge) {
            return grey(1.0f); // blue 255: never visible
        }
        // 0 at the rim and 1 in the centre; the ember colour gives way to charcoal over the outer
        // 45 percent.
        const float depth = 1.0f - r / edge;
        const float soot = noise.fbm2(u, v, 16, 16, 4);
        // Charred centre, glowing orange rim; blue stays low (at most about 30 of 255).
        const Rgb charcoal{0.08f, 0.06f, 0.04f};
        const Rgb ember{0.95f, 0.45f, 0.05f};
        Rgb c = mix(ember, charcoal, smoothstep(0.0f, 0.45f, depth));
        c = c * (0.7f + 0.5f * soot);
        c.b = std::fmin(c.b, 0.12f);
        return c;
    });
    return out;
}

Image revealTimers(const PictureContext&) {
    const Noise noise(20);
    const Noise grain(21);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float x = u - 0.5f;
        const float y = v - 0.5f;
        const float r = std::hypot(x, y);
        // A little wider than the burn colours, so every burnt texel has a timer.
        const float edge = burnRadius(noise, std::atan2(y, x)) + 0.015f;
        if (r > edge) {
            return grey(0.0f);
        }
        const float t = 1.0f - r / edge;
        // Starts at 8 rather than 0, so that the rim differs from the 0 outside the mark. With t =
        // 0.5 and noise 0.5 the value is 8 + 247 * 0.5 = 131.5.
        const float value =
            8.0f + 247.0f * clamp01(t * (0.8f + 0.4f * grain.fbm2(u, v, 12, 12, 3)));
        return grey(std::fmin(value, 255.0f) / 255.0f);
    });
    return out;
}

Image followerSkin(const PictureContext&) {
    const Noise noise(22);
    Image out(256, 128);
    out.fill([&](float u, float v) {
        // Whole periods around the ellipsoid (u), so the seam does not show.
        const float cells =
            0.5f + 0.5f * std::sin(u * 12.0f * 2.0f * kPi) * std::sin(v * 6.0f * kPi);
        // Varies the brightness of the cells. The eighth power in the result leaves only their
        // tops white: 0.5 gives 0.004, 1 gives 1.
        const float glow = noise.fbm2(u, v, 8, 4, 4);
        return Rgb{0.4f, 0.85f, 1.0f} * (0.45f + 0.55f * cells) * (0.7f + 0.5f * glow) +
               grey(0.6f * std::pow(cells, 8.0f));
    });
    return out;
}

Image pearlSphere(const PictureContext&) {
    return sphereMap(256, chromeEnvironment({1.0f, 0.75f, 0.85f}, 23));
}

Image neonSphereBlue(const PictureContext&) {
    return sphereMap(256, neonEnvironment({0.1f, 0.5f, 1.0f}, {0.4f, 1.0f, 0.8f}, 24));
}

Image sparkFlare(const PictureContext&) {
    Image out(128, 128);
    out.fill([](float u, float v) {
        const float x = u * 2.0f - 1.0f;
        const float y = v * 2.0f - 1.0f;
        const float r = std::hypot(x, y);
        // Three layers: a core that falls to half at r = 0.13, a wider halo and two crossed
        // spikes. Each spike product is narrow along one axis and long along the other.
        const float core = std::exp(-r * r * 40.0f);
        const float halo = std::exp(-r * 4.5f) * 0.5f;
        const float spikes = std::exp(-std::fabs(x) * 40.0f) * std::exp(-std::fabs(y) * 3.5f) +
                             std::exp(-std::fabs(y) * 40.0f) * std::exp(-std::fabs(x) * 3.5f);
        // The spikes still have 3 percent of their strength at the sides, so all light is faded to
        // black by r = 0.98.
        const float fade = 1.0f - smoothstep(0.8f, 0.98f, r);
        return (Rgb{1.0f, 0.95f, 0.85f} * core + Rgb{0.5f, 0.7f, 1.0f} * (halo + spikes * 0.8f)) *
               fade;
    });
    return out;
}

Image pulseTube(const PictureContext&) {
    const Noise noise(26);
    Image out(128, 128);
    out.fill([&](float u, float v) {
        // Four whole waves along u, so the ribs meet where the picture repeats. The sixth power
        // below narrows the streaks: 0.5 becomes 0.016.
        const float ribs = 0.5f + 0.5f * std::cos(u * 4.0f * 2.0f * kPi);
        const float flow = noise.fbm2(u, v, 4, 4, 4);
        const float streak =
            std::pow(0.5f + 0.5f * std::sin((v + 0.3f * flow) * 2.0f * 2.0f * kPi), 6.0f);
        return Rgb{0.1f, 0.8f, 0.5f} * (0.3f + 0.5f * ribs) + Rgb{0.6f, 1.0f, 0.9f} * streak * 0.7f;
    });
    return out;
}

Image neonSphereWarm(const PictureContext&) {
    return sphereMap(256, neonEnvironment({1.0f, 0.3f, 0.7f}, {1.0f, 0.7f, 0.2f}, 27));
}

Image refmap(const PictureContext&) {
    return sphereMap(256, chromeEnvironment({1.0f, 1.0f, 1.0f}, 28));
}

// The walls of the main model: panels in a grid with baked shading at their edges.
Image wallPanels(bool damaged) {
    // Both looks use this seed, so panels and dirt are the same and the damage is painted on top.
    const Noise noise(30);
    const Noise cracks(29);
    Image out(512, 512);
    out.fill([&](float u, float v) {
        const float pu = std::fmod(u * 8.0f, 1.0f);
        const float pv = std::fmod(v * 8.0f, 1.0f);
        // 0 on a seam, 0.5 in the middle of a 64-pixel panel. The shading below goes from 0.55 at
        // the seam to full at 0.08, about 5 pixels in.
        const float edge = std::fmin(std::fmin(pu, 1.0f - pu), std::fmin(pv, 1.0f - pv));
        const float dirt = noise.fbm2(u, v, 8, 8, 5);
        Rgb c = Rgb{0.42f, 0.45f, 0.5f} * (0.7f + 0.4f * dirt);
        c = c * (0.55f + 0.45f * smoothstep(0.0f, 0.08f, edge)); // baked occlusion in the seams
        if (pv < 0.25f && pv > 0.05f && std::fabs(pu - 0.5f) < 0.3f) {
            c = c * 0.85f + Rgb{0.05f, 0.08f, 0.1f}; // vent plate
        }
        const float rivet = std::hypot(pu - 0.08f, pv - 0.08f);
        if (rivet < 0.025f) {
            c = c + grey(0.2f);
        }
        c = c * (1.0f - 0.3f * v); // light from above
        if (damaged) {
            // Cracks follow the contour where the noise crosses 0.5: n = 0.5 glows fully, n = 0.51
            // at about 0.65, and from 0.025 away there is nothing.
            const float n = cracks.fbm2(u, v, 6, 6, 5);
            const float crack = 1.0f - smoothstep(0.0f, 0.025f, std::fabs(n - 0.5f));
            const float scorch = smoothstep(0.45f, 0.75f, noise.fbm2(u + 0.3f, v, 4, 4, 4));
            // The glow is added after the scorch has darkened the panel, so cracks stay bright
            // inside burnt areas.
            c = c * (1.0f - 0.7f * scorch) + Rgb{1.0f, 0.45f, 0.1f} * (crack * 1.4f) +
                Rgb{0.5f, 0.15f, 0.02f} * (crack * scorch);
        }
        return c;
    });
    return out;
}

Image wallsDamaged(const PictureContext&) {
    return wallPanels(true);
}
Image wallsClean(const PictureContext&) {
    return wallPanels(false);
}

Image sparkFin(const PictureContext&) {
    Image out(64, 64);
    out.fill([](float u, float v) {
        // Top row = the bolt's centre line; black at the bottom row.
        const float fall = std::pow(1.0f - v, 2.2f) * (1.0f - smoothstep(0.85f, 0.99f, v));
        const float flicker = 0.85f + 0.15f * std::sin(u * 2.0f * 2.0f * kPi);
        // The whitish core is much thinner than the blue fall: the eighth power leaves 0.43 at v =
        // 0.1 and 0.004 at v = 0.5.
        return (Rgb{0.55f, 0.7f, 1.0f} * fall + grey(std::pow(1.0f - v, 8.0f) * 0.6f)) * flicker;
    });
    return out;
}

Image normalRefmap(const PictureContext&) {
    return panorama(512, 256, nebulaEnvironment({0.2f, 0.35f, 0.9f}, {0.9f, 0.3f, 0.6f}, 35, true));
}

} // namespace

// Each row gives id, caption, greyscale flag and painter; addPictures keeps this order within its
// id ranges. Ids 1, 32 and 33 have to stay free for the music and the two Cg programs. Puzzle face
// 5 has id 18, since 16 and 17 are taken, so the face ids do not run on from 11 without a gap.
std::vector<PictureRecipe> data2Pictures() {
    return {
        {0, "loading.jpg", false, loadingScreen},
        {7, "scene 8 panorama", false, panoramaStrip},
        {8, "scanner backdrop", false, scannerBackdrop},
        {9, "normal map", false, normalMap},
        {10, "metal sphere map", false, metalSphere},
        {11, "puzzle face 0", false, puzzle0},
        {12, "puzzle face 1", false, puzzle1},
        {13, "puzzle face 2", false, puzzle2},
        {14, "puzzle face 3", false, puzzle3},
        {15, "puzzle face 4", false, puzzle4},
        {16, "scene 12 backdrop", false, starBackdrop},
        {17, "energy.jpg", false, energyDisc},
        {18, "puzzle face 5", false, puzzle5},
        {19, "ribbon cloth", false, ribbonCloth},
        {20, "reveal image", false, revealImage},
        {21, "reveal timers", true, revealTimers},
        {22, "follower skin", false, followerSkin},
        {23, "creature sphere map", false, pearlSphere},
        {24, "ripple sphere map", false, neonSphereBlue},
        {25, "spark_flare.jpg", false, sparkFlare},
        {26, "pulse tube", false, pulseTube},
        {27, "scanner ripple map", false, neonSphereWarm},
        {28, "refmap.jpg", false, refmap},
        {29, "walls, second look", false, wallsDamaged},
        {30, "walls", false, wallsClean},
        {31, "spark.jpg", false, sparkFin},
        {35, "NormalRefmap.jpg", false, normalRefmap},
    };
}
