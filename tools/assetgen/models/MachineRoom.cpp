/*
 * Builds an animated room as a StudioScene from boxes, cylinders and spheres, with Z up and the
 * floor at 0. Geometry is collected in a Part, which still turns into an object with a pivot and
 * single keys; rotorPart and ball start from that object and replace its pivot and the tracks that
 * move. scene adds the materials, then the objects in the order of their numbered names, checks
 * their count and finally lays out the camera and target keys.
 */
#include "tools/assetgen/models/MachineRoom.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr float kPi = 3.14159265358979f;
// Box sides and cylinder lengths are divided by this, so the 320 unit wide floor repeats its
// picture 3.2 times.
constexpr float kTile = 100.0f; // file units covered by one texture picture
constexpr float kBeltTop = 36.0f;
constexpr float kBeltY = -55.0f;
// A ball's centre lies this far above kBeltTop, so the ball touches the belt.
constexpr float kBallRadius = 8.0f;
constexpr float kBeltStart = -135.0f;
constexpr float kBeltLength = 270.0f;
// A full run over the belt takes 270 / 0.5 = 540 frames.
constexpr float kBallSpeed = 0.5f; // file units per frame

// Mesh under construction: v and uv run in parallel, one pair per vertex, and f indexes both.
// Shapes append to what is already there, so several can share a Part, up to the 65536 vertices a
// 16-bit index can reach.
struct Part {
    std::vector<P3> v;
    std::vector<std::pair<float, float>> uv;
    std::vector<std::array<uint16_t, 3>> f;

    // Corners go counter-clockwise as seen from the front. The picture spans w from a to b and h
    // from d to a, with v = 0 on the edge from d to c.
    void quad(P3 a, P3 b, P3 c, P3 d, float w, float h) {
        // Taken before the insert, so that it is the index of corner a.
        const uint16_t n = static_cast<uint16_t>(v.size());
        v.insert(v.end(), {a, b, c, d});
        uv.insert(uv.end(), {{0.0f, h}, {w, h}, {w, 0.0f}, {0.0f, 0.0f}});
        f.push_back({n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2)});
        f.push_back({n, static_cast<uint16_t>(n + 2), static_cast<uint16_t>(n + 3)});
    }

    // An axis-aligned box, faces counter-clockwise seen from outside.
    void box(P3 lo, P3 hi) {
        // quad wants the extent from a to b first and from a to d second, so the order of these
        // sizes differs between the sides below. lo must be below hi on each axis, or the faces
        // turn inside out.
        const float sx = (hi.x - lo.x) / kTile;
        const float sy = (hi.y - lo.y) / kTile;
        const float sz = (hi.z - lo.z) / kTile;
        quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, sy,
             sx); // bottom
        quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, sx,
             sy); // top
        quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, sx,
             sz); // front (-y)
        quad({hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, sx,
             sz); // back (+y)
        quad({lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, sy,
             sz); // left (-x)
        quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, sy,
             sz); // right (+x)
    }

    // A closed cylinder from a to b.
    void cylinder(P3 a, P3 b, float radius, int sides) {
        const P3 axis = normalized(b - a);
        // The cross product with a helper parallel to the axis would be zero, so an axis close to
        // Z takes X instead.
        const P3 helper = std::fabs(axis.z) < 0.9f ? P3{0.0f, 0.0f, 1.0f} : P3{1.0f, 0.0f, 0.0f};
        const P3 s = normalized(cross(axis, helper));
        // s, t and axis form a right-handed frame: seen from the b end, growing angles run
        // counter-clockwise, and the face windings below rely on that.
        const P3 t = cross(axis, s);
        const float along = length(b - a) / kTile;
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2.0f * kPi * static_cast<float>(i) / sides;
            const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / sides;
            const P3 r0 = (s * std::cos(a0) + t * std::sin(a0)) * radius;
            const P3 r1 = (s * std::cos(a1) + t * std::sin(a1)) * radius;
            const float u0 = static_cast<float>(i) / sides;
            const uint16_t n = static_cast<uint16_t>(v.size());
            // Each side has six vertices of its own: 0 and 1 on the rim at a, 2 and 3 on the rim
            // at b, 4 and 5 the two centres. A cylinder of 20 sides therefore has 120.
            v.insert(v.end(), {a + r0, a + r1, b + r1, b + r0, a, b});
            uv.insert(uv.end(), {{u0, along},
                                 {u0 + 1.0f / sides, along},
                                 {u0 + 1.0f / sides, 0.0f},
                                 {u0, 0.0f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f}});
            auto at = [n](int k) { return static_cast<uint16_t>(n + k); };
            f.push_back({at(0), at(1), at(2)});
            f.push_back({at(0), at(2), at(3)});
            // The caps wind in opposite directions, so that each faces away from the body.
            f.push_back({at(4), at(1), at(0)});
            f.push_back({at(5), at(3), at(2)});
        }
    }

    // A grid of rings + 1 rows from the +Z pole down to the -Z pole, with sides + 1 points in
    // each. For 10 rings and 16 sides that is 11 * 17 = 187 vertices and 320 triangles.
    void sphere(P3 c, float radius, int rings, int sides) {
        const uint16_t n = static_cast<uint16_t>(v.size());
        for (int i = 0; i <= rings; ++i) {
            const float polar = kPi * static_cast<float>(i) / rings;
            // The last column repeats the position of the first but has u = 1; sharing the
            // vertices would squeeze the whole picture backwards into the last strip.
            for (int j = 0; j <= sides; ++j) {
                const float a = 2.0f * kPi * static_cast<float>(j) / sides;
                v.push_back(c + P3{std::sin(polar) * std::cos(a), std::sin(polar) * std::sin(a),
                                   std::cos(polar)} *
                                    radius);
                uv.push_back({static_cast<float>(j) / sides, static_cast<float>(i) / rings});
            }
        }
        const int row = sides + 1;
        for (int i = 0; i < rings; ++i) {
            for (int j = 0; j < sides; ++j) {
                const uint16_t a = static_cast<uint16_t>(n + i * row + j);
                const uint16_t b = static_cast<uint16_t>(a + row);
                // b lies one row below a, which makes both triangles face outwards. In the rows at
                // the poles one triangle of each pair collapses, because a whole row of vertices
                // sits at one point.
                f.push_back({a, b, static_cast<uint16_t>(b + 1)});
                f.push_back({a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1)});
            }
        }
    }
};

// The middle of the bounding box, not the mean of the vertices, so densely divided areas do not
// pull it. The part needs at least one vertex.
P3 centreOf(const Part& p) {
    P3 lo = p.v[0];
    P3 hi = p.v[0];
    for (const P3& q : p.v) {
        lo = {std::fmin(lo.x, q.x), std::fmin(lo.y, q.y), std::fmin(lo.z, q.z)};
        hi = {std::fmax(hi.x, q.x), std::fmax(hi.y, q.y), std::fmax(hi.z, q.z)};
    }
    return (lo + hi) * 0.5f;
}

// A still object: its pivot at its centre, one key per track.
StudioObject still(const char* name, const char* material, Part part) {
    StudioObject o;
    o.name = name;
    o.material = material;
    // Must come before part.v is moved away. The vertices keep their room coordinates, and the
    // first position key repeats the pivot.
    o.origin = centreOf(part);
    o.vertices = std::move(part.v);
    o.uv = std::move(part.uv);
    o.faces = std::move(part.f);
    o.position = {{0, o.origin}};
    o.rotation = {{0, 0.0f, {0.0f, 0.0f, 1.0f}}};
    o.scale = {{0, {1.0f, 1.0f, 1.0f}}};
    return o;
}

// A part of the rotor: pivot at the world origin, three turns about Z over the whole scene.
StudioObject rotorPart(const char* name, const char* material, Part part) {
    StudioObject o = still(name, material, std::move(part));
    // Replaces the pivot that still put at the part's own centre, so the rotor parts turn about
    // one shared point.
    o.origin = {};
    o.position = {{0, {}}};
    // 6 pi is three full turns, so the last frame shows the same pose as the first.
    o.rotation = {{0, 0.0f, {0.0f, 0.0f, 1.0f}},
                  {MachineRoom::kEndFrame, 6.0f * kPi, {0.0f, 0.0f, 1.0f}}};
    return o;
}

// A ball riding the belt towards +x; at the far end it starts again at the near end.
StudioObject ball(const char* name, float startX) {
    const P3 centre{startX, kBeltY, kBeltTop + kBallRadius};
    Part p;
    p.sphere(centre, kBallRadius, 10, 16);
    StudioObject o = still(name, "kulka", std::move(p));
    // The exact centre replaces the one computed from rounded vertices, so the pivot equals the
    // first key.
    o.origin = centre;
    o.position = {{0, centre}};
    float x = startX;
    uint32_t frame = 0;
    const float beltEnd = kBeltStart + kBeltLength;
    while (frame < MachineRoom::kEndFrame) {
        // Whole frames until the belt's end. A ball starting at x = 100 has (135 - 100) / 0.5 =
        // 70; a distance that is no multiple of the speed is cut down, so the ball stops just
        // short of the end.
        const uint32_t toEnd = static_cast<uint32_t>((beltEnd - x) / kBallSpeed);
        // When the scene ends during this run, or exactly with it, the last key goes on the end
        // frame at the point reached by then.
        if (frame + toEnd >= MachineRoom::kEndFrame) {
            const float left = static_cast<float>(MachineRoom::kEndFrame - frame);
            o.position.push_back(
                {MachineRoom::kEndFrame, {x + left * kBallSpeed, centre.y, centre.z}});
            break;
        }
        frame += toEnd;
        x += static_cast<float>(toEnd) * kBallSpeed;
        o.position.push_back({frame, {x, centre.y, centre.z}});
        // The jump back gets a frame of its own: the ball from x = 100 has a key at 135 in frame
        // 70 and one at -135 in frame 71, so the return is not stretched over a longer time. This
        // step also makes the loop advance when toEnd is 0.
        frame += 1;
        x = kBeltStart;
        o.position.push_back({frame, {x, centre.y, centre.z}});
    }
    return o;
}

Part boxPart(P3 lo, P3 hi) {
    Part p;
    p.box(lo, hi);
    return p;
}

Part cylinderPart(P3 a, P3 b, float r, int sides = 16) {
    Part p;
    p.cylinder(a, b, r, sides);
    return p;
}

// The rotor's arms: a long flat bar turned to angle about Z, through the origin.
Part armPart(float angle, float z) {
    Part p;
    // d points along the bar and s across it, a quarter turn counter-clockwise from d. l and w are
    // half extents while h is the full height, so a bar is 52 by 6 by 4.
    const P3 d{std::cos(angle), std::sin(angle), 0.0f};
    const P3 s{-d.y, d.x, 0.0f};
    const P3 c{0.0f, 0.0f, z};
    const float l = 26.0f;
    const float w = 3.0f;
    const float h = 4.0f;
    const P3 lo0 = c - d * l - s * w;
    const P3 lo1 = c + d * l - s * w;
    const P3 lo2 = c + d * l + s * w;
    const P3 lo3 = c - d * l + s * w;
    const P3 up{0.0f, 0.0f, h};
    // lo0 to lo3 run counter-clockwise seen from above, so the underside takes them in reverse to
    // face down.
    p.quad(lo3, lo2, lo1, lo0, 0.5f, 0.1f);
    p.quad(lo0 + up, lo1 + up, lo2 + up, lo3 + up, 0.5f, 0.1f);
    p.quad(lo0, lo1, lo1 + up, lo0 + up, 0.5f, 0.1f);
    p.quad(lo2, lo3, lo3 + up, lo2 + up, 0.5f, 0.1f);
    p.quad(lo3, lo0, lo0 + up, lo3 + up, 0.1f, 0.1f);
    p.quad(lo1, lo2, lo2 + up, lo1 + up, 0.1f, 0.1f);
    return p;
}

Part legsPart() {
    Part p;
    // Five pairs, at -120, -60, 0, 60 and 120; these steps are exact in float, so the last pair is
    // not lost. The legs end at 30, the underside of the belt.
    for (float x = -120.0f; x <= 120.0f; x += 60.0f) {
        p.box({x - 3.0f, kBeltY - 14.0f, 0.0f}, {x + 3.0f, kBeltY - 10.0f, 30.0f});
        p.box({x - 3.0f, kBeltY + 10.0f, 0.0f}, {x + 3.0f, kBeltY + 14.0f, 30.0f});
    }
    return p;
}

// x and y are the centre, w and d half extents, h the full height.
Part cabinetPart(float x, float y, float w, float d, float h) {
    Part p;
    p.box({x - w, y - d, 0.0f}, {x + w, y + d, h});
    // A panel standing one unit out of the -y side, the one facing the room. For w = 18 and h = 90
    // it reaches 14.4 to both sides and from 49.5 up to 81.
    p.box({x - w * 0.8f, y - d - 1.0f, h * 0.55f}, {x + w * 0.8f, y - d, h * 0.9f});
    return p;
}

} // namespace

namespace MachineRoom {

StudioScene scene() {
    StudioScene s;
    const char* maps[11] = {"metal", "podloga", "paski", "zpk",  "sciana", "tasma",
                            "szyba", "szafka",  "zpk2",  "rury", "kulka"};
    // Row i belongs to maps[i], so the two tables must keep the same order and length. Objects
    // refer to a material by its name, which has to match the spelling in maps.
    const uint8_t tints[11][3] = {{180, 185, 190}, {120, 110, 100}, {220, 190, 40},
                                  {200, 200, 210}, {140, 140, 130}, {60, 60, 60},
                                  {150, 200, 220}, {90, 110, 130},  {200, 200, 210},
                                  {170, 120, 80},  {230, 230, 230}};
    for (int i = 0; i < 11; ++i) {
        s.materials.push_back(
            {maps[i], std::string(maps[i]) + ".jpg", {tints[i][0], tints[i][1], tints[i][2]}});
    }
    auto& o = s.objects;
    // The inner surfaces lie at -150 and 150 in x and y and at 0 and 160 in z. Signs, pipes and
    // cabinets are placed by these numbers, so moving a wall means moving what stands or hangs on
    // it.
    o.push_back(still("m00_floor", "podloga", boxPart({-160, -160, -4}, {160, 160, 0})));
    o.push_back(still("m01_wall_n", "sciana", boxPart({-160, 150, 0}, {160, 156, 160})));
    o.push_back(still("m02_wall_s", "sciana", boxPart({-160, -156, 0}, {160, -150, 160})));
    o.push_back(still("m03_wall_e", "sciana", boxPart({150, -150, 0}, {156, 150, 160})));
    o.push_back(still("m04_wall_w", "sciana", boxPart({-156, -150, 0}, {-150, 150, 160})));
    o.push_back(still("m05_ceiling", "sciana", boxPart({-160, -160, 160}, {160, 160, 164})));
    // The belt extends 5 units past both ends of the balls' path, so a ball's centre still has
    // belt below it where it turns back.
    o.push_back(still("m06_belt", "tasma",
                      boxPart({kBeltStart - 5, kBeltY - 15, 30},
                              {kBeltStart + kBeltLength + 5, kBeltY + 15, kBeltTop})));
    o.push_back(still("m07_rail_a", "paski",
                      boxPart({kBeltStart - 5, kBeltY - 19, 28}, {140, kBeltY - 15, 42})));
    o.push_back(still("m08_rail_b", "paski",
                      boxPart({kBeltStart - 5, kBeltY + 15, 28}, {140, kBeltY + 19, 42})));
    o.push_back(still("m09_legs", "metal", legsPart()));
    o.push_back(still("m10_cabinet_a", "szafka", cabinetPart(-120, 125, 18, 12, 90)));
    o.push_back(still("m11_cabinet_b", "szafka", cabinetPart(-80, 125, 18, 12, 110)));
    o.push_back(still("m12_cabinet_c", "szafka", cabinetPart(-40, 125, 18, 12, 90)));
    o.push_back(still("m13_cabinet_d", "szafka", cabinetPart(40, 125, 18, 12, 110)));
    o.push_back(still("m14_cabinet_e", "szafka", cabinetPart(80, 125, 18, 12, 90)));
    o.push_back(still("m15_cabinet_f", "szafka", cabinetPart(120, 125, 18, 12, 110)));
    o.push_back(still("m16_pipe_a", "rury", cylinderPart({-150, 140, 130}, {150, 140, 130}, 5)));
    o.push_back(still("m17_pipe_b", "rury", cylinderPart({-150, 132, 142}, {150, 132, 142}, 4)));
    o.push_back(still("m18_pipe_c", "rury", cylinderPart({140, 140, 0}, {140, 140, 160}, 6)));
    // Glass screen in front of the cabinets.
    o.push_back(still("m19_glass_a", "szyba", boxPart({-100, 95, 0}, {100, 97, 100})));
    o.push_back(still("m20_sign_a", "zpk", boxPart({-40, 148, 100}, {40, 150, 140})));
    o.push_back(still("m21_sign_b", "zpk2", boxPart({148, -40, 70}, {150, 40, 110})));
    {
        Part hub;
        // The hub ends at 70, where the top disc added after the arms begins.
        hub.cylinder({0, 0, 0}, {0, 0, 70}, 10, 20);
        o.push_back(rotorPart("m22_rotor_hub", "metal", std::move(hub)));
    }
    // Each bar passes through the centre, so three of them 60 degrees apart give six evenly spaced
    // tips. Being 4 high and 12 apart in height, they do not cut into each other.
    o.push_back(rotorPart("m23_rotor_arm_a", "metal", armPart(0.0f, 30.0f)));
    o.push_back(rotorPart("m24_rotor_arm_b", "metal", armPart(kPi / 3.0f, 42.0f)));
    o.push_back(rotorPart("m25_rotor_arm_c", "metal", armPart(2.0f * kPi / 3.0f, 54.0f)));
    {
        Part ring;
        ring.cylinder({0, 0, 70}, {0, 0, 74}, 20, 24);
        o.push_back(rotorPart("m26_rotor_top", "paski", std::move(ring)));
    }
    const char* balls[6] = {"m27_ball_a", "m28_ball_b", "m29_ball_c",
                            "m30_ball_d", "m31_ball_e", "m32_ball_f"};
    for (int i = 0; i < 6; ++i) {
        // Starts at -125, -80 and so on up to 100. Six gaps of 45 make up the belt length of 270,
        // so the spacing also holds between the last ball and the first across the jump.
        o.push_back(ball(balls[i], kBeltStart + 10.0f + 45.0f * static_cast<float>(i)));
    }
    o.push_back(still("m33_pipe_d", "rury", cylinderPart({-140, -140, 0}, {-140, -140, 160}, 6)));
    o.push_back(still("m34_pipe_e", "rury", cylinderPart({-150, -120, 20}, {150, -120, 20}, 5)));
    o.push_back(still("m35_beam_a", "metal", boxPart({-150, -90, 140}, {150, -82, 148})));
    o.push_back(still("m36_beam_b", "metal", boxPart({-150, 82, 140}, {150, 90, 148})));
    // Half a unit thick, which keeps the upper face clear of the floor's surface at 0.
    o.push_back(still("m37_stripe_a", "paski", boxPart({-60, -20, 0}, {60, -14, 0.5f})));
    o.push_back(still("m38_stripe_b", "paski", boxPart({-60, 60, 0}, {60, 66, 0.5f})));
    o.push_back(still("m39_console", "szafka", boxPart({90, -20, 0}, {110, 20, 40})));
    o.push_back(still("m40_sign_c", "zpk", boxPart({-150, -30, 60}, {-148, 30, 100})));
    {
        Part drum;
        // This cylinder stands still around the rotor: its radius of 32 clears the arm tips, which
        // reach about 26.2 from the axis.
        drum.cylinder({0, 0, 0}, {0, 0, 80}, 32, 24);
        o.push_back(still("m41_glass_b", "szyba", std::move(drum)));
    }
    o.push_back(still("m42_lamp_a", "metal", boxPart({-60, -86, 120}, {-40, -70, 140})));
    o.push_back(still("m43_lamp_b", "metal", boxPart({40, 70, 120}, {60, 86, 140})));
    o.push_back(still("m44_panel", "zpk2", boxPart({-150, 60, 40}, {-148, 120, 80})));
    // An object left out or added without adapting kObjectCount stops here instead of giving a
    // scene with shifted numbers.
    if (o.size() != static_cast<size_t>(kObjectCount)) {
        throw std::runtime_error("machine room: wrong object count");
    }

    s.cameraName = "camera01";
    s.endFrame = kEndFrame;
    const uint32_t frames[6] = {0, 160, 320, 480, 640, kEndFrame};
    for (int i = 0; i < 6; ++i) {
        // Swings from -90 to 9 degrees in five steps of 19.8, so the first key is at about (0,
        // -85, 62) and the last at about (79, 12.5, 70).
        const float a = -0.5f * kPi + 0.55f * kPi * static_cast<float>(i) / 5.0f;
        // The distance alternates between 85 and 80 while the height cycles through 62, 66 and 70,
        // so the path is not a plain arc.
        const float r = 85.0f - 5.0f * static_cast<float>(i % 2);
        s.cameraKeys.push_back(
            {frames[i],
             {r * std::cos(a), r * std::sin(a), 62.0f + 4.0f * static_cast<float>(i % 3)}});
        // The target shares the camera's frames and drifts in x from -8 to about 7.6, close to the
        // rotor.
        s.targetKeys.push_back({frames[i], {8.0f * std::cos(a * 2.0f), 10.0f, 48.0f}});
    }
    return s;
}

} // namespace MachineRoom
