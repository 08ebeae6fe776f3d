#include "effects/ParticleField.h"

#include "common/SystemServices.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// (rand() mod modulus) x pi / divisor, the random angles of the set-up modes.
float RandomAngle(int modulus, float divisor) {
    return static_cast<float>(CrtRand() % modulus) * kScenePi / divisor;
}

} // namespace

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
    const int triangles = rayTriangleCount();
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < triangles; ++i) {
        const Vector3 a = positions_[i];
        const Vector3 b = positions_[i + 1];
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
