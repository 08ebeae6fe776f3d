/*
 * Paints arc and disc pictures on the CPU, uploads them as textures and draws them as linked
 * lenses whose interiors are marked in the stencil buffer. prepare comes first: it fills the
 * textures, covers and pieces the drawing reads. Each drawLenses call then advances the unfolding
 * by one step, draws rings, links and discs from the shared points and scale pairs, and masks the
 * first three lenses. maskLastLens does the fourth from the same state without advancing it.
 * maskBounds repeats the mask geometry in window coordinates, so the two must be changed together.
 */
#include "effects/ScannerHud.h"

#include "toolkit/StateSnapshot.h"

#include "math/Overlay2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

constexpr uint8_t kOrange[4] = {125, 81, 16, 255};
constexpr uint8_t kArcWhite[4] = {255, 255, 255, 70};
constexpr int kInnerRadius = 219;
constexpr int kOuterRadius = 254;

// Where the display's centre lens sits, as fractions W / kCentreX, H / kCentreY.
constexpr float kCentreX = 1.5657493f;
// On a 640 x 480 screen the two fractions put the centre lens at about (408.75, 225).
constexpr float kCentreY = 2.1333334f;
// Each ring level is this much smaller than the one before.
constexpr float kLevelScale = 0.846f;
// The visible disc is larger than the mask, leaving an orange rim.
constexpr float kCentreDiscScale = 0.27f;
constexpr float kCentreMaskScale = 0.264f;
constexpr float kDiscInset = 0.004f;
// Larger than kDiscInset by 0.007, so a lens's mask stays inside its orange disc and the
// difference shows as the rim.
constexpr float kMaskInset = 0.011f;
constexpr GLubyte kInterior[3] = {101, 68, 9};

// rgba must already hold size x size x 4 bytes, as the index is not checked. The row is widened to
// size_t before the multiplication, so the offset is not computed in int.
void setPixel(std::vector<uint8_t>& rgba, int size, int row, int column, const uint8_t (&c)[4]) {
    uint8_t* p = &rgba[(static_cast<std::size_t>(row) * size + column) * 4];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
    p[3] = c[3];
}

uint8_t red(const std::vector<uint8_t>& rgba, int size, int row, int column) {
    return rgba[(static_cast<std::size_t>(row) * size + column) * 4];
}

// Uploads the piece of a size x size RGBA picture as the record's texture, reading its rows
// through the unpack row length and skips, which are 0 again afterwards.
void uploadRgba(TextureRecord& record, int size, const std::vector<uint8_t>& rgba,
                const ScannerHud::TexelRect& piece) {
    // Name 0 means that no texture exists yet; preparing again reuses the name and replaces its
    // picture.
    if (record.name == 0) {
        glGenTextures(1, &record.name);
    }
    glBindTexture(GL_TEXTURE_2D, record.name);
    // rgba holds full rows of size texels while the piece may be narrower, so the row length gives
    // the stride and the skips give the piece's first texel. They are global unpack state: left
    // set, they would make later uploads read from wrong places.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, size);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, piece.y0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, piece.x0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, piece.x1 - piece.x0, piece.y1 - piece.y0, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Only level 0 is uploaded, and the default minifying filter wants mipmaps, so without this
    // the texture would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void drawScreenQuad(float width, float height) {
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(width, 0.0f);
    glVertex2f(width, height);
    glVertex2f(0.0f, height);
    glEnd();
}

void drawLink(const Vec3& from, const Vec3& to) {
    glBegin(GL_LINES);
    glVertex2f(from.x, from.y);
    glVertex2f(to.x, to.y);
    glEnd();
}

// Each fragment that survives the alpha and depth tests writes 1 to the stencil, while the colour
// mask keeps it out of the picture. The alpha test must be on, or the clear corners of a disc's
// quad would be marked too and the mask would be square.
void startMask() {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

} // namespace

// Each segment ends one degree before another begins, the last row filling the gap between 0 and
// 20: 20 + 30 = 50, then 51; 340 + 20 = 360, then 1; 1 + 18 = 19, then 20.
const std::array<ScannerHud::ArcSegment, ScannerHud::kSegments> ScannerHud::kArcTable = {{
    {20.0f, 30.0f},
    {51.0f, 20.0f},
    {72.0f, 28.0f},
    {101.0f, 15.0f},
    {117.0f, 44.5f},
    {162.5f, 20.5f},
    {184.0f, 10.0f},
    {195.0f, 32.0f},
    {228.0f, 40.0f},
    {269.0f, 48.0f},
    {318.0f, 21.0f},
    {340.0f, 20.0f},
    {1.0f, 18.0f},
}};

ScannerHud::ScannerHud() {
    for (Vec3& p : points_) {
        p.setAll(0.0f);
    }
}

// Both ends are excluded. A segment of start 350 and span 30 ends at 380, so it holds angles above
// 350 or below 20. One that ends at exactly 360 takes the plain branch.
bool ScannerHud::angleInSegment(double u, const ArcSegment& segment) {
    const double s = segment.start;
    const double e = static_cast<double>(segment.start) + segment.span;
    if (e <= 360.0) {
        return s < u && u < e;
    }
    return u > s || u < e - 360.0;
}

void ScannerHud::paintArc(int segment, std::vector<uint8_t>& rgba) {
    const int n = kArcSize;
    rgba.assign(static_cast<std::size_t>(n) * n * 4, 0);
    const ArcSegment& arc = kArcTable[segment];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The row is subtracted from 256, so 90 degrees points towards row 0: i = 0, j = 256
            // gives atan2(256, 0). atan2 returns -180 to 180, and the negative half is moved up to
            // match the table's 0 to 360.
            double u = std::atan2(256.0 - i, j - 256.0) * kDegreesPerRadian;
            if (u < 0.0) {
                u += 360.0;
            }
            // Truncation makes the outer limit admit distances up to just below 255. The radius is
            // measured from texel 255 and the angle from 256, so white texels stay within rows and
            // columns 1 to 509, which leaves room for the outline around them.
            const int r = static_cast<int>(
                std::sqrt(static_cast<double>((255 - i) * (255 - i) + (255 - j) * (255 - j))));
            if (r >= kInnerRadius && r <= kOuterRadius && angleInSegment(u, arc)) {
                setPixel(rgba, n, i, j, kArcWhite);
            }
        }
    }
    // The outline: every white pixel next to a clear one turns orange with its four
    // neighbours, in raster order, each test seeing what earlier ones wrote.
    for (int i = 1; i < n - 1; ++i) {
        for (int j = 1; j < n - 1; ++j) {
            // Red tells the three states apart: 255 white, 0 clear, 125 orange. An orange texel
            // neither starts an outline nor counts as clear, so the outline cannot eat its way
            // through the arc. With column 9 clear and 10 to 12 white, column 10 turns 9 to 11
            // orange, 11 is skipped, and 12 stays white unless another neighbour is clear.
            if (red(rgba, n, i, j) != 255) {
                continue;
            }
            if (red(rgba, n, i, j - 1) == 0 || red(rgba, n, i, j + 1) == 0 ||
                red(rgba, n, i - 1, j) == 0 || red(rgba, n, i + 1, j) == 0) {
                setPixel(rgba, n, i, j, kOrange);
                setPixel(rgba, n, i, j - 1, kOrange);
                setPixel(rgba, n, i, j + 1, kOrange);
                setPixel(rgba, n, i - 1, j, kOrange);
                setPixel(rgba, n, i + 1, j, kOrange);
            }
        }
    }
}

// Works in two passes: find the outermost non-clear columns of each row, then collect and merge,
// band by band, the spans of the rows that reach it. A row that crosses the arc twice gives one
// span with the clear middle included, which costs some area but loses no texel.
std::vector<ScannerHud::TexelRect> ScannerHud::coverRects(const std::vector<uint8_t>& rgba,
                                                          int size, int bandRows) {
    // The columns of each row's texels that are not clear, first to last (first > last when
    // the row is clear).
    std::vector<int> first(static_cast<std::size_t>(size), size);
    std::vector<int> last(static_cast<std::size_t>(size), -1);
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            if (rgba[(static_cast<std::size_t>(i) * size + j) * 4 + 3] != 0) {
                first[i] = std::min(first[i], j);
                last[i] = std::max(last[i], j);
            }
        }
    }
    // The linear filter reads texel (i, j) for points within one texel of its centre, that is
    // inside (j - 0.5, j + 1.5) x (i - 0.5, i + 1.5); the cover takes [j - 1, j + 2] x
    // [i - 1, i + 2], and the same shifted by the texture's size, which repeats.
    std::vector<TexelRect> rects;
    std::vector<std::pair<int, int>> spans;
    // At least one row per band, since a step of 0 would never end the loop. The last band is
    // shorter when size is not a multiple.
    const int band = std::max(bandRows, 1);
    for (int y0 = 0; y0 < size; y0 += band) {
        const int y1 = std::min(y0 + band, size);
        spans.clear();
        for (int i = 0; i < size; ++i) {
            if (first[i] > last[i]) {
                continue;
            }
            for (int rowShift : {-size, 0, size}) {
                // Row i reaches [i - 1, i + 2). For the band 8 to 16, rows 7 to 16 count: row 6
                // ends at 8 and row 17 starts at 16. Shifted by 512, row 0 also counts for the
                // last band, where the repeated texture lets the filter read it.
                if (i - 1 + rowShift >= y1 || i + 2 + rowShift <= y0) {
                    continue;
                }
                for (int columnShift : {-size, 0, size}) {
                    // Columns 100 to 140 give the span 99 to 142. Shifted copies are clipped to
                    // the picture, and those wholly outside come out empty and are dropped.
                    const int x0 = std::max(first[i] - 1 + columnShift, 0);
                    const int x1 = std::min(last[i] + 2 + columnShift, size);
                    if (x0 < x1) {
                        spans.emplace_back(x0, x1);
                    }
                }
            }
        }
        // Merging compares each span only with the running end, so the spans must be in order of
        // their start. Touching spans are joined as well, which leaves the rectangles of one band
        // separated by gaps.
        std::sort(spans.begin(), spans.end());
        for (std::size_t k = 0; k < spans.size();) {
            int x1 = spans[k].second;
            std::size_t next = k + 1;
            while (next < spans.size() && spans[next].first <= x1) {
                x1 = std::max(x1, spans[next].second);
                ++next;
            }
            rects.push_back({spans[k].first, y0, x1, y1});
            k = next;
        }
    }
    return rects;
}

// An uncut rectangle gives four triangles, twelve points; each cut in its outline adds one
// triangle. The corners are whole texel numbers, which float holds exactly, so two bands that
// share a cut produce the same point.
std::vector<ScannerHud::CoverPoint>
ScannerHud::coverTriangles(const std::vector<TexelRect>& rects) {
    std::vector<CoverPoint> triangles;
    std::vector<float> bottom;
    std::vector<float> top;
    std::vector<CoverPoint> outline;
    // The columns inside (x0, x1) where a rectangle on the row line y starts or ends.
    auto cuts = [&rects](const TexelRect& r, int y, std::vector<float>& out) {
        out.clear();
        for (const TexelRect& other : rects) {
            if (other.y0 != y && other.y1 != y) {
                continue;
            }
            for (int x : {other.x0, other.x1}) {
                // The strict comparison leaves out the rectangle's own ends, which the loop also
                // meets. Others of its band lie wholly outside it, so the cuts come from the
                // neighbouring band.
                if (x > r.x0 && x < r.x1) {
                    out.push_back(static_cast<float>(x));
                }
            }
        }
        std::sort(out.begin(), out.end());
        // Two ends at the same column would otherwise give an outline edge of length zero and an
        // empty triangle.
        out.erase(std::unique(out.begin(), out.end()), out.end());
    };
    for (const TexelRect& r : rects) {
        cuts(r, r.y0, bottom);
        cuts(r, r.y1, top);
        const float x0 = static_cast<float>(r.x0);
        const float x1 = static_cast<float>(r.x1);
        const float y0 = static_cast<float>(r.y0);
        const float y1 = static_cast<float>(r.y1);
        outline.clear();
        outline.push_back({x0, y0});
        for (float x : bottom) {
            outline.push_back({x, y0});
        }
        outline.push_back({x1, y0});
        outline.push_back({x1, y1});
        // The top edge is walked from right to left, so the outline runs round in one direction
        // and the modulo below closes it.
        for (auto x = top.rbegin(); x != top.rend(); ++x) {
            outline.push_back({*x, y1});
        }
        outline.push_back({x0, y1});
        const CoverPoint centre{(x0 + x1) / 2.0f, (y0 + y1) / 2.0f};
        for (std::size_t k = 0; k < outline.size(); ++k) {
            triangles.push_back(centre);
            triangles.push_back(outline[k]);
            triangles.push_back(outline[(k + 1) % outline.size()]);
        }
    }
    return triangles;
}

ScannerHud::TexelRect ScannerHud::arcPieceOf(const std::vector<TexelRect>& rects, int size) {
    constexpr int kMargin = 2;
    // A picture with nothing in it still gets one texel, so the upload has a size and drawArcCover
    // does not divide by zero.
    if (rects.empty()) {
        return TexelRect{0, 0, 1, 1};
    }
    TexelRect box = rects.front();
    for (const TexelRect& r : rects) {
        box.x0 = std::min(box.x0, r.x0);
        box.y0 = std::min(box.y0, r.y0);
        box.x1 = std::max(box.x1, r.x1);
        box.y1 = std::max(box.y1, r.y1);
    }
    // The filter can read a texel past a rectangle's edge, which the margin keeps inside the
    // piece; otherwise the repeat would bring in the opposite side. With size 512, 99 to 300
    // becomes 97 to 302, while 1 to 200 would start at -1 and becomes 0 to 512. A whole side
    // repeats just as the full picture does. Each axis is decided separately.
    const auto span = [size](int& low, int& high) {
        low -= kMargin;
        high += kMargin;
        if (low < 0 || high > size) {
            low = 0;
            high = size;
        }
    };
    span(box.x0, box.x1);
    span(box.y0, box.y1);
    return box;
}

void ScannerHud::paintDisc(std::vector<uint8_t>& rgba) {
    const int n = kDiscSize;
    rgba.assign(static_cast<std::size_t>(n) * n * 4, 0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int r = static_cast<int>(
                std::sqrt(static_cast<double>((128 - i) * (128 - i) + (128 - j) * (128 - j))));
            // Texels outside the circle keep alpha 0. The alpha test drops them, which is what
            // makes both the drawn disc and its stencil mask round.
            if (r < 128) {
                setPixel(rgba, n, i, j, kOrange);
            }
        }
    }
}

// Covers and pieces are computed from the full picture before upload, and both stay in its texel
// units. Needs a current context, one that accepts texture sizes that are not powers of two, since
// a piece can have any width. The scale pairs and ring angles are left as they are.
void ScannerHud::prepare() {
    for (Vec3& p : points_) {
        p.setAll(0.0f);
    }
    std::vector<uint8_t> work;
    for (int segment = 0; segment < kSegments; ++segment) {
        paintArc(segment, work);
        const std::vector<TexelRect> rects = coverRects(work, kArcSize, kCoverBandRows);
        arcCovers_[segment] = coverTriangles(rects);
        arcPieces_[segment] = arcPieceOf(rects, kArcSize);
        uploadRgba(arcTextures_[segment], kArcSize, work, arcPieces_[segment]);
    }
    paintDisc(work);
    uploadRgba(disc_, kDiscSize, work, TexelRect{0, 0, kDiscSize, kDiscSize});
}

ScannerHud::UnfoldStep ScannerHud::unfold(float width, float height, float active) {
    UnfoldStep step;
    // Written as a negation so that a NaN also leaves the display still.
    if (!(active > 0.0f)) {
        return step;
    }
    const float w = layoutWidth(width, height) / 2.0f;
    const float h = height / 1.5f;
    Vec3* p = points_.data();
    // One phase moves per call, and each starts from where the one before stopped. Phase 1 takes
    // about 15 calls, phase 2 14, phase 3 17 and phase 4 about 10. At 640 x 480, w and h are 320,
    // so P1 moves by (-6.4, 8) a call and P5 by (5.12, -8.64).
    if (p[1].x > -0.3f * w) {
        step.phase = 1;
        p[1].x -= 0.02f * w;
        p[1].y += 0.025f * h;
        // The later points ride along, so the second link of each pair starts at the first one's
        // end and has no length until its own phase pulls P3 or P7 away. P0 and P4 stay at the
        // centre.
        p[2] = p[1];
        p[3] = p[2];
        p[5].y -= 0.027f * h;
        p[5].x += 0.016f * w;
        p[6] = p[5];
        p[7] = p[6];
    } else if (p[3].x > -0.57f * w) {
        step.phase = 2;
        p[3].x -= 0.02f * w;
        scaleA_.x += 0.02f;
        scaleA_.y += 0.02f;
        step.boostA = true;
    } else if (scaleB_.x < 0.49f) {
        step.phase = 3;
        scaleB_.x += 0.03f;
        scaleB_.y += 0.03f;
        p[7].x -= 0.03f * w;
        step.boostB = true;
    } else if (scaleC_.x < 0.3f) {
        step.phase = 4;
        scaleC_.x += 0.03f;
        scaleC_.y += 0.03f;
        step.boostC = true;
    }
    return step;
}

void ScannerHud::drawRingSet(int lens, float w, float h, bool boost) {
    RingSet& ring = rings_[lens];
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    // This function stays set when the alpha test is switched off below, and the disc and mask
    // passes of drawLenses and maskLastLens rely on it without setting it again.
    glAlphaFunc(GL_GREATER, 0.0f);
    for (int level = 0; level < ring.levels; ++level) {
        // Scaled outside the push, so the levels compound: 0.846 for the first, about 0.716 for
        // the second. The caller must save and restore the matrix around the call.
        glScalef(kLevelScale, kLevelScale, 0.0f);
        glPushMatrix();
        glRotatef(level == 0 ? -ring.ringAngle : ring.ringAngle, 0.0f, 0.0f, 1.0f);
        for (int segment = 0; segment < ring.segments; ++segment) {
            if (scissor_) {
                drawArcCover(segment, w, h);
            } else {
                drawArcPiece(segment, w, h);
            }
        }
        glPopMatrix();
    }
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Advanced after drawing, so a boost shows in the next picture.
    ring.ringAngle += boost ? 9.0f : 1.0f;
}

// The cover triangles of one arc on its quad (-w/2, -h/2, w, h); each corner reads the texel
// of the arc's piece that the whole quad read there from the whole picture.
void ScannerHud::drawArcCover(int segment, float w, float h) const {
    constexpr float kTexel = 1.0f / static_cast<float>(kArcSize);
    const TexelRect& piece = arcPieces_[segment];
    const float pieceColumns = static_cast<float>(piece.x1 - piece.x0);
    const float pieceRows = static_cast<float>(piece.y1 - piece.y0);
    const float x = -w / 2.0f;
    const float y = -h / 2.0f;
    glBindTexture(GL_TEXTURE_2D, arcTextures_[segment].name);
    glBegin(GL_TRIANGLES);
    for (const CoverPoint& p : arcCovers_[segment]) {
        // The texture coordinate is taken relative to the piece, the position relative to the
        // whole picture. For a piece of columns 97 to 302, a corner at 99 reads s = 2 / 205, and
        // with w = 320 it lands at -160 + 99 / 512 x 320 = -98.125.
        glTexCoord2f((p.x - static_cast<float>(piece.x0)) / pieceColumns,
                     (p.y - static_cast<float>(piece.y0)) / pieceRows);
        glVertex2f(x + p.x * kTexel * w, y + p.y * kTexel * h);
    }
    glEnd();
}

// The arc's piece whole, on the part of the quad (-w/2, -h/2, w, h) the piece covered in the
// whole picture; everything around it was clear.
void ScannerHud::drawArcPiece(int segment, float w, float h) const {
    constexpr float kTexel = 1.0f / static_cast<float>(kArcSize);
    const TexelRect& piece = arcPieces_[segment];
    drawTexturedQuad(-w / 2.0f + static_cast<float>(piece.x0) * kTexel * w,
                     -h / 2.0f + static_cast<float>(piece.y0) * kTexel * h,
                     static_cast<float>(piece.x1 - piece.x0) * kTexel * w,
                     static_cast<float>(piece.y1 - piece.y0) * kTexel * h,
                     arcTextures_[segment].name);
}

// The scene's view keeps its vertical angle at every aspect, so what a lens frames sits where
// it sits on a 4 : 3 screen of the same height, centred: the display is laid out on that
// screen. W on a 4 : 3 screen itself.
float ScannerHud::layoutWidth(float width, float height) {
    // On an exact 4 : 3 screen the width is returned as given, without rounding from the division.
    // 1920 x 1080 gives 1440.
    return width * 3.0f == height * 4.0f ? width : height * 4.0f / 3.0f;
}

float ScannerHud::centreX(float width, float height) {
    const float layout = layoutWidth(width, height);
    // Half of the spare width goes to the left of the layout: at 1920 x 1080 that is 240 + 919.69
    // = 1159.69.
    return (width - layout) / 2.0f + layout / kCentreX;
}

// The side of the square the ring and disc pictures are drawn on: W / 2 and H / 1.5 of the
// 4 : 3 layout, the same, so the rings stay round and their spinning levels on their lens.
float ScannerHud::lensSide(float width, float height) {
    return layoutWidth(width, height) / 2.0f;
}

// Moves and scales the current matrix without restoring it; callers push around it or discard the
// matrix afterwards. at is relative to the centre lens, where the caller has placed the origin.
void ScannerHud::drawLensDisc(const Vec3& at, float scaleX, float scaleY, float w, float h) const {
    glTranslatef(at.x, at.y, 0.0f);
    glScalef(scaleX, scaleY, 0.0f);
    drawTexturedQuad(-w / 2.0f, -h / 2.0f, w, h, disc_.name);
}

ScannerHud::WindowRect ScannerHud::maskBounds(int lens, float width, float height) const {
    constexpr double kMarginPixels = 2.0;
    const Vec3& at = lens == 0   ? points_[0]
                     : lens == 1 ? points_[3]
                     : lens == 2 ? points_[5]
                                 : points_[7];
    double sx = kCentreMaskScale;
    double sy = kCentreMaskScale;
    if (lens > 0) {
        const Vec3& scale = lens == 1 ? scaleB_ : lens == 2 ? scaleA_ : scaleC_;
        sx = scale.x - kMaskInset;
        sy = scale.y - kMaskInset;
    }
    // The disc quad is a square of side lensSide(W, H), centred on the lens.
    const double side = lensSide(width, height);
    // Before a lens grows, its scale is 0 and the inset makes it -0.011. That only mirrors the
    // quad, so the extent is taken from the absolute value.
    const double rx = std::fabs(sx) * side / 2.0 + kMarginPixels;
    const double ry = std::fabs(sy) * side / 2.0 + kMarginPixels;
    const double cx = centreX(width, height) + at.x;
    // Screen space counts y from the top and the scissor from the bottom, hence the flip. For lens
    // 0 at 640 x 480 the centre is (408.75, 255) and the half side 0.264 x 160 + 2 = 44.24, which
    // gives x 364, y 210, width 89, height 90.
    const double cy = height - (height / kCentreY + at.y);
    const int x0 = static_cast<int>(std::floor(cx - rx));
    const int y0 = static_cast<int>(std::floor(cy - ry));
    const int x1 = static_cast<int>(std::ceil(cx + rx));
    const int y1 = static_cast<int>(std::ceil(cy + ry));
    return {x0, y0, x1 - x0, y1 - y0};
}

ScannerHud::WindowRect ScannerHud::maskBounds(int first, int last, float width,
                                              float height) const {
    WindowRect all = maskBounds(first, width, height);
    for (int lens = first + 1; lens <= last; ++lens) {
        const WindowRect r = maskBounds(lens, width, height);
        // The right and top edges are taken first, because they derive from all.x and all.y, which
        // change just below.
        const int x1 = std::max(all.x + all.width, r.x + r.width);
        const int y1 = std::max(all.y + all.height, r.y + r.height);
        all.x = std::min(all.x, r.x);
        all.y = std::min(all.y, r.y);
        all.width = x1 - all.x;
        all.height = y1 - all.y;
    }
    return all;
}

// The dark brown fill where the stencil holds 1 (inside the masks of the lenses first to
// last), then the state both lens operations leave.
void ScannerHud::fillMaskedInterior(float width, float height, int firstLens, int lastLens) const {
    // The fill is limited to marked pixels and keeps the stencil, so the mask is still there for
    // what is drawn later. Loading the identity drops the lens transforms, so that the quad spans
    // the screen.
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glColor3ub(kInterior[0], kInterior[1], kInterior[2]);
    if (scissor_) {
        const WindowRect r = maskBounds(firstLens, lastLens, width, height);
        glScissor(r.x, r.y, r.width, r.height);
        glEnable(GL_SCISSOR_TEST);
    }
    drawScreenQuad(width, height);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Unfolding comes first, so the rings, links, discs and masks of one call share the same points
// and scales.
void ScannerHud::drawLenses(float width, float height, float active) {
    const UnfoldStep step = unfold(width, height, active);
    const float w = lensSide(width, height);
    const float h = w;
    const Vec3* p = points_.data();

    begin2D(0.0f, 0.0f, width, height);
    glTranslatef(centreX(width, height), height / kCentreY, 0.0f);

    glPushMatrix();
    glScalef(0.46f, 0.46f, 0.0f);
    drawRingSet(0, w, h, false);
    glPopMatrix();
    struct Lens {
        const Vec3& at;
        const Vec3& scale;
        bool boost;
    };
    const Lens lenses[3] = {
        {p[3], scaleB_, step.boostB}, {p[5], scaleA_, step.boostA}, {p[7], scaleC_, step.boostC}};
    for (int i = 0; i < 3; ++i) {
        glPushMatrix();
        glTranslatef(lenses[i].at.x, lenses[i].at.y, 0.0f);
        // The 1.65 fits the rings to the disc: the inner level's inner edge lies at 1.65 x 0.846 x
        // 0.846 x 219 / 256, about 1.01 times the lens scale, just outside the disc's edge.
        glScalef(1.65f, 1.65f, 0.0f);
        glScalef(lenses[i].scale.x, lenses[i].scale.y, 0.0f);
        drawRingSet(i + 1, w, h, lenses[i].boost);
        glPopMatrix();
    }
    glColor3f(0.0f, 0.0f, 0.0f);

    // Without the depth test the links and discs cover the 3D view, and the mask's GL_REPLACE,
    // which needs a depth pass, marks every texel the alpha test lets through.
    glDisable(GL_DEPTH_TEST);
    glLineWidth(3.0f);
    // Links run to the lens centres, so they are drawn before the discs, which hide their ends.
    drawLink(p[0], p[1]);
    drawLink(p[2], p[3]);
    drawLink(p[4], p[5]);
    drawLink(p[6], p[7]);
    glLineWidth(1.0f);

    glEnable(GL_ALPHA_TEST);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    drawLensDisc(p[0], kCentreDiscScale, kCentreDiscScale, w, h);
    glPopMatrix();
    for (const Lens& lens : lenses) {
        glPushMatrix();
        drawLensDisc(lens.at, lens.scale.x - kDiscInset, lens.scale.y - kDiscInset, w, h);
        glPopMatrix();
    }

    startMask();
    glPushMatrix();
    drawLensDisc(p[0], kCentreMaskScale, kCentreMaskScale, w, h);
    glPopMatrix();
    glPushMatrix();
    drawLensDisc(p[3], scaleB_.x - kMaskInset, scaleB_.y - kMaskInset, w, h);
    glPopMatrix();
    // No push is needed around the last mask, since fillMaskedInterior loads the identity next.
    drawLensDisc(p[5], scaleA_.x - kMaskInset, scaleA_.y - kMaskInset, w, h);

    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The depth test is on again, so depth writes are held off during the fill; otherwise the
    // full-screen quad's depth would affect what is later drawn inside the lenses.
    glDepthMask(GL_FALSE);
    fillMaskedInterior(width, height, 0, 2);
    glDepthMask(GL_TRUE);
    end2D();
}

// Uses the points and scales as the last unfold left them, so it belongs after drawLenses in a
// frame. The stencil must be cleared in between, or the fill would also pass in lenses 0 to 2
// wherever the scissor rectangle reaches them.
void ScannerHud::maskLastLens(float width, float height) {
    const float w = lensSide(width, height);
    const float h = w;
    begin2D(0.0f, 0.0f, width, height);
    glTranslatef(centreX(width, height), height / kCentreY, 0.0f);
    glEnable(GL_ALPHA_TEST);
    glDepthMask(GL_FALSE);
    startMask();
    drawLensDisc(points_[7], scaleC_.x - kMaskInset, scaleC_.y - kMaskInset, w, h);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    fillMaskedInterior(width, height, 3, 3);
    end2D();
    glDepthMask(GL_TRUE);
}

// Covers, pieces and textures are not listed: prepare alone writes them, and drawing only reads
// them.
void ScannerHud::keepState(StateSnapshot& snapshot) {
    snapshot.keep(rings_);
    snapshot.keep(points_);
    snapshot.keep(scaleA_);
    snapshot.keep(scaleB_);
    snapshot.keep(scaleC_);
}
