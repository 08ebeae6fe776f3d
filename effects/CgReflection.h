// The mirror sphere of scenes 8 and 10: the textured sphere list (DisplayListTable entry 0)
// drawn with a Cg vertex and fragment program pair that reflects a cube map through a tiled
// normal map. The effect owns the cube map, which it fills by rendering the surroundings six
// times from the origin and copying the back buffer into the faces.
//
// Needs: the second data pack current for load (entries 33 vertex program, 32 fragment
// program, 9 normal map); the display lists and extension table of InitializeGraphics.
// Leaves: see each operation.
#pragma once

#include "resources/TextureRecord.h"
#include "math/Mat4.h"
#include "math/Vec3.h"

#include <memory>
#include <vector>

// The animation phase draw reads (and the ring segments of scene 8): each user scene sets it
// to (music time - scene start) x 0.024 before drawing.
extern float reflectionPhase;
// The eye position handed to the vertex program; (0, 0, 1) at program start, written by
// scene 8 every frame and reused by scene 10.
extern Vec3 reflectionEye;

class CgReflection {
public:
    static constexpr int kCubeSize = 256;

    // Empty: no textures, all handles zero. Touches no GL.
    CgReflection();
    // Destroys the Cg context (and its programs) when there is one, then the cube map and the
    // normal map textures.
    ~CgReflection();
    CgReflection(const CgReflection&) = delete;
    CgReflection& operator=(const CgReflection&) = delete;

    // Compiles and loads both programs, looks up their parameters, binds them, loads the
    // normal map and creates the empty 256 x 256 RGBA8 cube map. A program's first Cg failure
    // is shown in an "ERROR" box with the error's text and the later steps on that program are
    // left out (so one broken shader text gives one box); the programs are then not used by
    // draw. Always true.
    bool load();

    // Renders drawEnvironment (drawing the surroundings in the current modelview space) once
    // per cube face into the lower-left 256 x 256 pixels of the colour and depth buffers and
    // copies each into its face. Leaves the viewport at the renderer's full size (or as it was
    // when no renderer is set) and both matrices as they were; the caller clears both buffers
    // afterwards.
    void renderCubeMap(void (*drawEnvironment)());

    // The same pass for surroundings made of a still part and a moving part: drawStill draws
    // what looks the same in every pass (its pixels depend only on the face), drawStillDepth
    // draws the same geometry's depth alone, drawMoving the rest. The first pass draws
    // drawStill in every face and keeps a copy of its pixels; later passes put that copy back
    // and draw drawStillDepth instead, then drawMoving, so each face gets the same pixels and
    // depth as drawing drawStill and drawMoving. Each still part (each drawStill) keeps copies
    // of its own. drawStillDepth may be null when drawMoving is null and the caller clears the
    // depth afterwards (a pass of still surroundings alone); once every face of such a part is
    // kept, its pass copies them straight into the cube map (with GL_ARB_copy_image) and leaves
    // the colour and depth buffers alone. A face whose pass starts with a current colour
    // other than opaque white draws drawStill (its pixels could differ from the copy's).
    // Leaves what renderCubeMap leaves and what the callbacks leave.
    void renderCubeMap(void (*drawStill)(), void (*drawStillDepth)(), void (*drawMoving)());

    // Multiplies the sphere's rotations (-90 about X, 1000 x reflectionPhase degrees about Z;
    // with spin also about Y and X) onto the current modelview matrix, without push or pop,
    // and draws the mirror sphere at the origin of the resulting space. Draws nothing (after
    // the rotations) without GL_ARB_fragment_program or when the programs did not load. A Cg
    // error while drawing is shown once per run.
    void draw(bool spin);

    // True when the Cg run time has no pending error; otherwise shows its text in an "ERROR"
    // box (at most once for errors met while drawing) and returns false.
    bool checkCgError();

    // The basis handed to the vertex program as X, Y, Z (its rows):
    // setBasis((1,0,0), (0,1,0), (0,0,-1)) x rotationY(-phase x 1000 deg) and, with spin,
    // x rotationZ(phase x 1000 deg) x rotationX(-phase x 1000 deg).
    static Mat4 reflectionBasis(float phase, bool spin);

    // Whether load left both programs and all parameters usable.
    bool programsUsable() const { return usable_; }
    uint32_t normalMapTexture() const { return normalMap_.name; }
    uint32_t cubeMapTexture() const { return cubeMap_.name; }

private:
    // The Cg context, programs, parameters and profiles; defined with the Cg run time in the
    // source file, so users of the effect see no Cg types. Always present.
    struct CgHandles;
    // The load steps on one of the two programs, which stop at its first failure.
    class ProgramSteps;

    // Draws the lower-left kCubeSize x kCubeSize pixels of the still copy of one face, without
    // depth; restores every state it sets.
    void pasteStillFace(uint32_t texture) const;

    TextureRecord normalMap_;
    TextureRecord cubeMap_;
    // The still surroundings' pixels of each face, made by the first pass with that still
    // part; a face's copy is kept by the first such pass that starts it with opaque white.
    struct StillPart {
        void (*draw)() = nullptr;
        TextureRecord faces[6];
        bool kept[6] = {};
    };
    // The copies of drawStill, made on its first pass.
    StillPart& stillPart(void (*drawStill)());
    // A pass of still surroundings alone whose faces are all kept and which starts with
    // opaque white: the copies go straight into the cube map's faces (false: not possible,
    // nothing done).
    bool copyKeptFaces(const StillPart& still) const;

    std::vector<std::unique_ptr<StillPart>> stillParts_;
    std::unique_ptr<CgHandles> cg_;

    bool usable_ = false;
    bool drawing_ = false;
    bool drawErrorShown_ = false;
};
