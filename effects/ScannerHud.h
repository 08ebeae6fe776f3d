// The scanner display of scene 9, laid over the 3D view in screen space: four round lenses,
// each framed by two counter-spinning rings of thirteen translucent arc segments with orange
// outlines, linked by thick black lines that unfold from the centre lens during the first
// frames the display is drawn. The lens interiors go into the stencil buffer, so the scene can
// draw some of its objects only inside them.
//
// Lens 0 is the centre; lens 1 sits at P3 and is sized by scale pair B, lens 2 at P5 by A,
// lens 3 at P7 by C. The points, the scale pairs and the ring angles persist for the whole
// run, so the unfolding plays once and the display then stays open.
//
// The textures are painted on the CPU (paintArc, paintDisc) and uploaded by prepare; unfold and
// the ring angles are CPU state. drawLenses and maskLastLens need a current context with a
// stencil buffer; W and H are the screen width and height in pixels.
#pragma once

#include "resources/TextureRecord.h"
#include "math/Vec3.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

class StateSnapshot;

class ScannerHud {
public:
    static constexpr int kSegments = 13;
    static constexpr int kLevels = 2;
    static constexpr int kLenses = 4;
    static constexpr int kPoints = 8;
    static constexpr int kArcSize = 512;
    static constexpr int kDiscSize = 256;

    struct ArcSegment {
        float start; // degrees
        float span;  // degrees
    };
    static const std::array<ArcSegment, kSegments> kArcTable;

    // What one unfolding call did: the phase that moved (0 when none did) and the rings it
    // spins fast.
    struct UnfoldStep {
        int phase = 0;
        bool boostA = false;
        bool boostB = false;
        bool boostC = false;
    };

    // A rectangle of texels, columns x0 to x1 and rows y0 to y1 (ends excluded), in a
    // texture's own texel units.
    struct TexelRect {
        int x0, y0, x1, y1;
    };
    // The height in texel rows of the bands the arc covers are cut into.
    static constexpr int kCoverBandRows = 8;

    // All points, scale pairs and ring angles 0; no textures. Touches no GL.
    ScannerHud();
    ScannerHud(const ScannerHud&) = delete;
    ScannerHud& operator=(const ScannerHud&) = delete;

    // Sets P0 ... P7 to 0 and paints and uploads the 13 arc textures and the disc texture
    // (GL_RGBA8, GL_LINEAR filters, no mipmaps). An arc texture holds only arcPiece of its
    // picture, the part its cover rectangles lie in with a margin, and is drawn on the
    // matching part of the quad: no sample reaches past the piece, so the picture is the same
    // while the renderer keeps about a sixth of the 13 MB of whole arc pictures. Leaves the
    // disc texture bound.
    void prepare();

    // When active > 0, moves the display by one step of the first unfolding phase that has
    // not finished (w = half the layout's width, h = H / 1.5):
    //   1 while P1.x > -0.3 w: the links to lenses 1 and 3 grow out of the centre;
    //   2 while P3.x > -0.57 w: lens 1's link grows further, scale A grows by 0.02;
    //   3 while scale B.x < 0.49: scale B grows by 0.03, P7 moves left;
    //   4 while scale C.x < 0.3: scale C grows by 0.03.
    UnfoldStep unfold(float width, float height, float active);

    // Unfolds one step (as unfold), then in 2D screen space: the rings of the four lenses,
    // the black links, the orange lens discs, the stencil mask of lenses 0, 1 and 2 and their
    // dark brown interiors. Each ring set spins by 1 degree per call, 9 while its lens grows.
    // Leaves the stencil test on with (GL_EQUAL, 1, 1) and GL_KEEP, depth test on, texturing on,
    // blending and alpha test off, blend function (GL_SRC_ALPHA, GL_ONE), colour white, and
    // both matrices as they were.
    void drawLenses(float width, float height, float active);
    // Writes the stencil mask of lens 3 (the caller clears the stencil buffer first) and fills
    // its interior dark brown; leaves the state as drawLenses does.
    void maskLastLens(float width, float height);

    // A 512 x 512 RGBA arc texture of one table row: white at alpha 70 on the ring of radii 219
    // to 254 inside the segment's angles, outlined in opaque orange (125, 81, 16). rgba is
    // resized to 512 x 512 x 4; row 0 first.
    static void paintArc(int segment, std::vector<uint8_t>& rgba);
    // Whether angle u (degrees, 0 to 360) lies strictly inside the segment; a segment ending
    // past 360 continues from 0.
    static bool angleInSegment(double u, const ArcSegment& segment);
    // Disjoint rectangles holding every point of a size x size RGBA picture that repeats
    // where the linear filter reads a texel with a non-zero alpha: bands of bandRows rows, in
    // each the spans from one texel before the first such texel of the rows the band's filter
    // reaches to two after the last (and their copies one size away, for the repeat).
    static std::vector<TexelRect> coverRects(const std::vector<uint8_t>& rgba, int size,
                                             int bandRows);
    // A point in texel units.
    struct CoverPoint {
        float x, y;
    };
    // The rectangles as triangles (three points each) fanned from each rectangle's centre
    // around its outline, the outline cut wherever a rectangle of the band above or below
    // starts or ends: neighbouring bands then share every edge point, so no pixel along their
    // seam is drawn twice or left out.
    static std::vector<CoverPoint> coverTriangles(const std::vector<TexelRect>& rects);
    // The piece of a size x size picture kept as its texture: the box around the rectangles
    // with two texels more on each side, or along an axis where that leaves the picture (or a
    // rectangle repeats past its edge), the whole side; a single texel when there are none.
    static TexelRect arcPieceOf(const std::vector<TexelRect>& rects, int size);
    // A 256 x 256 RGBA disc: opaque orange (125, 81, 16) inside radius 128, clear outside.
    static void paintDisc(std::vector<uint8_t>& rgba);

    // Each arc quad is mostly clear, and the interiors' full-screen fills pass the stencil
    // test only inside the lenses: by default an arc is drawn as the parts of its quad its
    // cover rectangles name (reading what the whole quad read there; the alpha test drops
    // the clear rest anyway) and the fills are limited with the scissor test to a window rectangle
    // around the masked lenses, which leaves the picture as it is and spares the rasteriser
    // the rest. Off, each arc piece is drawn whole.
    void setScissor(bool on) { scissor_ = on; }

    // A rectangle in window coordinates (origin bottom-left, as glScissor takes it).
    struct WindowRect {
        int x, y, width, height;
    };
    // A rectangle holding the stencil mask of the lens (0 centre, 1 at P3, 2 at P5, 3 at P7)
    // as drawLenses and maskLastLens write it now, with a margin of two pixels; for first to
    // last, the rectangle holding all of theirs.
    WindowRect maskBounds(int lens, float width, float height) const;
    WindowRect maskBounds(int first, int last, float width, float height) const;

    const Vec3& point(int i) const { return points_[i]; }
    const Vec3& scaleA() const { return scaleA_; }
    const Vec3& scaleB() const { return scaleB_; }
    const Vec3& scaleC() const { return scaleC_; }
    // The rotation of lens i's ring set, in degrees.
    float ringAngle(int lens) const { return rings_[lens].ringAngle; }
    GLuint arcTexture(int segment) const { return arcTextures_[segment].name; }
    const TexelRect& arcPiece(int segment) const { return arcPieces_[segment]; }
    GLuint discTexture() const { return disc_.name; }

    // The display is laid out on the 4 : 3 screen of the same height, centred on the W x H
    // one (W itself on a 4 : 3 screen): the scene's view keeps its vertical angle, so what the
    // lenses frame sits there at every aspect. Its width, and the x of the centre lens.
    static float layoutWidth(float width, float height);
    static float centreX(float width, float height);
    // The side of the square the ring and disc pictures are drawn on at a W x H screen: half
    // the layout's width (= H / 1.5).
    static float lensSide(float width, float height);

    // Lists the rings' angles, the lens points and the scales in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    // One lens's frame: two levels of the thirteen arc segments, turned by -ringAngle and
    // +ringAngle.
    struct RingSet {
        float ringAngle = 0.0f;
        int segments = kSegments;
        int levels = kLevels;
    };

    void drawRingSet(int lens, float w, float h, bool boost);
    void drawArcCover(int segment, float w, float h) const;
    void drawArcPiece(int segment, float w, float h) const;
    void drawLensDisc(const Vec3& at, float scaleX, float scaleY, float w, float h) const;
    void fillMaskedInterior(float width, float height, int firstLens, int lastLens) const;

    std::array<RingSet, kLenses> rings_{};
    std::array<Vec3, kPoints> points_;
    Vec3 scaleA_{0.0f, 0.0f, 0.0f};
    Vec3 scaleB_{0.0f, 0.0f, 0.0f};
    Vec3 scaleC_{0.0f, 0.0f, 0.0f};
    std::array<TextureRecord, kSegments> arcTextures_;
    std::array<std::vector<CoverPoint>, kSegments> arcCovers_;
    std::array<TexelRect, kSegments> arcPieces_{};
    TextureRecord disc_;
    bool scissor_ = true;
};
