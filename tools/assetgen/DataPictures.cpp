// The pictures of "data.zpk", scenes 1 to 4. Its loaders upload the rows as decoded (t = 0 is
// the top row) with plain glTexImage2D, so every picture has power-of-two sides, pictures on
// screen quads are stored upright, and sphere maps, whose upper half shows at the bottom
// without a flip, are stored flipped. Additive pictures are black where nothing should show,
// multiplied ones white. Scenes 5 and 6 are in DataPicturesLate.cpp.
#include "tools/assetgen/DataPictures.h"

#include "tools/assetgen/Environments.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Paint.h"

#include <cmath>

namespace {

// Paints textures in code instead of loading them: a typical painter fills an Image from a
// function of u and v, shaped by smoothstep, exponentials and noise with a fixed seed, and returns
// it by value. The painters share no state and keep one signature, so that the table at the end
// can hold them beside their ids; the context is read just for text. Sphere maps pass through
// flipped, which turns its own by-value copy, and pictures designed at another aspect ratio are
// resized last. The title bars come in additive and multiplied pairs that have to agree on the
// shape of their band.
Image flipped(Image image) {
    image.flipVertical();
    return image;
}

Image chromeBall(const PictureContext&) {
    return flipped(sphereMap(256, chromeEnvironment({1.0f, 0.95f, 0.9f}, 40)));
}

Image skyWall(const PictureContext&) {
    const Noise noise(41);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float n = noise.fbm2(u, v, 4, 4, 6);
        const float m = noise.fbm2(u + 0.37f, v, 8, 8, 4);
        // The sky stays at the dark blue up to n = 0.3 and reaches the light blue at 0.75.
        // Squaring m holds the violet back to the peaks of the second noise: m = 0.5 adds it at a
        // weight of only 0.075.
        return mix(Rgb{0.05f, 0.08f, 0.25f}, Rgb{0.45f, 0.6f, 0.95f}, smoothstep(0.3f, 0.75f, n)) +
               Rgb{0.5f, 0.3f, 0.6f} * (0.3f * m * m);
    });
    return out;
}

Image starStreaks(const PictureContext&) {
    const Noise noise(42);
    Image out(256, 256);
    for (int i = 0; i < 140; ++i) {
        const int x = static_cast<int>(noise.lattice(i, 1) * 256.0f);
        // Unlike x, y is not wrapped before it is used as a row, so this relies on lattice staying
        // at or above 0 and below 1: 0.999 still gives row 255, while 1 would give row 256.
        const int y = static_cast<int>(noise.lattice(i, 2) * 256.0f);
        const float bright = 0.4f + 0.6f * noise.lattice(i, 3);
        // Every fifth star becomes a horizontal streak reaching 6 pixels or more to either side.
        // The others have length 0, so the loop below runs once and sets a single pixel.
        const int length = i % 5 == 0 ? 6 + static_cast<int>(noise.lattice(i, 4) * 24.0f) : 0;
        for (int k = -length; k <= length; ++k) {
            // Streaks wrap round the side edges, so the picture repeats along u without a cut.
            // Adding 256 first keeps the left side of % from going negative: x = 3 and k = -10
            // give 249, not -7.
            const int px = (x + k + 256) % 256;
            // Dividing by length + 1 leaves the last pixel of a streak faintly lit: with length 6
            // it keeps 1 - 6/7, about 0.14.
            const float fall =
                length > 0 ? 1.0f - std::fabs(static_cast<float>(k)) / (length + 1) : 1.0f;
            out.at(px, y) = out.at(px, y) + Rgb{0.8f, 0.9f, 1.0f} * (bright * fall);
        }
    }
    // The halo is made from a blurred copy, and the sharp stars are then added back at 0.8, so
    // each keeps a bright centre inside its glow.
    Image glow = blur(out, 1, true);
    addImage(glow, out, 0.8f);
    return glow;
}

Image softGlow(const PictureContext&) {
    Image out(64, 64);
    out.fill([](float u, float v) {
        // r is 0 in the centre, 1 at the middle of each side and about 1.41 in the corners. The
        // exponential alone never reaches zero, so the smoothstep forces black from r = 0.97 on,
        // before the quad's edge could show.
        const float r = std::hypot(u * 2.0f - 1.0f, v * 2.0f - 1.0f);
        return Rgb{1.0f, 0.9f, 0.7f} *
               (std::exp(-r * r * 6.0f) * (1.0f - smoothstep(0.75f, 0.97f, r)));
    });
    return out;
}

Image title(const PictureContext& c, const char* key, Rgb colour) {
    // The text is rendered without a colour and gets it from addGlow, so the four titles below
    // differ only in key and colour.
    const Image text = c.sans.render(c.texts.text(key), 512, 128, 88);
    Image out(512, 128);
    addGlow(out, text, colour, 6, 1.5f);
    return out;
}

Image title4(const PictureContext& c) {
    return title(c, "data.4", {1.0f, 0.7f, 0.3f});
}
Image title5(const PictureContext& c) {
    return title(c, "data.5", {0.5f, 0.8f, 1.0f});
}
Image title6(const PictureContext& c) {
    return title(c, "data.6", {0.8f, 0.8f, 0.9f});
}
Image title7(const PictureContext& c) {
    return title(c, "data.7", {0.6f, 1.0f, 0.7f});
}

// Rays: the triangle from the centre to the top corners is what gets sampled.
Image rays(unsigned seed, Rgb colour) {
    const Noise noise(seed);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float x = u - 0.5f;
        // v runs downwards, so this turns y to point up. The picture is mirrored about the middle
        // row all the same, since the angle below uses the absolute value of y.
        const float y = 0.5f - v;
        const float r = std::hypot(x, y) * 2.0f;
        const float angle = std::atan2(x, std::fabs(y));
        // The angle from the vertical lies between -pi/2 and pi/2 and is mapped to 0 to 1; the top
        // corners, at -pi/4 and pi/4, land on 0.25 and 0.75. The second coordinate is constant, so
        // the noise changes only with the angle and the streaks run straight out from the centre.
        const float streaks = noise.fbm2(angle / kPi + 0.5f, 0.0f, 40, 1, 3);
        const float s = std::pow(smoothstep(0.35f, 0.85f, streaks), 1.5f);
        const float core = std::exp(-r * 3.0f);
        // r exceeds 1 towards the corners; clamp01 stops the fade there, so the rays never drop
        // below 40 % of their strength.
        return colour * (core + s * (1.0f - 0.6f * clamp01(r)));
    });
    return out;
}

Image particleRays(const PictureContext&) {
    return rays(48, {0.9f, 0.8f, 1.0f});
}

Image tentacleArm(const PictureContext&) {
    const Noise noise(49);
    Image out(256, 128);
    out.fill([&](float u, float v) {
        // Whole periods along u; symmetric about the middle row across v.
        const float across = std::fabs(v - 0.5f) * 2.0f;
        // The across term shifts the phase towards both sides equally, which bends the scales into
        // arrowheads. The 8 waves along u are whole, so the left and right ends match.
        const float scales = 0.5f + 0.5f * std::cos(u * 8.0f * 2.0f * kPi + across * 3.0f);
        const float spots = noise.fbm2(u, across * 0.5f, 8, 2, 3);
        Rgb c = mix(Rgb{0.55f, 0.2f, 0.7f}, Rgb{0.2f, 0.8f, 0.6f}, scales);
        c = c * (1.0f - 0.5f * across * across) * (0.7f + 0.5f * spots);
        return c;
    });
    return out;
}

Image brightSphere(const PictureContext&) {
    return flipped(sphereMap(256, chromeEnvironment({1.2f, 1.0f, 0.6f}, 50)));
}

Image tunnelLines(const PictureContext&) {
    const Noise noise(51);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        // Six lanes across u. The 12th power makes them thin: halfway down a wave, 0.5 becomes
        // about 0.0002. Both colours below are multiplied by lanes, so the gaps stay practically
        // black for additive drawing.
        const float lanes = std::pow(0.5f + 0.5f * std::cos(u * 6.0f * 2.0f * kPi), 12.0f);
        const float pulse = noise.fbm2(u, v, 6, 4, 4);
        const float dash = smoothstep(0.5f, 0.7f, noise.fbm2(u, v, 6, 2, 2));
        return Rgb{0.2f, 0.6f, 1.0f} * (lanes * (0.3f + pulse)) +
               Rgb{1.0f, 0.4f, 0.8f} * (lanes * dash);
    });
    return out;
}

Image pulsingImage(const PictureContext&) {
    // Designed at 4:3 and then squeezed to 512 x 512. The factor 1.333 on x makes the rings round
    // at 4:3, so they look round again once the square picture is stretched to that shape.
    Image design(640, 480);
    design.fill([](float u, float v) {
        const float x = (u - 0.5f) * 1.333f;
        const float y = v - 0.5f;
        const float r = std::hypot(x, y);
        const float angle = std::atan2(y, x);
        const float rings = std::pow(0.5f + 0.5f * std::cos(r * 40.0f), 8.0f);
        // Twelve petals: a whole number, so the pattern closes where atan2 jumps from pi to -pi.
        const float petals = 0.5f + 0.5f * std::cos(angle * 12.0f);
        // Reaches zero at r = 0.48, just inside the top and bottom edges at 0.5, so no ring is cut
        // off.
        const float fade = 1.0f - smoothstep(0.2f, 0.48f, r);
        return (Rgb{1.0f, 0.5f, 0.2f} * rings +
                Rgb{0.4f, 0.6f, 1.0f} * (petals * std::exp(-r * 5.0f))) *
               fade;
    });
    return design.resized(512, 512);
}

Image shadowBlotches(const PictureContext&) {
    const Noise noise(53);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float n = noise.fbm2(u, v, 4, 4, 5);
        // Noise up to 0.55 leaves plain white, which changes nothing when multiplied; from 0.75 on
        // the shadow is at its darkest, 0.25.
        return grey(1.0f - 0.75f * smoothstep(0.55f, 0.75f, n));
    });
    return out;
}

Image smallSpark(const PictureContext&) {
    Image out(32, 32);
    out.fill([](float u, float v) {
        const float x = u * 2.0f - 1.0f;
        const float y = v * 2.0f - 1.0f;
        const float r = std::hypot(x, y);
        // x * y is zero along both axes, so the exponential is 1 there and falls quickly off them,
        // drawing a four-pointed star. 1 - r turns negative in the corners, hence the clamp01
        // below.
        const float cross = std::exp(-std::fabs(x * y) * 60.0f) * (1.0f - r);
        return Rgb{1.0f, 0.85f, 0.5f} * ((std::exp(-r * r * 20.0f) + 0.5f * clamp01(cross)) *
                                         (1.0f - smoothstep(0.8f, 0.97f, r)));
    });
    return out;
}

Image boltStrip(const PictureContext&) {
    Image out(64, 64);
    out.fill([](float u, float v) {
        const float d = std::fabs(v - 0.5f) * 2.0f;
        // A narrow core on a wide skirt: at d = 0.5 the core is practically gone, while the skirt
        // still gives about 0.03. The fade takes that skirt to zero before the long edges.
        const float line = std::exp(-d * d * 40.0f) + 0.4f * std::exp(-d * 5.0f);
        const float fade = 1.0f - smoothstep(0.85f, 0.98f, d);
        // Two whole waves along u, so strips laid end to end join at the same brightness.
        const float ripple = 0.9f + 0.1f * std::cos(u * 2.0f * 2.0f * kPi);
        return Rgb{0.7f, 0.8f, 1.0f} * (line * fade * ripple) +
               grey(std::exp(-d * d * 200.0f) * 0.5f);
    });
    return out;
}

Image chromeKnot(const PictureContext&) {
    return flipped(sphereMap(256, chromeEnvironment({0.8f, 0.9f, 1.1f}, 56)));
}

Image techSurface(const PictureContext&) {
    const Noise noise(57);
    Image out(256, 256);
    out.fill([&](float u, float v) {
        const float pu = std::fmod(u * 4.0f, 1.0f);
        const float pv = std::fmod(v * 4.0f, 1.0f);
        // Distance to the nearest border of a panel, 4 panels each way: 0 on the border and 0.5 in
        // the middle. The brightness rises from half to full within the first 0.05.
        const float groove = std::fmin(std::fmin(pu, 1.0f - pu), std::fmin(pv, 1.0f - pv));
        Rgb c = Rgb{0.45f, 0.48f, 0.52f} * (0.75f + 0.35f * noise.fbm2(u, v, 16, 16, 4));
        c = c * (0.5f + 0.5f * smoothstep(0.0f, 0.05f, groove));
        // Replaces the colour instead of blending, so neither the noise nor the groove dims the
        // strip.
        if (std::fabs(pv - 0.5f) < 0.06f && pu > 0.2f && pu < 0.8f) {
            c = Rgb{0.9f, 0.6f, 0.15f} * 0.8f; // light strip
        }
        return c;
    });
    return out;
}

// The title bars of scene 3: a slanted band; the additive picture has its outline and text,
// the multiplied partner darkens the same band and leaves the rest white.
// grow widens the band (in picture widths, and four times that in heights) so that the shade
// also covers the glow of the additive picture's outline.
float barShape(float u, float v, float top, float slope, float grow = 0.0f) {
    // Zero at the bottom row and the full slope at the top, so only the upper part of the ends
    // moves.
    const float slant = slope * (1.0f - v);
    const float inside = smoothstep(0.02f + slant - grow, 0.04f + slant - grow, u) *
                         (1.0f - smoothstep(0.94f - slant + grow, 0.96f - slant + grow, u));
    // With a grow of 0.012 each end moves out by about 6 of 512 pixels, and top and bottom by
    // about 3 of 64 rows.
    const float g = 4.0f * grow;
    const float vertical =
        smoothstep(top - g, top + 0.05f - g, v) * (1.0f - smoothstep(0.9f + g, 0.95f + g, v));
    return inside * vertical;
}

Image additiveBar(const PictureContext& c, const char* key, float top, float slant, Rgb colour) {
    Image out(512, 64);
    out.fill([&](float u, float v) { return colour * (0.12f * barShape(u, v, top, slant)); });
    // Outline: the band's border, found from the shape's gradient.
    Image edge(512, 64);
    // Compares the shape with itself 2 pixels to the right and 2 rows down. Inside and outside the
    // band the difference is 0, so only the soft borders light up. The top and bottom ramps are
    // about 3 rows high and change by more than half in one step, so the doubled sum needs
    // clamp01.
    edge.fill([&](float u, float v) {
        const float a = barShape(u, v, top, slant);
        const float b = barShape(u + 2.0f / 512.0f, v, top, slant);
        const float d = barShape(u, v + 2.0f / 64.0f, top, slant);
        return grey(clamp01((std::fabs(a - b) + std::fabs(a - d)) * 2.0f));
    });
    addGlow(out, edge, colour * 0.8f, 2, 0.8f);
    // The text stays inside the band: a box narrower than the slanted ends.
    constexpr int kTextBox = 400;
    // Starts 4 rows below the top of the band: 0.05 gives 3 + 4 = 7 and 0.12 gives 7 + 4 = 11. The
    // box height makes up the difference, so in both cases the text box ends at row 58.
    const int textTop = static_cast<int>(top * 64.0f) + 4;
    const Image text = c.sans.render(c.texts.text(key), kTextBox, 64 - textTop - 6, 36);
    addGlow(out, placed(text, 512, 64, (512 - kTextBox) / 2, textTop), colour, 3, 1.0f);
    // Nothing above the band: the bottom bars lose their top rows to trimming.
    for (int y = 0; y < 64; ++y) {
        // Has to run after both glows, as they spill upwards out of the band. With top = 0.12,
        // rows 0 to 3 become black and rows from 8 on are untouched.
        const float keep = smoothstep(top - 0.06f, top, (y + 0.5f) / 64.0f);
        for (int x = 0; x < 512; ++x) {
            out.at(x, y) = out.at(x, y) * keep;
        }
    }
    return out;
}

// Takes the same top and slant as its additive partner, so a change to one must be made to the
// other. The wider band goes down to 0.2 inside and stays white outside.
Image multipliedBar(float top, float slant) {
    Image out(512, 64);
    out.fill(
        [&](float u, float v) { return grey(1.0f - 0.8f * barShape(u, v, top, slant, 0.012f)); });
    return out;
}

// Bottom bars lose the top 2 % of their picture to trimming: their band starts lower.
constexpr float kTopBarStart = 0.05f;
constexpr float kBottomBarStart = 0.12f;

// A positive slant narrows the band towards the top: its left end moves from 0.02 at the bottom to
// 0.08. A negative one widens it, to the very sides of the picture.
constexpr float kFirstSlant = 0.06f;
constexpr float kSecondSlant = -0.04f;

Image bar18(const PictureContext& c) {
    return additiveBar(c, "data.18", kTopBarStart, kFirstSlant, {1.0f, 0.6f, 0.2f});
}
Image bar19(const PictureContext& c) {
    return additiveBar(c, "data.19", kBottomBarStart, kFirstSlant, {0.3f, 0.8f, 1.0f});
}
Image bar20(const PictureContext& c) {
    return additiveBar(c, "data.20", kTopBarStart, kSecondSlant, {1.0f, 0.3f, 0.3f});
}
Image bar21(const PictureContext& c) {
    return additiveBar(c, "data.21", kBottomBarStart, kSecondSlant, {1.0f, 0.9f, 0.3f});
}
Image bar22(const PictureContext&) {
    return multipliedBar(kTopBarStart, kFirstSlant);
}
Image bar23(const PictureContext&) {
    return multipliedBar(kBottomBarStart, kFirstSlant);
}
Image bar24(const PictureContext&) {
    return multipliedBar(kTopBarStart, kSecondSlant);
}
Image bar25(const PictureContext&) {
    return multipliedBar(kBottomBarStart, kSecondSlant);
}

Image metaballSkin(const PictureContext&) {
    return flipped(sphereMap(256, chromeEnvironment({0.6f, 0.85f, 1.2f}, 60)));
}

Image saturatedSphere(const PictureContext&) {
    return flipped(sphereMap(256, rainbowEnvironment(61)));
}

Image scene4Background(const PictureContext&) {
    const Noise noise(62);
    Image design(640, 480);
    design.fill([&](float u, float v) {
        const float n = noise.fbm2(u, v, 3, 3, 6);
        const Rgb top{0.1f, 0.05f, 0.2f};
        const Rgb bottom{0.02f, 0.1f, 0.15f};
        Rgb c = mix(top, bottom, v) + Rgb{0.3f, 0.15f, 0.4f} * (smoothstep(0.5f, 0.8f, n) * 0.6f);
        // Diagonal bands, slanted by adding v to the aspect-corrected u. The 30th power leaves
        // thin lines: where the sine is 0.8, only about 0.04 remains.
        const float bands = std::pow(0.5f + 0.5f * std::sin((u * 1.333f + v) * 30.0f), 30.0f);
        return c + Rgb{0.2f, 0.3f, 0.5f} * (bands * 0.25f);
    });
    return design.resized(512, 512);
}

// Scene 4's panel, drawn as a 0.7 x 0.5 quad (1.4 : 1 on screen).
float panelFrame(float u, float v) {
    const float x = std::fabs(u - 0.5f) * 2.0f;
    const float y = std::fabs(v - 0.5f) * 2.0f;
    // The larger of the two distances is constant along a rectangle, so a ridge in it draws a
    // frame. It peaks at 0.9 and falls to 0.37 at 0.025 to either side. The base of pow is
    // negative inside the frame, which works because the exponent is whole.
    const float box = std::fmax(x, y);
    return std::exp(-std::pow((box - 0.9f) * 40.0f, 2.0f));
}

Image panelGlow(const PictureContext&) {
    // Designed at the panel's 1.4 : 1, so that the lines keep their proportions when the resized
    // 512 x 256 picture is stretched over the quad.
    Image design(448, 320);
    design.fill([](float u, float v) {
        const float x = std::fabs(u - 0.5f) * 2.0f;
        const float y = std::fabs(v - 0.5f) * 2.0f;
        const float corner = (x > 0.7f && y > 0.7f) ? 1.0f : 0.35f;
        // The absolute sine has 40 humps across the width, about 11 pixels each, and is above 0.9
        // for roughly 3 of them. The limits on y place the ticks just inside the frame, at the top
        // and at the bottom.
        const float tick =
            std::fabs(std::sin(u * 40.0f * kPi)) > 0.9f && y > 0.82f && y < 0.86f ? 0.6f : 0.0f;
        return Rgb{0.3f, 0.9f, 1.0f} * (panelFrame(u, v) * corner + tick);
    });
    return design.resized(512, 256);
}

Image scanLines(const PictureContext&) {
    Image out(256, 256);
    out.fill([](float u, float v) {
        // 64 lines over 256 rows, so the pattern repeats every 4 rows.
        const float line = std::fmod(v * 64.0f, 1.0f) < 0.35f ? 0.55f : 1.0f;
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        return grey(line * (1.0f - 0.6f * smoothstep(0.3f, 0.72f, r)));
    });
    return out;
}

Image panelShade(const PictureContext&) {
    Image out(256, 256);
    out.fill([](float u, float v) {
        const float x = std::fabs(u - 0.5f) * 2.0f;
        const float y = std::fabs(v - 0.5f) * 2.0f;
        // The shade ends between 0.84 and 0.92, so its soft border lies around the line that
        // panelFrame draws at 0.9. Move both together.
        const float inside = 1.0f - smoothstep(0.84f, 0.92f, std::fmax(x, y));
        return grey(1.0f - 0.65f * inside);
    });
    return out;
}

} // namespace

// The flag is true for exactly the pictures painted for multiplying, white where nothing should
// change. Where a painter draws text, its key repeats the id, as in id 18 and "data.18", so
// renumbering touches both places.
std::vector<PictureRecipe> dataPicturesEarly() {
    return {
        {0, "chrome sphere map", false, chromeBall},
        {1, "sky / tunnel wall", false, skyWall},
        {2, "star streaks", false, starStreaks},
        {3, "particle glow", false, softGlow},
        {4, "title 4", false, title4},
        {5, "title 1", false, title5},
        {6, "title 2", false, title6},
        {7, "title 3", false, title7},
        {8, "particle rays", false, particleRays},
        {9, "tentacle arm", false, tentacleArm},
        {10, "ring sphere map", false, brightSphere},
        {11, "tunnel lines", false, tunnelLines},
        {12, "pulsing picture", false, pulsingImage},
        {13, "shaft shadows", true, shadowBlotches},
        {14, "spark sprite", false, smallSpark},
        {15, "bolt strip", false, boltStrip},
        {16, "knot sphere map", false, chromeKnot},
        {17, "column surface", false, techSurface},
        {18, "top bar", false, bar18},
        {19, "bottom bar", false, bar19},
        {20, "top bar 2", false, bar20},
        {21, "bottom bar 2", false, bar21},
        {22, "top bar shade", true, bar22},
        {23, "bottom bar shade", true, bar23},
        {24, "top bar 2 shade", true, bar24},
        {25, "bottom bar 2 shade", true, bar25},
        {26, "metaball skin", false, metaballSkin},
        {27, "ribbon sphere map", false, saturatedSphere},
        {28, "scene 4 background", false, scene4Background},
        {29, "panel frame", false, panelGlow},
        {30, "capture scan lines", true, scanLines},
        {31, "panel shade", true, panelShade},
    };
}
