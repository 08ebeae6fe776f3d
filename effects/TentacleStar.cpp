/*
 * Builds a star of open tapered tubes and twists it with the music time. The build fills the
 * directions, untwisted rings, indices and texture coordinates once; for each new time, bend fills
 * one matrix per ring, transform applies them and draw sends the result. That order matters,
 * because each stage reads the arrays written by the one before. After a change of
 * armLengthDivisor only buildRings needs repeating before the next transform, as the indices and
 * texture coordinates do not depend on it.
 */
#include "effects/TentacleStar.h"

#include <cmath>

TentacleStar::TentacleStar() {
    for (int i = 0; i < kArms; ++i) {
        directions_[i] = MakeVector(0.0f, 0.0f, 0.0f);
    }
    for (int i = 0; i < kCorners; ++i) {
        baseCorners_[i] = MakeVector(0.0f, 0.0f, 0.0f);
        drawnCorners_[i] = MakeVector(0.0f, 0.0f, 0.0f);
        textureCoordinates_[2 * i] = 0.0f;
        textureCoordinates_[2 * i + 1] = 0.0f;
    }
    // With every index 0, a draw before build produces only triangles without area.
    for (uint32_t& index : indices_) {
        index = 0;
    }
}

void TentacleStar::build() {
    directions_[0] = MakeVector(1.0f, 0.0f, 0.0f);
    directions_[1] = MakeVector(0.0f, 0.0f, 1.0f);
    directions_[2] = MakeVector(-1.0f, 0.0f, 0.0f);
    directions_[3] = MakeVector(0.0f, 0.0f, -1.0f);
    directions_[4] = MakeVector(0.0f, 1.0f, 0.0f);
    directions_[5] = MakeVector(0.0f, -1.0f, 0.0f);
    // The rings are laid out along directions_, so the directions must be set first.
    buildRings();

    int next = 0;
    for (int arm = 0; arm < kArms; ++arm) {
        const uint32_t base = static_cast<uint32_t>(arm * kRings * kSides);
        // Each ring is joined to the next one, so the last ring starts no quads and the tube ends
        // stay open.
        for (int ring = 0; ring < kRings - 1; ++ring) {
            for (int side = 0; side < kSides; ++side) {
                // The wrap from side 7 to side 0 closes the tube.
                const int nextSide = (side + 1) % kSides;
                const uint32_t a = base + static_cast<uint32_t>(ring * kSides + side);
                const uint32_t b = base + static_cast<uint32_t>(ring * kSides + nextSide);
                const uint32_t c = base + static_cast<uint32_t>((ring + 1) * kSides + nextSide);
                const uint32_t d = base + static_cast<uint32_t>((ring + 1) * kSides + side);
                // Splits each quad into triangles a, b, c and c, d, a. For arm 1, ring 2, side 7
                // the base is 640, giving a = 663, b = 656, c = 664 and d = 671.
                indices_[next++] = a;
                indices_[next++] = b;
                indices_[next++] = c;
                indices_[next++] = c;
                indices_[next++] = d;
                indices_[next++] = a;
            }
        }
    }
    for (int arm = 0; arm < kArms; ++arm) {
        for (int ring = 0; ring < kRings; ++ring) {
            for (int side = 0; side < kSides; ++side) {
                const int corner = arm * kRings * kSides + ring * kSides + side;
                // Runs from 0.1 at ring 0 to 8.0 at ring 79.
                textureCoordinates_[2 * corner] = static_cast<float>(ring + 1) * 8.0f / 80.0f;
                // Alternating 0 and 1 meets without a seam between sides 7 and 0, because the
                // number of sides is even.
                textureCoordinates_[2 * corner + 1] = (side % 2 == 0) ? 0.0f : 1.0f;
            }
        }
    }
}

void TentacleStar::buildRings() {
    const float divisor = armLengthDivisor;
    for (int arm = 0; arm < kArms; ++arm) {
        const Vector3 d = directions_[arm];
        for (int ring = 0; ring < kRings; ++ring) {
            // The 0.1 keeps ring 0 off the origin, where there would be no direction to normalize.
            // With a divisor of 30 the centres run from 0.1 / 60 to 79.1 / 60, about 1.32.
            const Vector3 c =
                DivideVector(ScaleVector(d, static_cast<float>(ring) + 0.1f), divisor + divisor);
            Vector3 n = NormalizeVector(c);
            Vector3 u;
            // For an arm along y the general formula for u would give a zero vector, so the x axis
            // is used instead; the division keeps only the sign of n.y.
            if (std::fabs(n.y) > 0.99f) {
                n = MakeVector(0.0f, n.y / std::fabs(n.y), 0.0f);
                u = MakeVector(1.0f, 0.0f, 0.0f);
            } else {
                u = MakeVector(-n.z, 0.0f, n.x);
            }
            Vector3 v = CrossProduct(u, n);
            u = NormalizeVector(u);
            v = NormalizeVector(v);
            // Dividing a unit vector by taper gives a radius of (80 - ring) / 80: 1 at ring 0, 0.5
            // at ring 40 and 0.0125 at ring 79. The arm length does not affect it.
            const float taper = 80.0f / (80.0f - static_cast<float>(ring));
            // The diagonals are normalized before scaling so that all eight corners lie at the
            // same radius.
            const Vector3 p = DivideVector(NormalizeVector(AddVectors(u, v)), taper);
            const Vector3 q = DivideVector(NormalizeVector(SubtractVectors(u, v)), taper);
            const Vector3 us = DivideVector(u, taper);
            const Vector3 vs = DivideVector(v, taper);
            Vector3* corners = &baseCorners_[arm * kRings * kSides + ring * kSides];
            // The corners go round in steps of 45 degrees: u, u + v, v, v - u and then their
            // opposites. The index list joins neighbouring numbers, so this order must stay.
            corners[0] = AddVectors(c, us);
            corners[1] = AddVectors(c, p);
            corners[2] = AddVectors(c, vs);
            corners[3] = SubtractVectors(c, q);
            corners[4] = SubtractVectors(c, us);
            corners[5] = SubtractVectors(c, p);
            corners[6] = SubtractVectors(c, vs);
            corners[7] = AddVectors(c, q);
        }
    }
}

float TentacleStar::bendAngle(int ring, float musicTime) {
    // The twist travels outwards: ring m + 25 has at time t + 1 the angle ring m has at t. At t =
    // 1, ring 25 has angle 0 and ring 10 has angle 1.
    return (25.0f * musicTime - static_cast<float>(ring)) / 15.0f;
}

void TentacleStar::bend(float musicTime) {
    for (int ring = kRings - 1; ring >= 0; --ring) {
        const float angle = bendAngle(ring, musicTime);
        bendMatrices_[ring] = RotationMatrix(angle, angle, 0.0f);
    }
}

void TentacleStar::transform() {
    for (int arm = 0; arm < kArms; ++arm) {
        for (int ring = 0; ring < kRings; ++ring) {
            const Matrix4& matrix = bendMatrices_[ring];
            const int first = arm * kRings * kSides + ring * kSides;
            for (int side = 0; side < kSides; ++side) {
                // Starting from the base corners each time keeps the twist from accumulating over
                // frames.
                drawnCorners_[first + side] = TransformPoint(baseCorners_[first + side], matrix);
            }
        }
    }
}

Vector3 TentacleStar::ringCentre(int arm, int ring) const {
    Vector3 sum = MakeVector(0.0f, 0.0f, 0.0f);
    for (int side = 0; side < kSides; ++side) {
        sum = AddVectors(sum, baseCorner(arm, ring, side));
    }
    return DivideVectorByInt(sum, kSides);
}

void TentacleStar::draw(GLuint texture) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Stride 0 means tightly packed data, so Vector3 must stay exactly three floats.
    glVertexPointer(3, GL_FLOAT, 0, drawnCorners_);
    glTexCoordPointer(2, GL_FLOAT, 0, textureCoordinates_);
    glDrawElements(GL_TRIANGLES, kIndexCount, GL_UNSIGNED_INT, indices_);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
