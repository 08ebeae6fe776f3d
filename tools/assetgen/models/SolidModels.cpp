/*
 * Builds two triangle bodies from formulas: a bell with eight fins, and a tube swept along a
 * closed, knotted curve. Each builder fills a local point list and a triangle list indexed from
 * zero, then hands both to the mesh, which shifts the indices past the points it already holds and
 * settles which way the part faces. That choice is made once per part, so a builder must wind its
 * triangles consistently, with neighbours running their shared edge in opposite directions. Bell
 * and fins are separate closed parts that overlap without sharing points.
 */
#include "tools/assetgen/models/SolidModels.h"

#include <cmath>
#include <utility>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kAround = 48;
constexpr float kDomeHeight = 1.9f;
constexpr float kUnderHeight = 0.35f;
// The root edge leans inwards, from radius 2.6 at the bottom to 1.9 at height 1.3. The dome is
// about 2.1 in radius at that height, so the fin's top corner stays buried in the bell.
constexpr float kFinRoot = 1.9f;
constexpr float kFinBottomRoot = 2.6f;
constexpr float kFinHeight = 1.3f;
constexpr float kFinHalfThickness = 0.06f;
constexpr int kFinCurve = 8;

// Triangles between rings of equal size (ring i at points base + i * size), closed around.
void ringStrip(std::vector<Triangle>& out, uint32_t base, uint32_t rings, uint32_t size) {
    // The modulo closes each ring (at size 48, point 47 is followed by point 0), but the last ring
    // is not joined back to the first.
    for (uint32_t i = 0; i + 1 < rings; ++i) {
        for (uint32_t j = 0; j < size; ++j) {
            const uint32_t a = base + i * size + j;
            const uint32_t b = base + i * size + (j + 1) % size;
            const uint32_t c = base + (i + 1) * size + (j + 1) % size;
            const uint32_t d = base + (i + 1) * size + j;
            out.push_back({a, b, c});
            out.push_back({a, c, d});
        }
    }
}

// A fan from a single point to a ring.
void fan(std::vector<Triangle>& out, uint32_t centre, uint32_t ring, uint32_t size) {
    for (uint32_t j = 0; j < size; ++j) {
        // Runs the ring from j + 1 back to j, since ringStrip runs the edges of its first ring
        // from j to j + 1.
        out.push_back({centre, ring + (j + 1) % size, ring + j});
    }
}

// The bell: apex, rings over the dome down to the rim, rings under it back to the middle.
void addBell(SolidMesh& mesh) {
    std::vector<std::pair<float, float>> profile; // (radius, height), apex excluded
    constexpr int kDomeRings = 14;
    constexpr int kUnderRings = 6;
    for (int i = 1; i <= kDomeRings; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / kDomeRings;
        // A slight flare just above the rim.
        const float flare = 1.0f + 0.06f * std::sin(a * 2.0f) * std::sin(a * 2.0f);
        // The flare term is zero at apex and rim and peaks at 45 degrees; the rim gets a factor of
        // exactly 1, so rounding cannot widen it.
        profile.push_back({SolidModels::kRimRadius * std::sin(a) * (i == kDomeRings ? 1.0f : flare),
                           kDomeHeight * std::cos(a)});
    }
    // Starts at 5 because i = 6 would repeat the rim ring, and stops at 1 because the middle is a
    // single point.
    for (int i = kUnderRings - 1; i >= 1; --i) {
        const float r = SolidModels::kRimRadius * static_cast<float>(i) / kUnderRings;
        const float q = r / SolidModels::kRimRadius;
        profile.push_back({r, kUnderHeight * (1.0f - q * q)});
    }
    std::vector<P3> p{{0.0f, 0.0f, kDomeHeight}};
    for (const auto& [r, z] : profile) {
        for (int j = 0; j < kAround; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / kAround;
            p.push_back({r * std::cos(a), r * std::sin(a), z});
        }
    }
    const uint32_t bottom = static_cast<uint32_t>(p.size());
    p.push_back({0.0f, 0.0f, kUnderHeight});
    std::vector<Triangle> t;
    const uint32_t rings = static_cast<uint32_t>(profile.size());
    fan(t, 0, 1, kAround);
    ringStrip(t, 1, rings, kAround);
    // 14 dome rings and 5 under rings make 19, so the last ring starts at 1 + 18 * 48 = 865 and
    // the bottom point is 913.
    const uint32_t last = 1 + (rings - 1) * kAround;
    for (uint32_t j = 0; j < kAround; ++j) {
        t.push_back({bottom, last + j, last + (j + 1) % kAround});
    }
    mesh.addClosedPart(p, std::move(t));
}

// A thin blade standing on the ribbon root line at angle, its lower edge at z = 0.
void addFin(SolidMesh& mesh, float angle) {
    const P3 out{std::cos(angle), std::sin(angle), 0.0f};
    const P3 side{-std::sin(angle), std::cos(angle), 0.0f};
    // Outline in (radius, height): lower edge, then the convex upper edge back to the root.
    std::vector<std::pair<float, float>> outline{{kFinBottomRoot, 0.0f},
                                                 {SolidModels::kFinTipRadius, 0.0f}};
    for (int i = 1; i < kFinCurve; ++i) {
        // s falls from the tip to the root: i = 1 gives s = 0.875, radius 4.79 and height about
        // 0.25.
        const float s = 1.0f - static_cast<float>(i) / kFinCurve;
        const float r = kFinRoot + (SolidModels::kFinTipRadius - kFinRoot) * s;
        outline.push_back({r, kFinHeight * std::pow(1.0f - s, 0.8f)});
    }
    outline.push_back({kFinRoot, kFinHeight});
    const uint32_t n = static_cast<uint32_t>(outline.size());
    std::vector<P3> p;
    for (float face : {-1.0f, 1.0f}) {
        for (const auto& [r, z] : outline) {
            p.push_back(out * r + side * (face * kFinHalfThickness) + P3{0.0f, 0.0f, z});
        }
    }
    std::vector<Triangle> t;
    // Fanning from point 0 works because the outline is convex; the second face is wound the other
    // way to look outwards.
    for (uint32_t i = 1; i + 1 < n; ++i) {
        t.push_back({0, i, i + 1});
        t.push_back({n, n + i + 1, n + i});
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = (i + 1) % n;
        t.push_back({i, n + i, n + j});
        t.push_back({i, n + j, j});
    }
    mesh.addClosedPart(p, std::move(t));
}

} // namespace

void SolidMesh::addClosedPart(const std::vector<P3>& partPoints,
                              std::vector<Triangle> partTriangles) {
    // The sign is meaningful only for a closed, consistently wound part, where it does not depend
    // on the part's position.
    const bool flip = readerVolume(partPoints, partTriangles) < 0.0;
    const uint32_t base = static_cast<uint32_t>(points.size());
    points.insert(points.end(), partPoints.begin(), partPoints.end());
    for (Triangle t : partTriangles) {
        if (flip) {
            std::swap(t.b, t.c);
        }
        triangles.push_back({t.a + base, t.b + base, t.c + base});
    }
}

namespace SolidModels {

SolidMesh creatureBody() {
    SolidMesh mesh;
    addBell(mesh);
    for (int k = 0; k < 8; ++k) {
        addFin(mesh, kPi / 8.0f + static_cast<float>(k) * kPi / 4.0f);
    }
    return mesh;
}

P3 finTip(int k) {
    // Must stay the same angle as creatureBody gives fin k, or the tips leave the fins.
    const float a = kPi / 8.0f + static_cast<float>(k) * kPi / 4.0f;
    return {kFinTipRadius * std::cos(a), kFinTipRadius * std::sin(a), 0.0f};
}

SolidMesh knot() {
    constexpr int kAlong = 240;
    constexpr int kRound = 16;
    constexpr float kScale = 3.0f;
    constexpr float kTube = 0.9f;
    constexpr float kHeight = 2.0f;
    auto curve = [](float t) {
        const float r = 2.0f + std::cos(3.0f * t);
        // The scale applies to all three axes, giving radii of 3 to 9 and heights of -6 to 6;
        // kTube is not scaled.
        return P3{r * std::cos(2.0f * t), kHeight * std::sin(3.0f * t), r * std::sin(2.0f * t)} *
               kScale;
    };
    std::vector<P3> p;
    for (int i = 0; i < kAlong; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / kAlong;
        const float h = 0.001f;
        const P3 c = curve(t);
        const P3 tangent = normalized(curve(t + h) - curve(t - h));
        // The frame turns with the direction to the knot's own centre line, which never lines
        // up with the tangent on this knot.
        const P3 towards = normalized(P3{c.x, 0.0f, c.z});
        // This is the part of towards at right angles to the tangent. It depends only on the place
        // on the curve, so the last ring meets the first without a twist.
        const P3 normal = normalized(cross(cross(tangent, towards), tangent));
        const P3 binormal = cross(tangent, normal);
        for (int j = 0; j < kRound; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / kRound;
            p.push_back(c + (normal * std::cos(a) + binormal * std::sin(a)) * kTube);
        }
    }
    std::vector<Triangle> t;
    for (uint32_t i = 0; i < kAlong; ++i) {
        const uint32_t next = (i + 1) % kAlong;
        for (uint32_t j = 0; j < kRound; ++j) {
            const uint32_t jn = (j + 1) % kRound;
            t.push_back({i * kRound + j, i * kRound + jn, next * kRound + jn});
            t.push_back({i * kRound + j, next * kRound + jn, next * kRound + j});
        }
    }
    SolidMesh mesh;
    mesh.addClosedPart(p, std::move(t));
    return mesh;
}

} // namespace SolidModels
