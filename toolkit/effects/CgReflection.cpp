/*
 * Draws a sphere through a pair of Cg programs that read a normal map and a cube map of the
 * surroundings. load compiles the programs, looks up their parameters and allocates the six cube
 * faces; renderCubeMap fills those faces by drawing the surroundings once per direction; draw
 * turns the sphere and passes the matrices, eye and basis rows to the programs. load must come
 * first, with a GL context current, and renderCubeMap must run before draw whenever the
 * surroundings have changed. Callers steer draw through the two globals, which it reads on each
 * call.
 */
#include "toolkit/effects/CgReflection.h"

#include "common/RendererInterface.h"
#include "common/SystemServices.h"
#include "resources/JpegTexture.h"
#include "resources/TempFile.h"
#include "toolkit/ExtensionTable.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/ShowContext.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

// draw turns by 1000 times this value in degrees, so 0.09 is a quarter turn.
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

// On the X and Z faces of a cube map the image's t axis runs towards -Y, so those views are drawn
// upside down. The negative Z row shows it: the camera already looks that way and only rolls by
// 180 degrees.
const CubeFace CubeFaceTable[6] = {
    {GL_TEXTURE_CUBE_MAP_POSITIVE_X, -90.0f, 0, 1, 0, true},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 90.0f, 0, 1, 0, true},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, -90.0f, 1, 0, 0, false},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 90.0f, 1, 0, 0, false},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 180.0f, 1, 0, 0, false},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 180.0f, 0, 0, 1, false},
};

} // namespace

CgReflection::CgReflection() = default;

CgReflection::~CgReflection() {
    if (context_ != nullptr) {
        // Destroying the context also frees the programs and parameters created in it, so they are
        // not released singly.
        cgDestroyContext(context_);
        context_ = nullptr;
    }
    // The texture records delete their names (cube map first, as declared last-to-first).
}

bool CgReflection::checkCgError() {
    CGerror error = cgGetError();
    if (error == CG_NO_ERROR) {
        return true;
    }
    // While loading, each error gets its own message box. While drawing, only the first does,
    // because draw runs repeatedly and a modal box on every call would block the show. cgGetError
    // clears the error it returns, so a later check sees only newer ones.
    if (!drawing_ || !drawErrorShown_) {
        MessageBoxA(nullptr, cgGetErrorString(error), "ERROR", MB_ICONERROR);
        drawErrorShown_ = drawErrorShown_ || drawing_;
    }
    return false;
}

bool CgReflection::load() {
    TempFile holder;
    bool ok = true;

    context_ = cgCreateContext();
    vertexProfile_ = cgGLGetLatestProfile(CG_GL_VERTEX);
    fragmentProfile_ = cgGLGetLatestProfile(CG_GL_FRAGMENT);
    cgGLSetOptimalOptions(vertexProfile_);
    cgGLSetOptimalOptions(fragmentProfile_);

    const char* path = holder.Extract(kVertexProgramEntry);
    vertexProgram_ =
        cgCreateProgramFromFile(context_, CG_SOURCE, path, vertexProfile_, nullptr, nullptr);
    // The check stands to the left of ok so that it still runs after an earlier failure and
    // reports this step's own error.
    ok = checkCgError() && ok;
    path = holder.Extract(kFragmentProgramEntry);
    fragmentProgram_ =
        cgCreateProgramFromFile(context_, CG_SOURCE, path, fragmentProfile_, nullptr, nullptr);
    ok = checkCgError() && ok;

    cgGLLoadProgram(vertexProgram_);
    ok = checkCgError() && ok;
    cgGLLoadProgram(fragmentProgram_);
    ok = checkCgError() && ok;

    mtrx4x4ObjToClip_ = cgGetNamedParameter(vertexProgram_, "mtrx4x4ObjToClip");
    ok = checkCgError() && ok;
    mtrx4x4ObjToWorld_ = cgGetNamedParameter(vertexProgram_, "mtrx4x4ObjToWorld");
    ok = checkCgError() && ok;
    pntEyePositionObjSpace_ = cgGetNamedParameter(vertexProgram_, "pntEyePositionObjSpace");
    ok = checkCgError() && ok;
    texNormalmap_ = cgGetNamedParameter(fragmentProgram_, "texNormalmap");
    ok = checkCgError() && ok;
    texReflection_ = cgGetNamedParameter(fragmentProgram_, "texReflection");
    ok = checkCgError() && ok;
    X_ = cgGetNamedParameter(vertexProgram_, "X");
    Y_ = cgGetNamedParameter(vertexProgram_, "Y");
    Z_ = cgGetNamedParameter(vertexProgram_, "Z");
    ok = checkCgError() && ok;

    // draw enables the profiles without binding again, so it relies on these two programs still
    // being bound.
    cgGLBindProgram(vertexProgram_);
    cgGLBindProgram(fragmentProgram_);
    // A program failure is recorded here and not in the return value: load still returns true, and
    // draw then leaves the sphere out.
    usable_ = ok && vertexProgram_ != nullptr && fragmentProgram_ != nullptr;

    loadJpegTexture(holder.Extract(kNormalMapEntry), normalMap_.name, GL_LINEAR, GL_LINEAR,
                    GL_TEXTURE_2D, GL_TEXTURE_2D);

    glEnable(GL_TEXTURE_CUBE_MAP);
    GLuint cube = 0;
    glGenTextures(1, &cube);
    cubeMap_.name = cube;
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    cubeMap_.width = kCubeSize;
    cubeMap_.height = kCubeSize;
    for (const CubeFace& face : CubeFaceTable) {
        // Null data only reserves storage, which glCopyTexSubImage2D needs to exist before it can
        // copy into a face.
        glTexImage2D(face.target, 0, GL_RGBA8, kCubeSize, kCubeSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glDisable(GL_TEXTURE_CUBE_MAP);
    return true;
}

// Draws each face into the lower left corner of the current framebuffer and copies it from there,
// so the frame's own picture has to be drawn afterwards. The callback must leave the matrix mode
// at modelview and the stacks balanced, because the next face resets whichever matrix is current.
void CgReflection::renderCubeMap(void (*drawEnvironment)()) {
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glViewport(0, 0, kCubeSize, kCubeSize);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // A square 90 degree view covers exactly one cube face, so the six together close without gaps
    // or overlap.
    gluPerspective(90.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);

    for (const CubeFace& face : CubeFaceTable) {
        // Only depth is cleared; colour from the previous face remains wherever the callback draws
        // nothing.
        glClear(GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glRotatef(face.angle, face.x, face.y, face.z);
        if (face.extraTurn) {
            glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
        }
        if (drawEnvironment != nullptr) {
            drawEnvironment();
        }
        // 2D texturing stays off from here on, so the callback has to enable it itself for every
        // face.
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_CUBE_MAP);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap_.name);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glCopyTexSubImage2D(face.target, 0, 0, 0, 0, 0, kCubeSize, kCubeSize);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glFlush();
    }

    // With a renderer set, the viewport becomes the full screen, whatever it was on entry; the
    // saved one returns only without a renderer.
    if (RendererInterface* renderer = ShowRenderer()) {
        glViewport(0, 0, static_cast<GLsizei>(renderer->GetWidth()),
                   static_cast<GLsizei>(renderer->GetHeight()));
    } else {
        glViewport(previousViewport[0], previousViewport[1], previousViewport[2],
                   previousViewport[3]);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Builds the basis for the vertex program from the same phase as draw's glRotatef calls, in
// radians instead of degrees: phase 0.09 gives 1.5708, a quarter turn. Without spin only the Y
// turn applies. A change to the turns in draw needs a matching change here.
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
    checkCgError();
    const float theta = 1000.0f * reflectionPhase;
    // These turns multiply the caller's modelview matrix and are not undone, even on the early
    // return below, so the caller has to save and restore it.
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

    cgGLSetTextureParameter(texNormalmap_, normalMap_.name);
    cgGLSetTextureParameter(texReflection_, cubeMap_.name);
    // Cg reads the GL matrices at the moment of these calls, so the turns above must already be
    // applied.
    cgGLSetStateMatrixParameter(mtrx4x4ObjToWorld_, CG_GL_MODELVIEW_MATRIX, CG_GL_MATRIX_IDENTITY);
    cgGLSetStateMatrixParameter(mtrx4x4ObjToClip_, CG_GL_MODELVIEW_PROJECTION_MATRIX,
                                CG_GL_MATRIX_IDENTITY);
    checkCgError();

    const Vec3 rows[3] = {m.row(0), m.row(1), m.row(2)};
    cgGLSetParameter3fv(pntEyePositionObjSpace_, &reflectionEye.x);
    // Passing the address of x hands over three floats, which relies on y and z following it
    // directly in Vec3.
    cgGLSetParameter3fv(X_, &rows[0].x);
    cgGLSetParameter3fv(Y_, &rows[1].x);
    cgGLSetParameter3fv(Z_, &rows[2].x);
    checkCgError();

    cgGLEnableProfile(vertexProfile_);
    cgGLEnableProfile(fragmentProfile_);
    checkCgError();

    cgGLEnableTextureParameter(texNormalmap_);
    cgGLEnableTextureParameter(texReflection_);
    glCallList(DisplayListTable[0]);
    checkCgError();

    // With the profiles left on, whatever is drawn next would still run through these programs.
    cgGLDisableProfile(fragmentProfile_);
    cgGLDisableProfile(vertexProfile_);
    cgGLDisableTextureParameter(texNormalmap_);
    cgGLDisableTextureParameter(texReflection_);
    drawing_ = false;
}
