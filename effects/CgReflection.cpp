/*
 * Fills a cube map with six views from the origin and draws a sphere through a Cg program pair
 * that gets this cube map and a normal map. load comes first: the cube passes copy into the
 * texture it makes, and draw runs the programs it bound. renderCubeMap works in a corner of the
 * frame's own buffers, so it belongs before the frame's drawing. Copies of still surroundings,
 * keyed by callback, pass from one cube pass to the next, while draw and reflectionBasis share the
 * phase and the spin choice.
 */
#include "effects/CgReflection.h"

#include "common/RendererInterface.h"
#include "platform/cg/Cg.h"
#include "common/SystemServices.h"
#include "resources/JpegTexture.h"
#include "resources/TempFile.h"
#include "toolkit/ExtensionTable.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/ShowContext.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

// One unit stands for 1000 degrees, so a phase of 0.36 is a full turn. Growing by 0.024 a second
// it turns the sphere 24 degrees a second, once round in 15 seconds.
float reflectionPhase = 0.0f;
Vec3 reflectionEye(0.0f, 0.0f, 1.0f);

namespace {

constexpr uint16_t kVertexProgramEntry = 33;
constexpr uint16_t kFragmentProgramEntry = 32;
constexpr uint16_t kNormalMapEntry = 9;
constexpr double kPhaseToRadians = 17.453292519943297; // 1000 x pi / 180

// Each face target and the rotation that turns the camera towards it; the first two rows
// get a further 180 degrees about Z.
struct CubeFace {
    GLenum target;
    float angle;
    float x, y, z;
    bool extraTurn;
};

// The row order must stay +X, -X, +Y, -Y, +Z, -Z, because copyKeptFaces uses the row index as the
// cube map layer. In the first row the point (1, 0, 0) goes to (-1, 0, 0) by the Z turn, then to
// (0, 0, -1) by the Y turn: straight ahead of the camera. World up comes out pointing down, as the
// cube map's side faces need it.
const CubeFace CubeFaceTable[6] = {
    {GL_TEXTURE_CUBE_MAP_POSITIVE_X, -90.0f, 0, 1, 0, true},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 90.0f, 0, 1, 0, true},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, -90.0f, 1, 0, 0, false},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 90.0f, 1, 0, 0, false},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 180.0f, 1, 0, 0, false},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 180.0f, 0, 0, 1, false},
};

} // namespace

// Programs and parameters belong to the context, so destroying the context is their only release;
// every other handle here is dead after that.
struct CgReflection::CgHandles {
    CGcontext context = nullptr;
    CGprogram vertexProgram = nullptr;
    CGparameter mtrx4x4ObjToWorld = nullptr;
    CGparameter pntEyePositionObjSpace = nullptr;
    CGparameter texNormalmap = nullptr;
    CGparameter texReflection = nullptr;
    CGparameter Y = nullptr;
    CGparameter Z = nullptr;
    CGparameter X = nullptr;
    CGparameter mtrx4x4ObjToClip = nullptr;
    CGprofile vertexProfile = CG_PROFILE_UNKNOWN;
    CGprofile fragmentProfile = CG_PROFILE_UNKNOWN;
    CGprogram fragmentProgram = nullptr;
};

CgReflection::CgReflection() : cg_(std::make_unique<CgHandles>()) {}

CgReflection::~CgReflection() {
    // This body runs before the members are destroyed, so the context goes before the textures. It
    // is null when load never ran.
    if (cg_->context != nullptr) {
        cgDestroyContext(cg_->context);
        cg_->context = nullptr;
    }
    // The texture records delete their names (cube map first, as declared last-to-first).
}

bool CgReflection::checkCgError() {
    // cgGetError also resets the error, so each one is reported by a single call and a second call
    // in a row returns true.
    CGerror error = cgGetError();
    if (error == CG_NO_ERROR) {
        return true;
    }
    // Outside draw every error gets its box. Inside draw only the first does, because a modal box
    // on every frame would halt the show.
    if (!drawing_ || !drawErrorShown_) {
        MessageBoxA(nullptr, cgGetErrorString(error), "ERROR", MB_ICONERROR);
        // An error met outside draw leaves the flag alone, so the first drawing error still gets
        // its box.
        drawErrorShown_ = drawErrorShown_ || drawing_;
    }
    return false;
}

// The steps of load on one program stop at its first failure: each later call on an invalid
// handle would raise an error of its own, and the first one's text is the one that explains.
class CgReflection::ProgramSteps {
public:
    // The program is held by reference, so create writes its handle straight into CgHandles.
    ProgramSteps(CgReflection& effect, CGprogram& program) : effect_(effect), program_(program) {}

    // The first step, hence no test of ok_. The null entry name selects the function main, and the
    // null argument list passes no compiler options.
    void create(const char* path, CGprofile profile) {
        program_ = cgCreateProgramFromFile(effect_.cg_->context, CG_SOURCE, path, profile, nullptr,
                                           nullptr);
        check();
    }
    void loadProgram() {
        if (ok_) {
            cgGLLoadProgram(program_);
            check();
        }
    }
    void find(CGparameter& parameter, const char* name) {
        if (ok_) {
            parameter = cgGetNamedParameter(program_, name);
            check();
        }
    }
    // One check covers the whole group, so several failing names give one box at most.
    void findAll(CGparameter* const* parameters, const char* const* names, int count) {
        if (ok_) {
            for (int i = 0; i < count; ++i) {
                *parameters[i] = cgGetNamedParameter(program_, names[i]);
            }
            check();
        }
    }
    void bind() {
        if (ok_) {
            cgGLBindProgram(program_);
        }
    }
    // The null test catches a program that was not created although no error was reported.
    bool usable() const { return ok_ && program_ != nullptr; }

private:
    // checkCgError stands first so that a pending error is read and reset even after a failure;
    // with the operands swapped the short circuit would skip it. Once false, ok_ stays false.
    void check() { ok_ = effect_.checkCgError() && ok_; }

    CgReflection& effect_;
    CGprogram& program_;
    bool ok_ = true;
};

// Needs a current GL context. A failed program does not end the function: the textures are still
// made, so the cube passes work without the programs.
bool CgReflection::load() {
    TempFile holder;

    cg_->context = cgCreateContext();
    cg_->vertexProfile = cgGLGetLatestProfile(CG_GL_VERTEX);
    cg_->fragmentProfile = cgGLGetLatestProfile(CG_GL_FRAGMENT);
    // These choose compiler options for the profiles, so they have to come before the programs are
    // created.
    cgGLSetOptimalOptions(cg_->vertexProfile);
    cgGLSetOptimalOptions(cg_->fragmentProfile);

    ProgramSteps vertex(*this, cg_->vertexProgram);
    ProgramSteps fragment(*this, cg_->fragmentProgram);
    // Each path is used up by its call before holder extracts the next entry, so nothing relies on
    // an earlier path still being valid.
    vertex.create(holder.Extract(kVertexProgramEntry), cg_->vertexProfile);
    fragment.create(holder.Extract(kFragmentProgramEntry), cg_->fragmentProfile);

    vertex.loadProgram();
    fragment.loadProgram();

    vertex.find(cg_->mtrx4x4ObjToClip, "mtrx4x4ObjToClip");
    vertex.find(cg_->mtrx4x4ObjToWorld, "mtrx4x4ObjToWorld");
    vertex.find(cg_->pntEyePositionObjSpace, "pntEyePositionObjSpace");
    fragment.find(cg_->texNormalmap, "texNormalmap");
    fragment.find(cg_->texReflection, "texReflection");
    // CgHandles declares these as Y, Z, X, so the pairing rests on these two arrays alone: entry i
    // of axes receives the parameter named by entry i of axisNames.
    CGparameter* const axes[3] = {&cg_->X, &cg_->Y, &cg_->Z};
    const char* const axisNames[3] = {"X", "Y", "Z"};
    vertex.findAll(axes, axisNames, 3);

    vertex.bind();
    fragment.bind();
    usable_ = vertex.usable() && fragment.usable();

    loadJpegTexture(holder.Extract(kNormalMapEntry), normalMap_.name, GL_LINEAR, GL_LINEAR,
                    GL_TEXTURE_2D, GL_TEXTURE_2D);

    glEnable(GL_TEXTURE_CUBE_MAP);
    GLuint cube = 0;
    glGenTextures(1, &cube);
    cubeMap_.name = cube;
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    // Only level 0 exists, and the default minifying filter expects mipmaps; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    cubeMap_.width = kCubeSize;
    cubeMap_.height = kCubeSize;
    // The null pointer reserves storage without filling it, so the faces hold undefined pixels
    // until the first cube pass. All six need the same size and format for the cube map to be
    // complete.
    for (const CubeFace& face : CubeFaceTable) {
        glTexImage2D(face.target, 0, GL_RGBA8, kCubeSize, kCubeSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glDisable(GL_TEXTURE_CUBE_MAP);
    return true;
}

// With no still callback no copies are made, and the whole surroundings are drawn anew for every
// face as the moving part.
void CgReflection::renderCubeMap(void (*drawEnvironment)()) {
    renderCubeMap(nullptr, nullptr, drawEnvironment);
}

void CgReflection::pasteStillFace(uint32_t texture) const {
    // The texture group holds the binding and the environment mode; the current group holds the
    // texture coordinate that the quad changes.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    // With the depth test off GL writes no depth either, so the quad leaves the depth to
    // drawStillDepth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // An enabled cube map would take precedence over the 2D texture on the same unit.
    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The unit square fills the 256 x 256 viewport, so each pixel centre falls on a texel centre:
    // pixel 10 samples at 10.5 / 256, the middle of texel 10. The copy goes back unscaled and
    // unflipped.
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The pushed groups do not include the matrix mode, so it is set by hand; the callbacks that
    // follow need modelview current.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// The function's address is the key, and nothing resets kept. A callback given as drawStill must
// therefore go on drawing the same pixels for as long as the effect lives.
CgReflection::StillPart& CgReflection::stillPart(void (*drawStill)()) {
    for (const std::unique_ptr<StillPart>& part : stillParts_) {
        if (part->draw == drawStill) {
            return *part;
        }
    }
    // Parts are allocated one by one, so a reference handed out earlier stays valid when the
    // vector grows.
    stillParts_.push_back(std::make_unique<StillPart>());
    StillPart& part = *stillParts_.back();
    part.draw = drawStill;
    glPushAttrib(GL_TEXTURE_BIT);
    for (TextureRecord& still : part.faces) {
        GLuint name = 0;
        glGenTextures(1, &name);
        still.name = name;
        still.width = kCubeSize;
        still.height = kCubeSize;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kCubeSize, kCubeSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glPopAttrib();
    return part;
}

bool CgReflection::copyKeptFaces(const StillPart& still) const {
    GLfloat colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    const bool white =
        colour[0] == 1.0f && colour[1] == 1.0f && colour[2] == 1.0f && colour[3] == 1.0f;
    if (!white || !ExtensionTable::instance().offers("GL_ARB_copy_image")) {
        return false;
    }
    // The extension being listed does not guarantee an entry point, so the pointer is tested as
    // well. The lookup needs a current context.
    const auto copyImage =
        reinterpret_cast<PFNGLCOPYIMAGESUBDATAPROC>(wglGetProcAddress("glCopyImageSubData"));
    if (copyImage == nullptr) {
        return false;
    }
    for (const bool kept : still.kept) {
        if (!kept) {
            return false;
        }
    }
    // Index f selects the layer of the cube map. Source and destination are both RGBA8 of the same
    // size, so this is a plain texel copy that bypasses the frame buffer.
    for (int f = 0; f < 6; ++f) {
        copyImage(still.faces[f].name, GL_TEXTURE_2D, 0, 0, 0, 0, cubeMap_.name,
                  GL_TEXTURE_CUBE_MAP, 0, 0, 0, f, kCubeSize, kCubeSize, 1);
    }
    // Leaves the viewport as the full pass would. Without a renderer nothing is needed, since this
    // path has not changed it.
    if (RendererInterface* renderer = ShowRenderer()) {
        glViewport(0, 0, static_cast<GLsizei>(renderer->GetWidth()),
                   static_cast<GLsizei>(renderer->GetHeight()));
    }
    return true;
}

void CgReflection::renderCubeMap(void (*drawStill)(), void (*drawStillDepth)(),
                                 void (*drawMoving)()) {
    StillPart* still = drawStill != nullptr ? &stillPart(drawStill) : nullptr;
    // The short way is open only when no depth and no moving part is asked for, since it draws
    // nothing.
    if (still != nullptr && drawStillDepth == nullptr && drawMoving == nullptr &&
        copyKeptFaces(*still)) {
        return;
    }
    // The faces are whole whatever scissor is set (the start-up warm-up cuts its frames to a
    // corner; the faces it keeps are used by the show).
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glViewport(0, 0, kCubeSize, kCubeSize);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // A square 90 degree view covers exactly one cube face, so the six meet without gap or
    // overlap. Surroundings nearer than 1 or farther than 100 units along the view are cut off.
    gluPerspective(90.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);

    for (int f = 0; f < 6; ++f) {
        const CubeFace& face = CubeFaceTable[f];
        // This clears the depth of the whole window, not just the corner. Colour is not cleared,
        // so pixels that the surroundings leave uncovered keep what the face before had there.
        glClear(GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glRotatef(face.angle, face.x, face.y, face.z);
        if (face.extraTurn) {
            glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
        }
        if (still != nullptr) {
            // Read again for every face, because the callbacks may change the current colour.
            GLfloat colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            glGetFloatv(GL_CURRENT_COLOR, colour);
            const bool white =
                colour[0] == 1.0f && colour[1] == 1.0f && colour[2] == 1.0f && colour[3] == 1.0f;

            if (white && still->kept[f]) {
                pasteStillFace(still->faces[f].name);
                if (drawStillDepth != nullptr) {
                    drawStillDepth();
                }
            } else {
                drawStill();
            }
            // The copy is taken before drawMoving, or moving things would be frozen into it. A
            // face started in another colour is drawn but not kept, and a later pass may still
            // keep it.
            if (white && !still->kept[f]) {
                // Restoring the binding lets drawMoving find the texture state that drawStill
                // left.
                glPushAttrib(GL_TEXTURE_BIT);
                glBindTexture(GL_TEXTURE_2D, still->faces[f].name);
                glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kCubeSize, kCubeSize);
                glPopAttrib();
                still->kept[f] = true;
            }
        }
        if (drawMoving != nullptr) {
            drawMoving();
        }
        // This stays off, so from the second face on a callback that uses 2D textures has to
        // enable them itself.
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_CUBE_MAP);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap_.name);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glCopyTexSubImage2D(face.target, 0, 0, 0, 0, 0, kCubeSize, kCubeSize);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glFlush();
    }

    if (RendererInterface* renderer = ShowRenderer()) {
        glViewport(0, 0, static_cast<GLsizei>(renderer->GetWidth()),
                   static_cast<GLsizei>(renderer->GetHeight()));
    } else {
        glViewport(previousViewport[0], previousViewport[1], previousViewport[2],
                   previousViewport[3]);
    }
    // Modelview is popped last so that it is the current matrix mode on return.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Touches no GL state. A phase of 0.09 gives 90 degrees, or 1.571 radians. The turns use the same
// angle and spin switch as those in draw, so the two sets have to be changed together.
Mat4 CgReflection::reflectionBasis(float phase, bool spin) {
    const double theta = static_cast<double>(phase) * kPhaseToRadians;
    Mat4 m;
    m.setBasis(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1));
    Mat4 turn;
    turn.setRotationY(-theta);
    m.multiply(turn);
    if (spin) {
        turn.setRotationZ(theta);
        m.multiply(turn);
        turn.setRotationX(-theta);
        m.multiply(turn);
    }
    return m;
}

void CgReflection::draw(bool spin) {
    drawing_ = true;
    // Collects an error left by earlier Cg calls, such as the unchecked binds in load, so that the
    // later checks concern this draw.
    checkCgError();
    const float theta = 1000.0f * reflectionPhase;
    // The rotations come before the early return, so the caller finds the same modelview matrix
    // whether or not the sphere is drawn.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(theta, 0.0f, 0.0f, 1.0f);
    if (spin) {
        glRotatef(-theta, 0.0f, 1.0f, 0.0f);
        glRotatef(theta, 1.0f, 0.0f, 0.0f);
    }
    const Mat4 m = reflectionBasis(reflectionPhase, spin);
    if (!HasExtension("GL_ARB_fragment_program") || !usable_) {
        drawing_ = false;
        return;
    }

    cgGLSetTextureParameter(cg_->texNormalmap, normalMap_.name);
    cgGLSetTextureParameter(cg_->texReflection, cubeMap_.name);
    // Cg reads the GL matrices at the moment of the call, so the rotations must already be in
    // place. mtrx4x4ObjToWorld gets the full modelview matrix, with whatever camera transform the
    // caller put there.
    cgGLSetStateMatrixParameter(cg_->mtrx4x4ObjToWorld, CG_GL_MODELVIEW_MATRIX,
                                CG_GL_MATRIX_IDENTITY);
    cgGLSetStateMatrixParameter(cg_->mtrx4x4ObjToClip, CG_GL_MODELVIEW_PROJECTION_MATRIX,
                                CG_GL_MATRIX_IDENTITY);
    checkCgError();

    // Local copies give the calls below three consecutive floats to point at.
    const Vec3 rows[3] = {m.row(0), m.row(1), m.row(2)};
    cgGLSetParameter3fv(cg_->pntEyePositionObjSpace, &reflectionEye.x);
    cgGLSetParameter3fv(cg_->X, &rows[0].x);
    cgGLSetParameter3fv(cg_->Y, &rows[1].x);
    cgGLSetParameter3fv(cg_->Z, &rows[2].x);
    checkCgError();

    cgGLEnableProfile(cg_->vertexProfile);
    cgGLEnableProfile(cg_->fragmentProfile);
    checkCgError();

    cgGLEnableTextureParameter(cg_->texNormalmap);
    cgGLEnableTextureParameter(cg_->texReflection);
    // No program is bound here: the list runs with the pair bound in load, which must still be the
    // current one for both profiles.
    glCallList(DisplayListTable[0]);
    checkCgError();

    // With the profiles off, later drawing goes back to the fixed pipeline.
    cgGLDisableProfile(cg_->fragmentProfile);
    cgGLDisableProfile(cg_->vertexProfile);
    cgGLDisableTextureParameter(cg_->texNormalmap);
    cgGLDisableTextureParameter(cg_->texReflection);
    drawing_ = false;
}
