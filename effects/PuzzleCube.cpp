/*
 * Keeps two records of the cube that have to agree: cellOccupants_ is permuted at once when
 * turnLayer or swapLayers accepts a move, while positions_ and vertices_ catch up a little in each
 * update. active_ joins the two by giving a moving cubelet the number of the LayerMotion that
 * drives it. axisLocks_ and animating_ decide which moves are accepted, and turnCubelet also reads
 * the locks to learn the axis of the running turn. Drawing works from positions_ and vertices_, so
 * it shows a half-finished move as it stands.
 */
#include "effects/PuzzleCube.h"

#include "toolkit/StateSnapshot.h"

#include "toolkit/GraphicsSetup.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr double kPi = 3.14159265358979323846;
// How far a swapped layer lifts out beyond the cube's size.
constexpr float kLiftMargin = 0.15f;

// The corners of the six faces of the unit cube, four per face, in drawing order.
constexpr float kCorners[PuzzleCube::kFaces][4][3] = {
    {{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}},
    {{-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}},
    {{-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}},
    {{0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}},
    {{-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}},
    {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}},
};

// Opposite sides stand next to each other here and in kCorners (0 and 1, 2 and 3, 4 and 5);
// turnCubelet relies on that pairing.
constexpr float kNormals[PuzzleCube::kFaces][3] = {
    {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0},
};

// The texture coordinates of face k of cubelet (x, y, z), in cells of 1 / N: each face shows
// its cell of the side's picture.
void faceCells(int face, float n, float x, float y, float z, float cellsOut[4][2]) {
    // Each row follows the corner order of kCorners, so the two tables have to change together.
    // The back runs against X because it is seen from behind: with n = 3, cubelet x = 0 has its
    // outer corners at u cell 3 and its inner ones at 2.
    const float byFace[PuzzleCube::kFaces][4][2] = {
        {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}},
        {{n - x, y}, {n - 1 - x, y}, {n - 1 - x, y + 1}, {n - x, y + 1}},
        {{n - 1 - z, y}, {n - z, y}, {n - z, y + 1}, {n - 1 - z, y + 1}},
        {{z + 1, y}, {z, y}, {z, y + 1}, {z + 1, y + 1}},
        {{x, n - 1 - z}, {x + 1, n - 1 - z}, {x + 1, n - z}, {x, n - z}},
        {{x, z + 1}, {x + 1, z + 1}, {x + 1, z}, {x, z}},
    };
    for (int corner = 0; corner < 4; ++corner) {
        cellsOut[corner][0] = byFace[face][corner][0];
        cellsOut[corner][1] = byFace[face][corner][1];
    }
}

// The two axes a turn about one axis locks, and the lift axis of each swap lift mode.
constexpr int kLiftAxis[3][2] = {{1, 2}, {0, 2}, {1, 0}};

Vec3 axisVector(int axis, float length) {
    Vec3 v(0.0f, 0.0f, 0.0f);
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = length;
    return v;
}

} // namespace

// vertices_, active_ and cellOccupants_ take their length from positions_, which therefore has to
// stay declared before them. With size 3.2, 3 cells and gap 0.1 the cubelet size is (3.2 - 0.2) /
// 3 = 1.
PuzzleCube::PuzzleCube(float size, unsigned cells, float gap)
    : size_(size), cells_(cells), gap_(gap),
      cubeletSize_((size - static_cast<float>(cells - 1) * gap) / static_cast<float>(cells)),
      positions_(static_cast<std::size_t>(cells) * cells * cells),
      vertices_(positions_.size() * kVerticesPerCubelet), active_(positions_.size(), -1),
      cellOccupants_(positions_.size()), motions_(cells) {
    for (unsigned z = 0; z < cells_; ++z) {
        for (unsigned y = 0; y < cells_; ++y) {
            for (unsigned x = 0; x < cells_; ++x) {
                buildCubelet(x, y, z);
            }
        }
    }
}

// The grid is centred on the origin, which lets turnCubelet rotate positions without an offset.
// For size 3.2, 3 cells and gap 0.1 the step is 1.1, so x = 0, 1, 2 give -1.1, 0 and 1.1, while y
// and z run from 1.1 down to -1.1.
Vec3 PuzzleCube::homePosition(unsigned x, unsigned y, unsigned z) const {
    const float half = size_ / 2.0f;
    const float c = cubeletSize_;
    const float step = c + gap_;
    return Vec3(-half + c / 2.0f + step * static_cast<float>(x),
                half - c / 2.0f - step * static_cast<float>(y),
                half - c / 2.0f - step * static_cast<float>(z));
}

void PuzzleCube::buildCubelet(unsigned x, unsigned y, unsigned z) {
    const std::size_t index = cellIndex(x, y, z);
    cellOccupants_[index] = static_cast<uint32_t>(index);
    positions_[index] = homePosition(x, y, z);
    const float n = static_cast<float>(cells_);
    const float f = 1.0f / n;
    MeshVertex* v = &vertices_[index * kVerticesPerCubelet];
    for (int face = 0; face < kFaces; ++face) {
        float cellsOut[4][2];
        faceCells(face, n, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                  cellsOut);
        for (int corner = 0; corner < 4; ++corner) {
            MeshVertex& vertex = v[face * 4 + corner];
            vertex.texCoord.set(cellsOut[corner][0] * f, cellsOut[corner][1] * f);
            vertex.normal.set(kNormals[face][0], kNormals[face][1], kNormals[face][2]);
            // Positions stay at unit-cube size; the drawing code applies cubeletSize_ and the
            // cubelet's place.
            vertex.position.set(kCorners[face][corner][0], kCorners[face][corner][1],
                                kCorners[face][corner][2]);
        }
    }
}

uint32_t PuzzleCube::occupant(unsigned a, unsigned b, unsigned d) const {
    return cellOccupants_[cellIndex(a, b, d)];
}

// Lets turnLayer and swapLayers use one set of row and column formulas for the three axes. With N
// = 3, row 0, column 0 of X layer 0 is cell (0, 0, 2), at the back, and Y layer 0 is the bottom, y
// = 2.
std::size_t PuzzleCube::viewCell(Axis axis, unsigned layer, unsigned row, unsigned column) const {
    const unsigned last = cells_ - 1;
    switch (axis) {
    case Axis::X:
        return cellIndex(layer, row, last - column);
    case Axis::Y:
        return cellIndex(column, last - layer, row);
    case Axis::Z:
        break;
    }
    return cellIndex(column, row, layer);
}

uint32_t PuzzleCube::layerEntry(Axis axis, unsigned layer, unsigned row, unsigned column) const {
    return cellOccupants_[viewCell(axis, layer, row, column)];
}

bool PuzzleCube::turnLayer(Axis axis, unsigned layer, float speed, int quarterTurns) {
    const int a = static_cast<int>(axis);
    // A turn raises the locks of the two other axes, so its own axis stays open to further layers;
    // a swap raises all three.
    if (layer >= cells_ || axisLocks_[a] != 0) {
        return false;
    }
    LayerMotion& m = motions_[layer];
    // Locks are counted per moving layer. A layer with progress left holds its locks already, so a
    // further turn only adds to progress.
    if (m.progress == 0.0f) {
        for (int other = 0; other < 3; ++other) {
            if (other != a) {
                ++axisLocks_[other];
            }
        }
    }
    animating_ = true;
    m.turnSpeed = speed;
    m.progress += static_cast<float>(quarterTurns);

    const unsigned n = cells_;
    // The old occupants are copied out first because the permutation below overwrites cells it
    // still has to read.
    std::vector<uint32_t> old(static_cast<std::size_t>(n) * n);
    for (unsigned r = 0; r < n; ++r) {
        for (unsigned c = 0; c < n; ++c) {
            old[r * n + c] = layerEntry(axis, layer, r, c);
            // Marked before the early return for whole turns: four quarter turns leave the cells
            // alone but still have to be animated.
            active_[old[r * n + c]] = static_cast<int>(layer);
        }
    }
    // A C++ remainder takes the sign of the dividend, so -1 stays -1 and is raised to 3, while 5
    // becomes 1. This reduced count serves the cells; progress keeps the full number.
    const int q = quarterTurns % 4 < 0 ? quarterTurns % 4 + 4 : quarterTurns % 4;
    if (q == 0) {
        return true;
    }
    // Three quarter turns one way end where one the other way does, so the sign of speed and q
    // together pick the permutation. Speed -0.1 with q = 1 and speed 0.1 with q = 3 both count as
    // against.
    const bool againstFirst = (speed < 0.0f && q == 1) || (speed >= 0.0f && q == 3);
    for (unsigned r = 0; r < n; ++r) {
        for (unsigned c = 0; c < n; ++c) {
            uint32_t from = 0;
            if (q == 2) {
                from = old[(n - 1 - r) * n + (n - 1 - c)];
            } else if (againstFirst) {
                // Counter-clockwise in the view: with n = 3, row 0, column 0 receives the cubelet
                // from row 0, column 2. The other branch is clockwise and takes it from row 2,
                // column 0.
                from = old[c * n + (n - 1 - r)];
            } else {
                from = old[(n - 1 - c) * n + r];
            }
            cellOccupants_[viewCell(axis, layer, r, c)] = from;
        }
    }
    return true;
}

bool PuzzleCube::turnLayerX(unsigned layer, float speed, int quarterTurns) {
    return turnLayer(Axis::X, layer, speed, quarterTurns);
}

bool PuzzleCube::turnLayerY(unsigned layer, float speed, int quarterTurns) {
    return turnLayer(Axis::Y, layer, speed, quarterTurns);
}

bool PuzzleCube::turnLayerZ(unsigned layer, float speed, int quarterTurns) {
    return turnLayer(Axis::Z, layer, speed, quarterTurns);
}

bool PuzzleCube::swapLayers(Axis axis, unsigned first, unsigned second, float speedFirst,
                            float speedSecond, int liftMode) {
    if (animating_ || first >= cells_ || second >= cells_) {
        return false;
    }
    axisLocks_ = {1, 1, 1};
    animating_ = true;
    LayerMotion& a = motions_[first];
    LayerMotion& b = motions_[second];
    a.progress += 1.0f;
    b.progress += 1.0f;
    a.moveSpeed = speedFirst;
    b.moveSpeed = speedSecond;
    // Has to be read before the cells are exchanged below, or the sign would be reversed. Both
    // entries share row and column, so the difference lies along the swap axis: with a cell step
    // of 1.1, X layers 0 and 2 give (2.2, 0, 0).
    a.across =
        positions_[layerEntry(axis, second, 0, 0)] - positions_[layerEntry(axis, first, 0, 0)];
    b.across = -a.across;
    if (liftMode == 0 || liftMode == 1) {
        const float distance = size_ + kLiftMargin;
        // The layers lift to opposite sides so that they do not pass through each other while
        // sliding; the sign of speedFirst chooses which one goes the positive way. With size 3.2
        // the distance is 3.35.
        const float sign = speedFirst > 0.0f ? 1.0f : -1.0f;
        const int liftAxis = kLiftAxis[static_cast<int>(axis)][liftMode];
        a.lift = axisVector(liftAxis, sign * distance);
        b.lift = axisVector(liftAxis, -sign * distance);
    }

    const unsigned n = cells_;
    for (unsigned r = 0; r < n; ++r) {
        for (unsigned c = 0; c < n; ++c) {
            const std::size_t cellA = viewCell(axis, first, r, c);
            const std::size_t cellB = viewCell(axis, second, r, c);
            // Marked before the exchange, so that each cubelet follows the motion of the layer it
            // is leaving.
            active_[cellOccupants_[cellA]] = static_cast<int>(first);
            active_[cellOccupants_[cellB]] = static_cast<int>(second);
        }
    }
    for (unsigned r = 0; r < n; ++r) {
        for (unsigned c = 0; c < n; ++c) {
            const std::size_t cellA = viewCell(axis, first, r, c);
            const std::size_t cellB = viewCell(axis, second, r, c);
            const uint32_t kept = cellOccupants_[cellA];
            cellOccupants_[cellA] = cellOccupants_[cellB];
            cellOccupants_[cellB] = kept;
        }
    }
    return true;
}

bool PuzzleCube::swapLayersX(unsigned first, unsigned second, float speedFirst, float speedSecond,
                             int liftMode) {
    return swapLayers(Axis::X, first, second, speedFirst, speedSecond, liftMode);
}

bool PuzzleCube::swapLayersY(unsigned first, unsigned second, float speedFirst, float speedSecond,
                             int liftMode) {
    return swapLayers(Axis::Y, first, second, speedFirst, speedSecond, liftMode);
}

bool PuzzleCube::swapLayersZ(unsigned first, unsigned second, float speedFirst, float speedSecond,
                             int liftMode) {
    return swapLayers(Axis::Z, first, second, speedFirst, speedSecond, liftMode);
}

// The motions advance first, and the cubelets then move by the values this leaves. A cubelet is
// released in the call that finds both speeds of its motion at 0.
void PuzzleCube::update() {
    for (LayerMotion& m : motions_) {
        if (m.turnSpeed != 0.0f) {
            const float speed = std::fabs(m.turnSpeed);
            m.progress -= speed;
            // The turn ends one frame after progress reaches 0, and on that last frame turnSpeed
            // is already 0, so nothing is rotated. At speed 0.25 a quarter turn rotates at
            // progress 0.75, 0.5, 0.25 and 0, four frames, and ends at -0.25.
            if (-speed >= m.progress) {
                m.turnSpeed = 0.0f;
                m.progress = 0.0f;
                for (int8_t& lock : axisLocks_) {
                    --lock;
                    if (lock < 0) {
                        lock = 0;
                        animating_ = false;
                    }
                }
            }
        }
        if (m.moveSpeed != 0.0f) {
            const float speed = std::fabs(m.moveSpeed);
            m.progress -= speed;
            if (speed >= m.progress) {
                m.moveSpeed = 0.0f;
                m.progress = 0.0f;
                axisLocks_ = {0, 0, 0};
                animating_ = false;
            }
        }
    }
    const uint32_t count = cubeletCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (active_[i] < 0) {
            continue;
        }
        const LayerMotion& m = motions_[static_cast<std::size_t>(active_[i])];
        if (animating_ && m.turnSpeed != 0.0f) {
            // turnSpeed counts quarter turns, so the factor pi / 2 makes it radians: 0.1 gives
            // about 0.157 per frame.
            turnCubelet(i, static_cast<double>(m.turnSpeed) * kPi / 2.0);
        }
        // A turning cubelet comes through here as well, but its moveSpeed is 0, so slideCubelet
        // adds a zero step.
        if (animating_ || m.moveSpeed == 0.0f) {
            slideCubelet(i, m);
        }
        if (m.turnSpeed == 0.0f && m.moveSpeed == 0.0f) {
            active_[i] = -1;
        }
    }
}

// Turns the cubelet's vertices and position about the first unlocked axis (the axis of the
// running turns), then rebuilds the face normals from the turned corners.
void PuzzleCube::turnCubelet(uint32_t cubelet, double angle) {
    MeshVertex* v = &vertices_[static_cast<std::size_t>(cubelet) * kVerticesPerCubelet];
    Vec3& position = positions_[cubelet];
    // The corners rotate about the cubelet's own centre and the position about the cube's centre,
    // by the same angle, so the layer turns as one rigid piece.
    auto turn = [&](void (Vec3::*rotate)(double), double by) {
        for (int k = 0; k < kVerticesPerCubelet; ++k) {
            (v[k].position.*rotate)(by);
        }
        (position.*rotate)(by);
    };
    // The signs must agree with the direction in which turnLayer permutes the cells, or the
    // picture and the occupants would part.
    if (axisLocks_[0] == 0) {
        turn(&Vec3::rotateX, -angle);
    } else if (axisLocks_[1] == 0) {
        turn(&Vec3::rotateY, -angle);
    } else if (axisLocks_[2] == 0) {
        turn(&Vec3::rotateZ, angle);
    }
    for (int pair = 0; pair < 3; ++pair) {
        MeshVertex* even = v + pair * 8;
        MeshVertex* odd = even + 4;
        // Corner 0 of a face and corner 0 of the opposite face are the two ends of a cube edge of
        // length 1, so their difference is the even face's outward unit normal. Before any turn,
        // faces 0 and 1 give (0, 0, 1).
        const Vec3 n = even[0].position - odd[0].position;
        for (int k = 0; k < 4; ++k) {
            even[k].normal = n;
            odd[k].normal = -n;
        }
    }
}

// Lifting out while more than three quarters of the swap remain, sliding across in the middle
// half, dropping back in the last quarter.
void PuzzleCube::slideCubelet(uint32_t cubelet, const LayerMotion& m) {
    // Lifting takes a quarter of the progress, hence the factor 4, and sliding takes half, hence
    // 2. At speed 1/32 the first eight frames run from progress 31/32 to 24/32 and add 1/8 of lift
    // each, which makes one whole lift.
    const float s = std::fabs(m.moveSpeed);
    Vec3& position = positions_[cubelet];
    if (m.progress >= 0.75f) {
        position += m.lift * (4.0f * s);
    } else if (m.progress > 0.25f) {
        position += m.across * (2.0f * s);
    } else {
        position += m.lift * (-4.0f * s);
    }
}

void PuzzleCube::drawFinish() const {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

// The scale is issued after the translation, so it acts on the unit-cube corners and leaves the
// position unscaled. The caller pops the matrix.
void PuzzleCube::pushCubeletSpace(uint32_t cubelet) const {
    const Vec3& p = positions_[cubelet];
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glScalef(cubeletSize_, cubeletSize_, cubeletSize_);
}

void PuzzleCube::draw(const std::array<GLuint, kFaces>& faceTextures) const {
    const uint32_t count = cubeletCount();
    // Each cubelet's vertices taken into the cube's space as pushCubeletSpace's translation and
    // scale would take them (normals by the inverse scale, as the normal matrix does), face k
    // of every cubelet after face k - 1 of every cubelet: one draw per texture.
    const std::size_t perFace = static_cast<std::size_t>(count) * 4;
    faceMajor_.resize(perFace * kFaces);
    const float scale = cubeletSize_;
    const float inverse = 1.0f / cubeletSize_;
    for (int face = 0; face < kFaces; ++face) {
        MeshVertex* out = &faceMajor_[perFace * static_cast<std::size_t>(face)];
        for (uint32_t i = 0; i < count; ++i) {
            const Vec3& p = positions_[i];
            const MeshVertex* in = vertices(i) + face * 4;
            for (int k = 0; k < 4; ++k, ++out) {
                out->texCoord = in[k].texCoord;
                out->normal = Vec3(in[k].normal.x * inverse, in[k].normal.y * inverse,
                                   in[k].normal.z * inverse);
                out->position = Vec3(p.x + in[k].position.x * scale, p.y + in[k].position.y * scale,
                                     p.z + in[k].position.z * scale);
            }
        }
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    const MeshVertex* base = faceMajor_.data();
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &base->position);
    glTexCoordPointer(2, GL_FLOAT, sizeof(MeshVertex), &base->texCoord);
    glNormalPointer(GL_FLOAT, sizeof(MeshVertex), &base->normal);
    // The locked range covers the whole array, so faceMajor_ must not be written or resized before
    // the unlock.
    glLockArraysEXT(0, static_cast<GLsizei>(faceMajor_.size()));
    // A cubelet is a closed box, so a face turned away from the eye lies behind the cubelet's
    // own faces: culling it leaves the picture as it is but for depth ties on the silhouette.
    // Each face has one winding in every cubelet (turns keep it), taken from cubelet 0.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glEnable(GL_CULL_FACE);
    for (int face = 0; face < kFaces; ++face) {
        // The corner order of kCorners does not run the same way on every side: face 1 winds
        // outward and culls GL_BACK, face 0 does not and culls GL_FRONT. This counts on GL_CCW,
        // the default front face.
        glCullFace(faceWindsOutward(face) ? GL_BACK : GL_FRONT);
        glBindTexture(GL_TEXTURE_2D, faceTextures[face]);
        glDrawArrays(GL_QUADS, static_cast<GLint>(perFace * static_cast<std::size_t>(face)),
                     static_cast<GLsizei>(perFace));
    }
    glPopAttrib();
    glUnlockArraysEXT();
    drawFinish();
}

// Compares the normal implied by the corner order with the direction from the cubelet's centre to
// the face. For face 0 before any turn these are (0, 0, -1) and (0, 0, 0.5), so the dot product is
// -0.5 and the answer false.
bool PuzzleCube::faceWindsOutward(int face) const {
    const MeshVertex* v = vertices(0);
    Vec3 centre(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < kVerticesPerCubelet; ++k) {
        centre += v[k].position;
    }
    centre *= 1.0f / static_cast<float>(kVerticesPerCubelet);
    const MeshVertex* q = v + face * 4;
    const Vec3 outward = (q[0].position + q[2].position) * 0.5f - centre;
    return dot(cross(q[1].position - q[0].position, q[2].position - q[0].position), outward) > 0.0f;
}

// The matrix stack does here what draw does on the CPU, and this path sets no culling of its own.
void PuzzleCube::drawCubeletByCubelet(const std::array<GLuint, kFaces>& faceTextures) const {
    const uint32_t count = cubeletCount();
    for (uint32_t i = 0; i < count; ++i) {
        pushCubeletSpace(i);
        const MeshVertex* v = vertices(i);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &v->position);
        glTexCoordPointer(2, GL_FLOAT, sizeof(MeshVertex), &v->texCoord);
        glNormalPointer(GL_FLOAT, sizeof(MeshVertex), &v->normal);
        glLockArraysEXT(0, kVerticesPerCubelet);
        for (int face = 0; face < kFaces; ++face) {
            glBindTexture(GL_TEXTURE_2D, faceTextures[face]);
            glDrawArrays(GL_QUADS, face * 4, 4);
        }
        glUnlockArraysEXT();
        drawFinish();
        glPopMatrix();
    }
}

void PuzzleCube::updateAndDraw(const std::array<GLuint, kFaces>& faceTextures) {
    update();
    draw(faceTextures);
}

// faceMajor_ is left out because draw refills it completely. The vectors listed keep the length
// the constructor gave them, so their storage does not move.
void PuzzleCube::keepState(StateSnapshot& snapshot) {
    snapshot.keep(positions_.data(), positions_.size());
    snapshot.keep(vertices_.data(), vertices_.size());
    snapshot.keep(active_.data(), active_.size());
    snapshot.keep(cellOccupants_.data(), cellOccupants_.size());
    snapshot.keep(motions_.data(), motions_.size());
    snapshot.keep(axisLocks_);
    snapshot.keep(animating_);
}
