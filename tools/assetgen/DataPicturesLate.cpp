// The pictures of "data.zpk" for scenes 5 and 6: the logo, the material textures of the 3D
// Studio scene under the names its materials use, and the rays and light bars of scene 6.
// Same conventions as DataPictures.cpp (power-of-two sides, rows not flipped by the loader).
#include "tools/assetgen/DataPictures.h"

#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Paint.h"

#include <cmath>

namespace {

// Paints the logo, the material textures and the light effects, then lists them with their ids and
// joins that list to the early one. Materials divide u and v into cells with fmod, pick a colour
// for each cell and roughen it with noise from a fixed seed; whole cell counts let the patterns
// continue when a texture repeats. The logo and the two signs also need the context, for their
// font and texts. No painter depends on another having run.
Image logo(const PictureContext& c) {
    const Image text = c.sans.render(c.texts.text("data.33"), 128, 48, 30);
    Image out(128, 64);
    addGlow(out, placed(text, 128, 64, 0, 4), {0.4f, 0.8f, 1.0f}, 3, 1.2f);
    // An underline of 96 pixels, centred, in the first row below the text box, which covers rows 4
    // to 51. It is added after the glow and so stays sharp.
    for (int x = 16; x < 112; ++x) {
        out.at(x, 52) = out.at(x, 52) + Rgb{1.0f, 0.6f, 0.2f};
    }
    // Black at the left and right edges, so the additive quad has no visible border.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float u = (x + 0.5f) / 128.0f;
            // Runs last so that it also dims glow that has reached the sides. The ramp covers
            // about 6 pixels, so the underline, which starts at 16, keeps its full brightness.
            out.at(x, y) = out.at(x, y) * smoothstep(0.0f, 0.05f, std::fmin(u, 1.0f - u));
        }
    }
    return out;
}

Image brushedMetal(const PictureContext&) {
    const Noise noise(134);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        // v is scaled down to 0.02, so the noise hardly changes from top to bottom while it varies
        // quickly along u: the grain becomes long streaks down the picture.
        const float streak = noise.fbm2(u, v * 0.02f, 64, 1, 3);
        return Rgb{0.55f, 0.57f, 0.6f} * (0.75f + 0.4f * streak) +
               grey(0.1f * noise.fbm2(u, v, 4, 4, 3));
    });
    return out;
}

Image floorTiles(const PictureContext&) {
    const Noise noise(135);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float pu = std::fmod(u * 4.0f, 1.0f);
        const float pv = std::fmod(v * 4.0f, 1.0f);
        const float seam = std::fmin(std::fmin(pu, 1.0f - pu), std::fmin(pv, 1.0f - pv));
        // Column plus row decides the shade: u = 0.3 and v = 0.6 give 1 + 2 = 3, odd, a light
        // tile. The count of 4 must stay even for the chequer to go on across a repeat, and must
        // match the one in pu and pv so that seams fall between tiles.
        const bool dark = (static_cast<int>(u * 4.0f) + static_cast<int>(v * 4.0f)) % 2 == 0;
        Rgb c = dark ? Rgb{0.25f, 0.24f, 0.22f} : Rgb{0.55f, 0.52f, 0.48f};
        c = c * (0.8f + 0.3f * noise.fbm2(u, v, 8, 8, 4));
        return c * (seam < 0.03f ? 0.35f : 1.0f);
    });
    return out;
}

Image warningStripes(const PictureContext&) {
    const Noise noise(136);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        // The sum is constant along diagonals. It grows by exactly 4 across the picture in either
        // direction, so the stripes meet on opposite edges.
        const bool yellow = std::fmod(u * 4.0f + v * 4.0f, 1.0f) < 0.5f;
        const Rgb c = yellow ? Rgb{0.95f, 0.75f, 0.1f} : Rgb{0.08f, 0.08f, 0.08f};
        return c * (0.8f + 0.25f * noise.fbm2(u, v, 8, 8, 4));
    });
    return out;
}

Image sign(const PictureContext& c, const char* key, Rgb plate, Rgb ink) {
    const Noise noise(137);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float edge = std::fmin(std::fmin(u, 1.0f - u), std::fmin(v, 1.0f - v));
        Rgb p = plate * (0.85f + 0.2f * noise.fbm2(u, v, 8, 8, 3));
        // Halves a rim of 0.05, about 13 pixels, before the text goes on, so the ink is never
        // darkened by it.
        return edge < 0.05f ? p * 0.5f : p;
    });
    const Image text = c.sans.render(c.texts.text(key), 256, 256, 110);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The text's red channel is the weight: 0 keeps the plate, 1 gives pure ink, and the
            // soft edges of the letters blend the two.
            out.at(x, y) = mix(out.at(x, y), ink, text.at(x, y).r);
        }
    }
    return out;
}

Image signZpk(const PictureContext& c) {
    return sign(c, "data.37", {0.85f, 0.85f, 0.8f}, {0.7f, 0.1f, 0.1f});
}
Image signZpk2(const PictureContext& c) {
    return sign(c, "data.42", {0.15f, 0.25f, 0.5f}, {1.0f, 0.85f, 0.2f});
}

Image concreteWall(const PictureContext&) {
    const Noise noise(138);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const int row = static_cast<int>(v * 8.0f);
        const float offset = row % 2 ? 0.125f : 0.0f;
        // Odd rows move by 0.125 * 4, half a brick. The eight rows are an even count, so the bond
        // carries on when the texture repeats downwards.
        const float bu = std::fmod(u * 4.0f + offset * 4.0f, 1.0f);
        const float bv = std::fmod(v * 8.0f, 1.0f);
        // Bricks are 64 x 32 pixels, so 0.04 of the width and 0.08 of the height both make joints
        // of about 2.6 pixels.
        const bool mortar = bu < 0.04f || bv < 0.08f;
        const float n = noise.fbm2(u, v, 16, 16, 4);
        return mortar ? grey(0.3f + 0.1f * n) : Rgb{0.55f, 0.3f, 0.22f} * (0.75f + 0.4f * n);
    });
    return out;
}

Image conveyorBelt(const PictureContext&) {
    Image out(256, 256);
    out.fill([](float u, float v) {
        const float ribs = 0.5f + 0.5f * std::cos(v * 16.0f * 2.0f * kPi);
        const float edge = std::fabs(u - 0.5f) > 0.45f ? 0.5f : 1.0f;
        return grey((0.1f + 0.15f * ribs) * edge) + Rgb{0.02f, 0.02f, 0.0f};
    });
    return out;
}

Image glass(const PictureContext&) {
    const Noise noise(140);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        // Dark with bright diagonal reflections, for additive glass.
        const float streak = std::pow(0.5f + 0.5f * std::sin((u + v) * 3.0f * 2.0f * kPi), 20.0f);
        // The constant first term keeps the pane faintly visible between the reflections. The 20th
        // power in streak makes these narrow, and the three whole waves let them continue across a
        // repeat.
        return Rgb{0.05f, 0.1f, 0.12f} + Rgb{0.5f, 0.7f, 0.8f} * (streak * 0.7f) +
               Rgb{0.1f, 0.2f, 0.25f} * noise.fbm2(u, v, 4, 4, 3);
    });
    return out;
}

Image cabinet(const PictureContext&) {
    const Noise noise(141);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float du = std::fmod(u * 2.0f, 1.0f);
        // du restarts in the middle, which makes two doors side by side, while v runs once over
        // the full height. Each door therefore gets its own dark frame, and the handle below
        // appears on both.
        const float frame = std::fmin(std::fmin(du, 1.0f - du), std::fmin(v, 1.0f - v));
        Rgb c = Rgb{0.35f, 0.42f, 0.38f} * (0.8f + 0.3f * noise.fbm2(u, v, 8, 8, 4));
        if (frame < 0.03f) {
            c = c * 0.4f;
        }
        if (std::fabs(du - 0.85f) < 0.03f && std::fabs(v - 0.5f) < 0.1f) {
            c = grey(0.8f); // handle
        }
        return c;
    });
    return out;
}

Image pipes(const PictureContext&) {
    const Noise noise(143);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        // Half a sine wave across each of the 4 pipes, 0 at the sides and 1 in the middle, shades
        // them as cylinders. It is never negative, so the high power below gives a thin highlight.
        // The rust uses it too and keeps the same roundness.
        const float round = std::sin(std::fmod(u * 4.0f, 1.0f) * kPi);
        const float rust = smoothstep(0.55f, 0.8f, noise.fbm2(u, v, 8, 8, 5));
        const Rgb metal =
            Rgb{0.5f, 0.52f, 0.55f} * (0.3f + 0.7f * round) + grey(0.3f * std::pow(round, 30.0f));
        const bool joint = std::fmod(v * 4.0f, 1.0f) < 0.06f;
        const Rgb c = mix(metal, Rgb{0.45f, 0.2f, 0.08f} * (0.5f + 0.5f * round), rust);
        return joint ? c * 0.5f : c;
    });
    return out;
}

Image ball(const PictureContext&) {
    Image out(256, 256);
    out.fill([](float u, float v) {
        const bool check = (static_cast<int>(u * 8.0f) + static_cast<int>(v * 8.0f)) % 2 == 0;
        const Rgb c = check ? Rgb{0.9f, 0.2f, 0.1f} : Rgb{0.95f, 0.92f, 0.85f};
        // A highlight up and to the left of the centre, down to 0.37 at a distance of 1/6. The
        // chequer is dimmed to 0.85 below to leave some room for it.
        const float shine = std::exp(-std::pow(std::hypot(u - 0.3f, v - 0.3f) * 6.0f, 2.0f));
        return c * 0.85f + grey(0.3f * shine);
    });
    return out;
}

Image sphereRays(const PictureContext&) {
    const Noise noise(145);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float x = u - 0.5f;
        const float y = 0.5f - v;
        const float r = std::hypot(x, y) * 2.0f;
        const float angle = std::atan2(x, std::fabs(y));
        // 12 beams over the half turn the angle covers, mirrored into the lower half. At both ends
        // of the range, angle * 24 is a whole number of turns, so the halves meet in the middle of
        // a beam.
        const float beams = std::pow(0.5f + 0.5f * std::cos(angle * 24.0f), 4.0f);
        const float grain = noise.fbm2(angle / kPi + 0.5f, 0.0f, 16, 1, 3);
        // Dark at the very centre: scene 6 fans rays out to particles far beyond the far
        // plane, and all that shows of those rays is the colour at the centre.
        const float core = smoothstep(0.0f, 0.25f, r);
        return Rgb{1.0f, 0.7f, 0.4f} * core *
               (std::exp(-r * 2.5f) + beams * grain * (1.0f - 0.5f * clamp01(r)));
    });
    return out;
}

Image lightBar(const PictureContext&) {
    Image out(64, 256);
    out.fill([](float u, float v) {
        const float d = std::fabs(u - 0.5f) * 2.0f;
        // The smoothstep brings the beam to zero at d = 0.97, so the long sides of the quad stay
        // invisible.
        const float beam = std::exp(-d * d * 12.0f) * (1.0f - smoothstep(0.8f, 0.97f, d));
        const float core = std::exp(-d * d * 150.0f);
        // Three whole waves along v, so top and bottom match; the brightness stays between 0.7 and
        // 1.
        const float shimmer = 0.85f + 0.15f * std::cos(v * 3.0f * 2.0f * kPi);
        return (Rgb{0.5f, 0.7f, 1.0f} * beam * shimmer + grey(core * 0.6f));
    });
    return out;
}

} // namespace

std::vector<PictureRecipe> dataPicturesLate() {
    return {
        {33, "logo", false, logo},
        {34, "metal.jpg", false, brushedMetal},
        {35, "podloga.jpg", false, floorTiles},
        {36, "paski.jpg", false, warningStripes},
        {37, "zpk.jpg", false, signZpk},
        {38, "sciana.jpg", false, concreteWall},
        {39, "tasma.jpg", false, conveyorBelt},
        {40, "szyba.jpg", false, glass},
        {41, "szafka.jpg", false, cabinet},
        {42, "zpk2.jpg", false, signZpk2},
        {43, "rury.jpg", false, pipes},
        {44, "kulka.jpg", false, ball},
        {45, "sphere rays", false, sphereRays},
        {46, "light bar", false, lightBar},
    };
}

// Early entries come first, so the list is sorted by id. Id 32 is not used: up to 31 the position
// equals the id, but the logo stands at position 32 with id 33. Look pictures up by id, not by
// index.
std::vector<PictureRecipe> dataPictures() {
    std::vector<PictureRecipe> all = dataPicturesEarly();
    const std::vector<PictureRecipe> late = dataPicturesLate();
    all.insert(all.end(), late.begin(), late.end());
    return all;
}
