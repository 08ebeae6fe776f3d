/*
 * Renders the generated models into small labelled pictures with a software rasteriser. For each
 * picture, modelViews sets up a fresh canvas and a camera, then hands both to the draw helpers.
 * Solid geometry goes triangle by triangle through culling, shading and near-plane clipping in
 * drawTriangle, then through projection and a depth test in the canvas. Lines skip the depth test
 * and leave the depth buffer alone, so they have to be drawn after the solids they should show
 * over. Models are drawn in their builders' own coordinates, which is why the up vector differs
 * between pictures.
 */
#include "tools/assetgen/models/ModelViews.h"

#include "tools/assetgen/models/HallModel.h"
#include "tools/assetgen/models/MachineRoom.h"
#include "tools/assetgen/models/ShowPaths.h"
#include "tools/assetgen/models/SolidModels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Also keeps the divisions by z in project and fill away from zero.
constexpr float kNear = 0.05f;

// The three directions are unit length and perpendicular, so dot products with them give view
// coordinates directly.
struct View {
    P3 eye;
    P3 side;
    P3 up;
    P3 forward;
    float focal; // pixels per unit at distance 1
};

// The angle is the vertical field of view: 90 degrees gives a focal length of 120 pixels, half the
// image height. The line of sight must not be parallel to worldUp, or the cross product is zero
// and side and up vanish with it. The up vector needs no normalising, being the cross product of
// two perpendicular unit vectors.
View lookAt(P3 eye, P3 target, P3 worldUp, float fovDegrees) {
    View v;
    v.eye = eye;
    v.forward = normalized(target - eye);
    v.side = normalized(cross(v.forward, worldUp));
    v.up = cross(v.side, v.forward);
    v.focal = 0.5f * kHeight / std::tan(0.5f * fovDegrees * 3.14159265f / 180.0f);
    return v;
}

// The result is x to the right, y up and z as distance along the line of sight, not straight-line
// distance from the eye.
P3 toView(const View& v, P3 p) {
    const P3 d = p - v.eye;
    return {dot(d, v.side), dot(d, v.up), dot(d, v.forward)};
}

class Canvas {
public:
    // The depth 1e30 stands for an empty pixel, so the first surface drawn there wins.
    Canvas() : image_(kWidth, kHeight, grey(0.08f)), depth_(kWidth * kHeight, 1e30f) {}

    const Image& image() const { return image_; }

    // A triangle in view space (z forward), already in front of the near plane.
    void fill(P3 a, P3 b, P3 c, Rgb colour, const View& v) {
        const P3 s[3] = {project(a, v), project(b, v), project(c, v)};
        // The bounding box is clamped to the image; for a triangle wholly off screen the range
        // comes out empty and the loops don't run.
        const int x0 =
            std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
        const int x1 =
            std::min(kWidth - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
        const int y1 =
            std::min(kHeight - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
        const float area = edge(s[0], s[1], s[2]);
        // A triangle seen edge-on has no area to divide by and covers no pixels.
        if (std::fabs(area) < 1e-9f) {
            return;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const P3 p{x + 0.5f, y + 0.5f, 0.0f};
                // Each weight belongs to the corner opposite its edge. Dividing by the signed area
                // makes the weights positive inside for either winding, so facing is left to
                // drawTriangle.
                const float w0 = edge(s[1], s[2], p) / area;
                const float w1 = edge(s[2], s[0], p) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                    continue;
                }
                // Depth interpolated as 1/z, which is linear on the screen.
                const float inv = w0 / a.z + w1 / b.z + w2 / c.z;
                // Halfway between depths 2 and 6, inv is 1/4 + 1/12 = 1/3, so z is 3 rather than
                // the plain average of 4.
                const float z = 1.0f / inv;
                float& d = depth_[static_cast<size_t>(y) * kWidth + x];
                if (z < d) {
                    d = z;
                    image_.at(x, y) = colour;
                }
            }
        }
    }

    // A world-space polyline drawn over everything.
    void line(const View& v, P3 a, P3 b, Rgb colour) {
        const P3 va = toView(v, a);
        const P3 vb = toView(v, b);
        // A segment with either end nearer than the near plane is dropped whole, not clipped.
        if (va.z < kNear || vb.z < kNear) {
            return;
        }
        const P3 sa = project(va, v);
        const P3 sb = project(vb, v);
        // One step per pixel along the longer axis leaves no gaps, and the added 1 keeps the
        // division below valid when both ends fall on the same spot.
        const int steps =
            static_cast<int>(std::max(std::fabs(sb.x - sa.x), std::fabs(sb.y - sa.y))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const P3 p = lerp(sa, sb, static_cast<float>(i) / steps);
            const int x = static_cast<int>(p.x);
            const int y = static_cast<int>(p.y);
            if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
                image_.at(x, y) = colour;
            }
        }
    }

    void polyline(const View& v, const std::vector<P3>& points, Rgb colour) {
        for (size_t i = 1; i < points.size(); ++i) {
            line(v, points[i - 1], points[i], colour);
        }
    }

private:
    // Twice the signed area of triangle a, b, p; its sign tells on which side of the line a to b
    // the point lies.
    static float edge(P3 a, P3 b, P3 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    // Needs z above zero. The y term is subtracted because image rows count downwards; a point
    // straight ahead lands at (160, 120).
    static P3 project(P3 p, const View& v) {
        return {0.5f * kWidth + v.focal * p.x / p.z, 0.5f * kHeight - v.focal * p.y / p.z, p.z};
    }

    Image image_;
    std::vector<float> depth_;
};

// Draws a world triangle when its reader normal faces the eye (so a room seen from outside
// shows its inside, cut open), clipped at the near plane and lit from the eye's side.
void drawTriangle(Canvas& canvas, const View& v, P3 a, P3 b, P3 c, Rgb base, bool cull) {
    const P3 n = normalized(readerNormal(a, b, c));
    // A degenerate triangle has a zero normal, so it is dropped here too when culling is on.
    if (cull && dot(n, v.eye - a) <= 0.0f) {
        return;
    }
    const P3 light = normalized(P3{0.3f, 0.8f, 0.5f});
    // The absolute value lights both sides alike, and shade stays between 0.35 and 1.
    const float shade = 0.35f + 0.65f * std::fabs(dot(n, light));
    const Rgb colour = base * shade;
    std::vector<P3> poly{toView(v, a), toView(v, b), toView(v, c)};
    std::vector<P3> clipped;
    // Walks the edges, keeping corners beyond the near plane and adding a point where an edge
    // crosses it. From z 1.05 to -0.95 the factor is -1 / -2 = 0.5, the midpoint. The divisor
    // can't be zero, as the two ends lie on different sides.
    for (size_t i = 0; i < poly.size(); ++i) {
        const P3 p = poly[i];
        const P3 q = poly[(i + 1) % poly.size()];
        if (p.z >= kNear) {
            clipped.push_back(p);
        }
        if ((p.z >= kNear) != (q.z >= kNear)) {
            clipped.push_back(lerp(p, q, (kNear - p.z) / (q.z - p.z)));
        }
    }
    // Clipping leaves nothing, a triangle or a convex quad; the fan splits a quad into two
    // triangles.
    for (size_t i = 2; i < clipped.size(); ++i) {
        canvas.fill(clipped[0], clipped[i - 1], clipped[i], colour, v);
    }
}

void drawHall(Canvas& canvas, const View& v) {
    const HallModel hall;
    const auto& p = hall.points();
    const auto& uv = hall.uv();
    for (const Triangle& t : hall.triangles()) {
        // A checker of wall panels shows the UV layout.
        const float su = (uv[t.a].first + uv[t.b].first + uv[t.c].first) / 3.0f;
        const float sv = (uv[t.a].second + uv[t.b].second + uv[t.c].second) / 3.0f;
        // Uses the triangle's mean UV, so each triangle has one colour. A mean of (0.30, 0.20)
        // gives 2 + 1 = 3, which is odd and picks the lighter grey.
        const int checker =
            (static_cast<int>(std::floor(su * 8.0f)) + static_cast<int>(std::floor(sv * 8.0f))) & 1;
        drawTriangle(canvas, v, p[t.a], p[t.b], p[t.c], checker ? grey(0.75f) : grey(0.6f), true);
    }
}

void drawPaths(Canvas& canvas, const View& v) {
    canvas.polyline(v, ShowPaths::tubePath(), {0.2f, 0.9f, 1.0f});
    canvas.polyline(v, ShowPaths::ballPath(), {1.0f, 0.9f, 0.2f});
    for (int k = 0; k < 8; ++k) {
        canvas.polyline(v, ShowPaths::tentaclePath(k), {1.0f, 0.3f, 0.2f});
    }
}

void drawSolid(Canvas& canvas, const View& v, const SolidMesh& mesh, Rgb colour) {
    for (const Triangle& t : mesh.triangles) {
        drawTriangle(canvas, v, mesh.points[t.a], mesh.points[t.b], mesh.points[t.c], colour, true);
    }
}

// With cutAway the ceiling is left out and back faces are culled, to look in from above; without
// it both sides of every drawn face show.
void drawRoom(Canvas& canvas, const View& v, bool cutAway) {
    const StudioScene scene = MachineRoom::scene();
    for (const StudioObject& o : scene.objects) {
        // Glass is drawn additively by the show; here it is left out so that what lies
        // behind it shows.
        if ((cutAway && o.name == "m05_ceiling") || o.material == "szyba") {
            continue;
        }
        // Stays grey if no material has the object's name for it.
        Rgb colour = grey(0.5f);
        for (const StudioMaterial& m : scene.materials) {
            if (m.name == o.material) {
                colour = {m.diffuse[0] / 255.0f, m.diffuse[1] / 255.0f, m.diffuse[2] / 255.0f};
            }
        }
        // Swapping the last two corners makes readerNormal yield (v1 - v0) x (v2 - v0), the
        // outward normal for this winding.
        for (const auto& f : o.faces) {
            // 3D Studio faces run counter-clockwise seen from outside.
            drawTriangle(canvas, v, o.vertices[f[0]], o.vertices[f[2]], o.vertices[f[1]], colour,
                         cutAway);
        }
    }
}

} // namespace

std::vector<LabelledPicture> modelViews() {
    std::vector<LabelledPicture> out;
    const P3 yUp{0.0f, 1.0f, 0.0f};
    {
        Canvas c;
        const View v = lookAt({0.0f, 55.0f, 30.0f}, {0.0f, 0.0f, 0.0f}, yUp, 50.0f);
        drawHall(c, v);
        drawPaths(c, v);
        out.push_back({"data2 2 hall from above, paths", c.image()});
    }
    {
        Canvas c;
        const View v = lookAt({1.5f, 1.5f, 1.0f}, {0.0f, 1.5f, -12.0f}, yUp, 90.0f);
        drawHall(c, v);
        drawPaths(c, v);
        out.push_back({"data2 2 hall inside, back wall", c.image()});
    }
    {
        Canvas c;
        // The 0.1 in z keeps the view from being exactly parallel to yUp, which would leave lookAt
        // without a side vector. It also puts negative z at the top of the picture.
        const View v = lookAt({0.0f, 45.0f, 0.1f}, {0.0f, 0.0f, 0.0f}, yUp, 60.0f);
        drawHall(c, v);
        for (const CameraSegment& s : ShowPaths::cameraSegments()) {
            c.polyline(v, s.camera, {0.2f, 1.0f, 0.3f});
            c.polyline(v, s.target, {1.0f, 0.3f, 1.0f});
        }
        c.polyline(v, ShowPaths::ballPath(), {1.0f, 0.9f, 0.2f});
        out.push_back({"data2 3 camera, target, ball", c.image()});
    }
    const P3 zUp{0.0f, 0.0f, 1.0f};
    const SolidMesh body = SolidModels::creatureBody();
    for (const auto& [eye, caption] :
         {std::pair<P3, const char*>{{0.0f, -9.0f, 4.5f}, "data2 5 creature, side"},
          {{2.0f, -3.0f, -10.0f}, "data2 5 creature, below"}}) {
        Canvas c;
        const View v = lookAt(eye, {0.0f, 0.0f, 0.3f}, zUp, 48.0f);
        drawSolid(c, v, body, {0.6f, 0.7f, 0.9f});
        for (int k = 0; k < 8; ++k) {
            // Eight horizontal lines, 45 degrees apart and starting at 22.5, each run outwards
            // from radius 2.7375 to 5.1375.
            const float a = (22.5f + 45.0f * k) * 3.14159265f / 180.0f;
            const P3 d{std::cos(a), std::sin(a), 0.0f};
            c.line(v, d * 2.7375f, d * 5.1375f, {1.0f, 0.3f, 0.2f});
        }
        out.push_back({caption, c.image()});
    }
    {
        Canvas c;
        const View v = lookAt({3.0f, 7.0f, 11.0f}, {0.0f, 0.0f, 0.0f}, yUp, 60.0f);
        drawSolid(c, v, SolidModels::knot(), {0.9f, 0.75f, 0.5f});
        out.push_back({"data2 6 scene 9 model", c.image()});
    }
    const StudioScene room = MachineRoom::scene();
    {
        Canvas c;
        const View v = lookAt({0.0f, -330.0f, 420.0f}, {0.0f, 0.0f, 0.0f}, zUp, 50.0f);
        drawRoom(c, v, true);
        std::vector<P3> path;
        // Joins the key positions with straight lines, so this shows the keys and not an
        // interpolated camera path.
        for (const StudioVectorKey& k : room.cameraKeys) {
            path.push_back(k.value);
        }
        c.polyline(v, path, {0.2f, 1.0f, 0.3f});
        out.push_back({"data 32 machine room, camera keys", c.image()});
    }
    // Camera and target keys are paired by index, so both lists need at least four entries.
    for (size_t key : {static_cast<size_t>(0), static_cast<size_t>(3)}) {
        Canvas c;
        const View v = lookAt(room.cameraKeys[key].value, room.targetKeys[key].value, zUp, 60.0f);
        drawRoom(c, v, false);
        out.push_back({"data 32 camera key " + std::to_string(key), c.image()});
    }
    return out;
}
