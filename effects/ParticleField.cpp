#include "effects/ParticleField.h"

#include "common/SystemServices.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// (rand() mod modulus) x pi / divisor, the random angles of the set-up modes.
float RandomAngle(int modulus, float divisor) {
    return static_cast<float>(CrtRand() % modulus) * kScenePi / divisor;
}

// The squared distance from the origin to the segment from a to b, in double precision.
double SegmentDistanceSquared(const Vector3& a, const Vector3& b) {
    const double ax = a.x;
    const double ay = a.y;
    const double az = a.z;
    const double dx = static_cast<double>(b.x) - ax;
    const double dy = static_cast<double>(b.y) - ay;
    const double dz = static_cast<double>(b.z) - az;
    const double length = dx * dx + dy * dy + dz * dz;
    double k = length > 0.0 ? -(ax * dx + ay * dy + az * dz) / length : 0.0;
    k = std::min(1.0, std::max(0.0, k));
    const double x = ax + k * dx;
    const double y = ay + k * dy;
    const double z = az + k * dz;
    return x * x + y * y + z * z;
}

// The texel channel (0 .. 255) of rgb at column x and row y, clamped to the picture; the
// largest of the three channels.
int TexelMax(const uint8_t* rgb, int width, int height, int x, int y) {
    x = std::min(width - 1, std::max(0, x));
    y = std::min(height - 1, std::max(0, y));
    const uint8_t* texel = rgb + 3 * (static_cast<std::size_t>(y) * width + x);
    return std::max({texel[0], texel[1], texel[2]});
}

// The linearly filtered value (0 .. 255, largest channel bound) at texel coordinates (u, v)
// (texel centres at whole numbers), and the largest difference between neighbouring texels
// within a texel of its cell (how fast the filtered value can change per texel on an axis
// there).
double Filtered(const uint8_t* rgb, int width, int height, double u, double v, int& step) {
    const int x = static_cast<int>(std::floor(u));
    const int y = static_cast<int>(std::floor(v));
    step = 0;
    for (int row = y - 1; row <= y + 2; ++row) {
        for (int column = x - 1; column <= x + 2; ++column) {
            const int here = TexelMax(rgb, width, height, column, row);
            step = std::max({step, std::abs(TexelMax(rgb, width, height, column + 1, row) - here),
                             std::abs(TexelMax(rgb, width, height, column, row + 1) - here)});
        }
    }
    const double fu = u - x;
    const double fv = v - y;
    return (1.0 - fu) * (1.0 - fv) * TexelMax(rgb, width, height, x, y) +
           fu * (1.0 - fv) * TexelMax(rgb, width, height, x + 1, y) +
           (1.0 - fu) * fv * TexelMax(rgb, width, height, x, y + 1) +
           fu * fv * TexelMax(rgb, width, height, x + 1, y + 1);
}

// How far (in texels, on each axis) a renderer's rounded filter weights may move the point it
// samples: weights in steps of 1/64 or finer.
constexpr double kFilterSlack = 1.0 / 64.0;

// Whether every fragment with origin weight w >= 1 - span stays under half a level: the
// largest channel each channel's filtered value can take there, bounded from samples
// of the region (s = w / 2 .. 1 - w / 2, t = w / 2) no further than a sixteenth of a texel
// apart plus what the filter can change between two samples.
bool SpanIsDark(const uint8_t* rgb, int width, int height, double span) {
    // 255 c < sqrt(0.5 x 255): c x c adds less than half of 1 / 255.
    const double darkest = std::sqrt(0.5 * 255.0);
    const double spacing = 1.0 / 16.0;
    const double texels = span / 2.0 * std::max(width, height);
    const int rows = std::max(1, static_cast<int>(std::ceil(texels / spacing)));
    for (int row = 0; row <= rows; ++row) {
        const double d = span * row / rows; // 1 - w
        const double v = (0.5 - d / 2.0) * height - 0.5;
        const double half = d / 2.0 * width;
        const int columns = std::max(1, static_cast<int>(std::ceil(2.0 * half / spacing)));
        for (int column = 0; column <= columns; ++column) {
            const double u = 0.5 * width - 0.5 - half + 2.0 * half * column / columns;
            int step = 0;
            const double value = Filtered(rgb, width, height, u, v, step);
            // A point of the region lies within spacing of a sample on either axis, and the
            // renderer's filter weights, rounded, may place it up to slack further; the
            // filtered value changes by at most step per texel on each axis.
            if (value + 2.0 * (spacing + kFilterSlack) * step >= darkest) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

float ParticleField::darkRaySpan(const uint8_t* rgb, int width, int height) {
    if (rgb == nullptr || width <= 0 || height <= 0 || !SpanIsDark(rgb, width, height, 0.0)) {
        return 0.0f;
    }
    // The largest span, in eighths of a texel, whose region stays dark; a span past the whole
    // picture is not needed. A wider span's region holds a narrower one's, so the search
    // halves the steps between a dark span and one that is not.
    const int steps = 8 * std::max(width, height);
    const double increment = 1.0 / steps;
    if (SpanIsDark(rgb, width, height, steps * increment)) {
        return 1.0f;
    }
    int dark = 0;
    int bright = steps;
    while (bright - dark > 1) {
        const int middle = dark + (bright - dark) / 2;
        if (SpanIsDark(rgb, width, height, middle * increment)) {
            dark = middle;
        } else {
            bright = middle;
        }
    }
    return static_cast<float>(dark * increment);
}

ParticleField::ParticleField() {
    for (int i = 0; i < kCapacity; ++i) {
        positions_[i] = MakeVector(0.0f, 0.0f, 0.0f);
        scalars_[i] = 0.0f;
        angleRates_[i] = MakeVector(0.0f, 0.0f, 0.0f);
    }
}

void ParticleField::init(uint16_t mode, int16_t count, float parameter) {
    int stored = count < 0 ? 0 : count;
    if (stored > kCapacity) {
        stored = kCapacity;
    }
    count_ = static_cast<uint16_t>(stored);
    if (mode == 3 || mode == 4) {
        parameter_ = parameter;
    }
    for (int i = 0; i < count_; ++i) {
        if (mode == 2) {
            const float radius =
                (static_cast<float>(CrtRand()) / 32767.0f / 8.0f + 0.8f) * parameter;
            // The first angle drawn is the third argument, the third drawn the first.
            const float c = RandomAngle(360, 180.0f);
            const float b = RandomAngle(360, 180.0f);
            const float a = RandomAngle(360, 180.0f);
            positions_[i] = TransformPoint(MakeVector(radius, 0.0f, 0.0f), RotationMatrix(a, b, c));
            const float stepC = RandomAngle(6, 180.0f);
            const float stepB = RandomAngle(6, 180.0f);
            const float stepA = RandomAngle(6, 180.0f);
            stepRotations_[i] = RotationMatrix(stepA, stepB, stepC);
        } else if (mode == 3) {
            scalars_[i] = static_cast<float>(CrtRand());
        } else if (mode == 4) {
            const float first = RandomAngle(500, 1800.0f);
            const float second = RandomAngle(500, 1800.0f);
            const float third = RandomAngle(500, 1800.0f);
            angleRates_[i] = MakeVector(third, second, first);
            scalars_[i] = static_cast<float>(CrtRand()) / 262136.0f + 0.8f;
        }
    }
}

void ParticleField::stepOrbits() {
    for (int i = 0; i < count_; ++i) {
        positions_[i] = TransformPoint(positions_[i], stepRotations_[i]);
    }
}

void ParticleField::placeOnHelix(float musicTime) {
    const float n = static_cast<float>(count_);
    for (int i = 0; i < count_; ++i) {
        const float fi = static_cast<float>(i);
        const float angle = fi + 1.2f * musicTime;
        positions_[i] = MakeVector(std::cos(angle), std::sin(angle), (fi / n - 0.5f) * 2.0f);
    }
}

void ParticleField::placeRising(uint32_t tickMilliseconds) {
    const double tick = static_cast<double>(tickMilliseconds);
    const float radius = parameter_;
    for (int i = 0; i < count_; ++i) {
        const double fi = static_cast<double>(i);
        const float v = scalars_[i];
        const float x = static_cast<float>(std::cos(tick / 3000.0 + fi)) * radius;
        const float z = static_cast<float>(std::sin(tick / 3000.0 + fi)) * radius;
        const float u = static_cast<float>((tick + 100.0 * fi + static_cast<double>(v)) / 4000.0);
        // The whole laps in unsigned 32-bit integers; a phase outside 0 .. 2^32 (the field
        // holds other modes' values there) is cut to the range instead of overflowing.
        const double phase = std::trunc(static_cast<double>(v));
        const uint32_t phaseBits =
            phase > 0.0 ? (phase < 4294967295.0 ? static_cast<uint32_t>(phase) : 0xffffffffu) : 0u;
        const uint32_t k = (tickMilliseconds + static_cast<uint32_t>(100 * i) + phaseBits) / 4000u;
        const float y = (u - static_cast<float>(k)) * 10.0f - 5.0f;
        positions_[i] = MakeVector(x, y, z);
    }
}

void ParticleField::placeOnSpheres(float musicTime) {
    for (int i = 0; i < count_; ++i) {
        const Vector3 rates = angleRates_[i];
        const Matrix4 turn =
            RotationMatrix(musicTime * rates.x, musicTime * rates.y, musicTime * rates.z);
        positions_[i] = TransformPoint(MakeVector(scalars_[i], 0.0f, 0.0f), turn);
    }
}

void ParticleField::drawSprites(float scale, float halfSize) const {
    Matrix4 modelView;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.m);
    Matrix4 facing = InverseMatrix(modelView);
    facing.m[12] = 0.0f;
    facing.m[13] = 0.0f;
    facing.m[14] = 0.0f;
    const float h = halfSize;
    for (int i = 0; i < count_; ++i) {
        const Vector3 p = positions_[i];
        glPushMatrix();
        glScalef(scale, scale, scale);
        glTranslatef(p.x, p.y, p.z);
        glMultMatrixf(facing.m);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(-h, h, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(-h, -h, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(h, -h, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(h, h, 0.0f);
        glEnd();
        glPopMatrix();
    }
}

int ParticleField::rayTriangleCount() const {
    return count_ >= 2 ? count_ - 1 : 1;
}

void ParticleField::drawRays() const {
    drawRays(std::numeric_limits<float>::infinity());
}

void ParticleField::drawRays(float reach) const {
    const int triangles = rayTriangleCount();
    const double reachSquared = static_cast<double>(reach) * reach;
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < triangles; ++i) {
        const Vector3 a = positions_[i];
        const Vector3 b = positions_[i + 1];
        if (SegmentDistanceSquared(a, b) >= reachSquared) {
            continue;
        }
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glTexCoord2f(0.5f, 0.5f);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(a.x, a.y, a.z);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(b.x, b.y, b.z);
    }
    glEnd();
}
