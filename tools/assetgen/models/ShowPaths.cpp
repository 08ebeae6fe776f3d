#include "tools/assetgen/models/ShowPaths.h"

#include "tools/assetgen/models/HallModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kTubePoints = 220;
constexpr int kBallPoints = 160;
constexpr int kTentaclePoints = 12;
constexpr float kTentacleStep = 0.6f;
constexpr int kCurvePoints = 7;
constexpr bool kReversed[8] = {false, true, true, false, true, false, true, false};

P3 tubeCurve(float s) {
    const float a = 4.0f * kPi * s;
    const float r = 7.0f + 2.2f * std::sin(3.0f * a + 0.5f);
    return {r * std::cos(a), 1.0f + 2.0f * std::sin(2.5f * a), r * std::sin(a)};
}

P3 ballCurve(float s) {
    const P3 p = tubeCurve(s);
    const P3 inward = normalized(P3{-p.x, 0.0f, -p.z});
    return p + P3{0.0f, 1.2f, 0.0f} + inward * 0.6f;
}

// Turns v about the unit axis by angle (Rodrigues).
P3 rotate(P3 v, P3 axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1.0f - c));
}

// Camera, target and how much the target follows the ball, at every 130th frame.
struct CameraKey {
    P3 camera;
    P3 target;
    float followBall;
};

constexpr CameraKey kKeys[] = {
    {{0.0f, -1.5f, 19.0f}, {0.0f, -0.5f, 9.0f}, 0.0f},  // in the south corridor
    {{0.0f, 0.5f, 9.0f}, {0.0f, 0.5f, 0.0f}, 0.0f},     // into the hall, at the light
    {{7.0f, 2.5f, 5.0f}, {0.0f, 1.0f, -4.0f}, 0.7f},    // after the ball
    {{1.5f, 1.5f, 1.0f}, {0.0f, 1.5f, -12.0f}, 0.0f},   // the back wall: tentacles
    {{-2.0f, 1.0f, -2.0f}, {1.0f, 1.5f, -12.0f}, 0.0f}, // close to them
    {{-8.0f, 2.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, 0.8f},   // round the side
    {{-5.0f, 3.0f, 6.0f}, {0.0f, 1.0f, 0.0f}, 1.0f},    // after the ball
    {{4.0f, 4.5f, 9.0f}, {0.0f, 0.5f, 0.0f}, 0.2f},     // up and back
};

std::vector<P3> keyPoints(P3 CameraKey::*field) {
    std::vector<P3> out;
    for (const CameraKey& k : kKeys) {
        out.push_back(k.*field);
    }
    return out;
}

// How much the target follows the ball at frame f: linear between the keys.
float followAt(float f) {
    const float b = f / static_cast<float>(ShowPaths::kSegmentFrames);
    const int i = std::min(static_cast<int>(b), ShowPaths::kSegmentCount - 1);
    const float u = b - static_cast<float>(i);
    return kKeys[i].followBall + (kKeys[i + 1].followBall - kKeys[i].followBall) * u;
}

} // namespace

namespace ShowPaths {

std::vector<P3> tubePath() {
    return evenlySpaced(tubeCurve, kTubePoints);
}

std::vector<P3> ballPath() {
    return evenlySpaced(ballCurve, kBallPoints);
}

std::vector<P3> tentaclePath(int k) {
    const WallSpot spot = HallModel::tentacleSpots()[static_cast<size_t>(k)];
    // Bottom-row tentacles rise with a twist to alternate sides; top-row ones swing a little
    // towards the middle and droop, so that no two cross.
    const float sign = k % 2 == 0 ? 1.0f : -1.0f;
    const float inwards = k % 4 < 2 ? 1.0f : -1.0f;
    const P3 axis = k < 4 ? P3{-1.0f, 0.4f * sign, 0.0f} : P3{0.3f, inwards, 0.0f};
    const float bend = k < 4 ? 0.5f : 0.3f;
    std::vector<P3> out{spot.point - spot.inward * (kTentacleStep * 0.5f),
                        spot.point + spot.inward * (kTentacleStep * 0.5f)};
    for (int i = 2; i < kTentaclePoints; ++i) {
        const float t = static_cast<float>(i - 1) / static_cast<float>(kTentaclePoints - 2);
        const P3 heading = rotate(spot.inward, normalized(axis), bend * kPi * t * t);
        out.push_back(out.back() + heading * kTentacleStep);
    }
    return out;
}

bool tentacleStoredReversed(int k) {
    return kReversed[k];
}

std::vector<CameraSegment> cameraSegments() {
    const std::vector<P3> cameraKeys = keyPoints(&CameraKey::camera);
    const std::vector<P3> targetKeys = keyPoints(&CameraKey::target);
    const std::vector<P3> ball = ballPath();
    std::vector<CameraSegment> out;
    for (int s = 0; s < kSegmentCount; ++s) {
        CameraSegment segment{s * kSegmentFrames, (s + 1) * kSegmentFrames, {}, {}};
        for (int i = 0; i < kCurvePoints; ++i) {
            const float f = static_cast<float>(segment.startFrame) +
                            static_cast<float>(kSegmentFrames * i) / (kCurvePoints - 1);
            const float t = f / static_cast<float>(kLastFrame);
            segment.camera.push_back(catmullRom(cameraKeys, t));
            segment.target.push_back(
                lerp(catmullRom(targetKeys, t), catmullRom(ball, t), followAt(f)));
        }
        out.push_back(std::move(segment));
    }
    return out;
}

} // namespace ShowPaths
