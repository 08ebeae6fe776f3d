/*
 * Builds functions that turn a direction into a colour by adding up gradients, noise and lights.
 * Each factory seeds a Noise and captures it by value with the tints, so the returned function
 * outlives the call and depends on its direction alone. Directions need unit length, because y
 * serves as the sine of the latitude. Sums may pass 1 and are not clamped here, which keeps
 * highlights stronger than white.
 */
#include "tools/assetgen/Environments.h"

#include "tools/assetgen/Noise.h"

#include <cmath>

namespace {

// A soft rectangular light at the given longitude and height (radians).
float softBox(float longitude, float latitude, float centreLon, float centreLat, float halfW,
              float halfH) {
    // Longitude jumps from pi to -pi behind the start direction, so the shorter way round counts.
    // For the light at 2.7, longitude -3.1 is 5.8 away directly but 0.48 across the jump, inside
    // its half-width of 0.6.
    float dl = std::fabs(longitude - centreLon);
    if (dl > kPi) {
        dl = 2.0f * kPi - dl;
    }
    const float a = 1.0f - smoothstep(halfW * 0.7f, halfW, dl);
    const float b = 1.0f - smoothstep(halfH * 0.7f, halfH, std::fabs(latitude - centreLat));
    return a * b;
}

} // namespace

Environment chromeEnvironment(Rgb tint, unsigned seed) {
    const Noise noise(seed);
    return [noise, tint](float x, float y, float z) {
        const float longitude = std::atan2(x, -z);
        // Rounding can push y slightly past 1, where asin would return NaN.
        const float latitude = std::asin(std::fmax(-1.0f, std::fmin(1.0f, y)));
        Rgb c;
        if (y > 0.0f) {
            const Rgb horizon{0.85f, 0.9f, 1.0f};
            const Rgb zenith{0.12f, 0.25f, 0.55f};
            // An exponent below 1 packs most of the change near the horizon: y = 0.1 is already a
            // quarter of the way to the zenith colour.
            c = mix(horizon, zenith, std::pow(y, 0.6f));
            const float clouds = noise.fbm3(x * 3.0f, y * 3.0f, z * 3.0f, 4);
            c = c + grey(0.25f * smoothstep(0.5f, 0.8f, clouds) * (1.0f - y));
            float lights = softBox(longitude, latitude, 0.6f, 0.55f, 0.35f, 0.22f);
            lights += softBox(longitude, latitude, -2.1f, 0.35f, 0.25f, 0.3f);
            lights += softBox(longitude, latitude, 2.7f, 0.9f, 0.6f, 0.12f);
            c = c + grey(1.3f * lights);
        } else {
            const Rgb near{0.05f, 0.045f, 0.04f};
            const Rgb far{0.35f, 0.32f, 0.3f};
            c = mix(far, near, std::pow(-y, 0.5f));
            // Floor tiles seen in perspective.
            const float t = -1.0f / std::fmin(y, -0.02f);
            // Scaling by t moves the direction onto the plane y = -1, which gives the floor point
            // it hits. Capping y at -0.02 limits t to 50, so y = 0 does not divide by zero.
            const float fx = x * t;
            const float fz = z * t;
            const float lines =
                std::fmax(std::fabs(std::sin(fx * 2.0f)), std::fabs(std::sin(fz * 2.0f)));
            // Only the peaks of the sines, above 0.96, brighten, leaving thin seams between tiles
            // at 0.75 brightness.
            c = c * (0.75f + 0.25f * smoothstep(0.96f, 1.0f, lines));
        }
        // A thin bright line at the horizon.
        c = c + grey(0.8f * std::exp(-std::fabs(y) * 60.0f));
        return c * tint;
    };
}

Environment neonEnvironment(Rgb first, Rgb second, unsigned seed) {
    const Noise noise(seed);
    return [noise, first, second](float x, float y, float z) {
        const float longitude = std::atan2(x, -z);
        Rgb c = grey(0.02f);
        // Rings of light at a few heights.
        const float ring1 = std::exp(-std::pow((y - 0.35f) * 18.0f, 2.0f));
        const float ring2 = std::exp(-std::pow((y + 0.2f) * 12.0f, 2.0f));
        const float ring3 = std::exp(-std::pow((y - 0.8f) * 25.0f, 2.0f));
        // Whole numbers of waves round the circle make the pattern meet itself where longitude
        // jumps from pi to -pi.
        c = c + first * (ring1 * (0.6f + 0.4f * std::sin(longitude * 6.0f)));
        c = c + second * (ring2 * (0.6f + 0.4f * std::cos(longitude * 4.0f)));
        c = c + mix(first, second, 0.5f) * ring3;
        // Scattered glowing spots.
        const float spots = noise.fbm3(x * 5.0f, y * 5.0f, z * 5.0f, 3);
        c = c + second * (1.5f * smoothstep(0.68f, 0.8f, spots));
        const float haze = noise.fbm3(x * 2.0f + 7.0f, y * 2.0f, z * 2.0f, 4);
        c = c + first * (0.15f * haze * haze);
        return c;
    };
}

Environment rainbowEnvironment(unsigned seed) {
    const Noise noise(seed);
    return [noise](float x, float y, float z) {
        const float longitude = std::atan2(x, -z);
        const float h = longitude / (2.0f * kPi) + 0.5f + 0.15f * y;
        auto channel = [h](float offset) {
            // Each channel is a clamped triangle wave over six hue steps, shifted by its offset.
            // For h = 0.5 red gets |3 - 3| - 1, clamped to 0, while green and blue get 2 - 1 = 1,
            // so the result is cyan.
            return clamp01(std::fabs(std::fmod(h * 6.0f + offset, 6.0f) - 3.0f) - 1.0f);
        };
        Rgb c{channel(0.0f), channel(4.0f), channel(2.0f)};
        const float bands = 0.55f + 0.45f * std::sin(y * 9.0f + noise.fbm3(x, y, z, 3) * 4.0f);
        c = c * bands + grey(std::pow(clamp01(y), 6.0f) * 0.8f);
        return c;
    };
}

Environment nebulaEnvironment(Rgb first, Rgb second, unsigned seed, bool grid) {
    const Noise noise(seed);
    return [noise, first, second, grid](float x, float y, float z) {
        const float n1 = noise.fbm3(x * 2.2f, y * 2.2f, z * 2.2f, 6);
        const float n2 = noise.fbm3(x * 3.1f + 11.0f, y * 3.1f, z * 3.1f - 5.0f, 5);
        Rgb c = first * std::pow(smoothstep(0.35f, 0.85f, n1), 1.5f) * 1.4f;
        c = c + second * std::pow(smoothstep(0.45f, 0.9f, n2), 2.0f) * 1.6f;
        // Stars: sparse bright lattice points.
        const float sx = x * 180.0f;
        const float sy = y * 180.0f;
        const float sz = z * 180.0f;
        // All directions within one cell 1/180 wide share a value. The floor keeps cells equal
        // across zero, where a plain cast would merge two.
        const float star =
            noise.lattice(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)),
                          static_cast<int>(std::floor(sz)));
        if (star > 0.9975f) {
            c = c + grey(0.6f + 150.0f * (star - 0.9975f));
        }
        if (grid) {
            const float longitude = std::atan2(x, -z);
            const float latitude = std::asin(std::fmax(-1.0f, std::fmin(1.0f, y)));
            // The high power leaves narrow lines every 30 degrees: a cosine of 0.99 already drops
            // to about 0.13.
            const float gl = std::pow(std::fabs(std::cos(longitude * 6.0f)), 200.0f);
            const float ga = std::pow(std::fabs(std::cos(latitude * 6.0f)), 200.0f);
            c = c + Rgb{0.1f, 0.45f, 0.6f} * (0.6f * std::fmax(gl, ga));
            // Bright lights at a few fixed directions.
            const float lx[4] = {0.8f, -0.6f, 0.1f, -0.2f};
            const float ly[4] = {0.3f, 0.5f, -0.4f, 0.9f};
            const float lz[4] = {0.5f, -0.6f, -0.9f, 0.3f};
            for (int i = 0; i < 4; ++i) {
                const float len = std::sqrt(lx[i] * lx[i] + ly[i] * ly[i] + lz[i] * lz[i]);
                // This is the cosine of the angle to the light. Clamping it matters because an
                // even power of a negative cosine would put a second light on the opposite side.
                const float d = (x * lx[i] + y * ly[i] + z * lz[i]) / len;
                c = c + Rgb{1.0f, 0.9f, 0.7f} * (std::pow(clamp01(d), 600.0f) * 3.0f +
                                                 std::pow(clamp01(d), 40.0f) * 0.3f);
            }
        }
        return c;
    };
}
