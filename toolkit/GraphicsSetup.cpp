/*
 * Brings OpenGL from a fresh context to the state the show draws with. InitializeGraphics opens
 * the pack, marks the driver's extensions, sets the fixed state, fetches entry points and refuses
 * a driver that lacks a required extension. It then loads the pictures, showing a loading screen
 * after the first two, and last builds the display lists and the sine and cosine tables. The first
 * failure puts its reason in LastErrorText and returns false; steps already done are not undone.
 * The context must be current throughout.
 */
#include "toolkit/GraphicsSetup.h"

#include <cmath>
#include <string>

#include "common/RendererInterface.h"
#include "common/SystemServices.h"
#include "resources/DataPack.h"
#include "resources/JpegTexture.h"
#include "resources/LoadFailureText.h"
#include "resources/TempFile.h"
#include "toolkit/BuiltinGeometry.h"
#include "toolkit/ExtensionTable.h"
#include "toolkit/SharedTextures.h"
#include "toolkit/ShowContext.h"
#include "math/Overlay2D.h"

// Entry 0 is the sphere and entries 1 to 12 are the ring segments; an entry is 0 until its list is
// built.
GLuint DisplayListTable[kDisplayListCount] = {};
GLuint FlareQuadList = 0;
// Index i stands for i tenths of a degree, so entry 900 is for 90 degrees. The values are 0 until
// fillTrigTables has run.
double SineTable[kTrigTableSize] = {};
double CosineTable[kTrigTableSize] = {};

// Null until fetched, and null after a fetch the driver cannot answer. The range and combiner
// pointers are fetched only when their extension is listed, so code that uses them has to check
// first.
PFNGLLOCKARRAYSEXTPROC glLockArraysEXT = nullptr;
PFNGLUNLOCKARRAYSEXTPROC glUnlockArraysEXT = nullptr;
WglAllocateMemoryNVProc wglAllocateMemoryNV = nullptr;
WglFreeMemoryNVProc wglFreeMemoryNV = nullptr;
PFNGLVERTEXARRAYRANGENVPROC glVertexArrayRangeNV = nullptr;
PFNGLCOMBINERINPUTNVPROC glCombinerInputNV = nullptr;
PFNGLCOMBINEROUTPUTNVPROC glCombinerOutputNV = nullptr;
PFNGLFINALCOMBINERINPUTNVPROC glFinalCombinerInputNV = nullptr;
PFNGLCOMBINERPARAMETERFVNVPROC glCombinerParameterfvNV = nullptr;
PFNGLCOMBINERPARAMETERFNVPROC glCombinerParameterfNV = nullptr;
PFNGLCOMBINERPARAMETERIVNVPROC glCombinerParameterivNV = nullptr;
PFNGLCOMBINERPARAMETERINVPROC glCombinerParameteriNV = nullptr;
PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC glGetCombinerInputParameterfvNV = nullptr;
PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC glGetCombinerInputParameterivNV = nullptr;
PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC glGetCombinerOutputParameterfvNV = nullptr;
PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC glGetCombinerOutputParameterivNV = nullptr;
PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC glGetFinalCombinerInputParameterfvNV = nullptr;
PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC glGetFinalCombinerInputParameterivNV = nullptr;

namespace {

// Fetches one entry point into its typed pointer; true when the driver has it.
template <typename Function> bool fetch(Function& target, const char* name) {
    target = reinterpret_cast<Function>(wglGetProcAddress(name));
    return target != nullptr;
}

// Storage that outlives loadShared: the text handed to fail would end with the function if it
// lived in a local string.
std::string missingResourceText;

bool fail(const char* text) {
    LastErrorText = text;
    return false;
}

bool fetchVertexArrayRange() {
    bool all = fetch(wglAllocateMemoryNV, "wglAllocateMemoryNV");
    // fetch stands left of && so that it runs even after an earlier miss; with the operands
    // swapped, the remaining pointers would be skipped. fetchRegisterCombiners keeps the same
    // order.
    all = fetch(wglFreeMemoryNV, "wglFreeMemoryNV") && all;
    return fetch(glVertexArrayRangeNV, "glVertexArrayRangeNV") && all;
}

bool fetchRegisterCombiners() {
    bool all = fetch(glCombinerInputNV, "glCombinerInputNV");
    all = fetch(glCombinerOutputNV, "glCombinerOutputNV") && all;
    all = fetch(glFinalCombinerInputNV, "glFinalCombinerInputNV") && all;
    all = fetch(glCombinerParameterfvNV, "glCombinerParameterfvNV") && all;
    all = fetch(glCombinerParameterfNV, "glCombinerParameterfNV") && all;
    all = fetch(glCombinerParameterivNV, "glCombinerParameterivNV") && all;
    all = fetch(glCombinerParameteriNV, "glCombinerParameteriNV") && all;
    all = fetch(glGetCombinerInputParameterfvNV, "glGetCombinerInputParameterfvNV") && all;
    all = fetch(glGetCombinerInputParameterivNV, "glGetCombinerInputParameterivNV") && all;
    all = fetch(glGetCombinerOutputParameterfvNV, "glGetCombinerOutputParameterfvNV") && all;
    all = fetch(glGetCombinerOutputParameterivNV, "glGetCombinerOutputParameterivNV") && all;
    all =
        fetch(glGetFinalCombinerInputParameterfvNV, "glGetFinalCombinerInputParameterfvNV") && all;
    return fetch(glGetFinalCombinerInputParameterivNV, "glGetFinalCombinerInputParameterivNV") &&
           all;
}

void setGlobalState() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    // GL_LEQUAL lets a later pass draw at the same depth as an earlier one. The sphere-map modes
    // below are only chosen here; texture generation itself is not enabled.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_COLOR_MATERIAL);
}

// Loads one shared texture from its pack entry through the holder. False with LastErrorText
// set: "Can't Load Resource \"<name>\"." when the entry is missing, the folder and the
// system's reason when it cannot be written out, the pack and the entry when the picture is
// damaged.
bool loadShared(TempFile& holder, uint16_t entry, TextureRecord& texture, const char* name) {
    uint32_t size = 0;
    // Checked first so that a missing entry gets its own message and is not reported as a failed
    // extraction.
    if (PackEntryData(entry, size) == nullptr) {
        missingResourceText = std::string("Can't Load Resource \"") + name + "\".";
        return fail(missingResourceText.c_str());
    }
    const char* path = holder.Extract(entry);
    if (path != nullptr &&
        loadJpegTexture(path, texture.name, GL_LINEAR, GL_LINEAR, GL_TEXTURE_2D, GL_TEXTURE_2D)) {
        return true;
    }
    const std::string kind = std::string("JPEG picture \"") + name + "\"";
    return fail(
        EntryFailureText(path, kind.c_str(), "it is not a JPEG picture the decoder can read"));
}

// Twelve ring lists; the colour runs carry over from one list to the next, so a list that
// starts inside a run records no colour before its first triangles.
void buildRingLists() {
    // glGenLists returns the first of 12 consecutive names, so list k is first + k. With 36
    // triangles each, k = 1 covers triangles 36 to 71, and the twelve together use up all 432.
    const GLuint first = glGenLists(12);
    for (std::size_t k = 0; k < 12; ++k) {
        DisplayListTable[k + 1] = first + static_cast<GLuint>(k);
        glNewList(DisplayListTable[k + 1], GL_COMPILE);
        glBegin(GL_TRIANGLES);
        for (std::size_t j = k * kRingTrianglesPerList; j < (k + 1) * kRingTrianglesPerList; ++j) {
            if (ringRunStartsAt(j)) {
                glEnd();
                // The index is read only where a run starts, because ringColourOf gives -1 past
                // the runs. A list that records no colour at its start is drawn in whatever colour
                // is current, so it depends on what was drawn before it.
                const float* colour = kRingColours[ringColourOf(j)];
                glColor4f(colour[0], colour[1], colour[2], 0.6f);
                glBegin(GL_TRIANGLES);
            }
            const RingTriangle& triangle = kRingTriangles[j];
            for (int corner = 0; corner < 3; ++corner) {
                glNormal3fv(kRingNormals[triangle.normal[corner]]);
                glVertex3fv(kRingVertices[triangle.vertex[corner]]);
            }
        }
        glEnd();
        glEndList();
    }
    // The colours inside the lists are only recorded under GL_COMPILE; this call is outside them
    // and takes effect at once.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void buildSphereList() {
    DisplayListTable[0] = glGenLists(1);
    glNewList(DisplayListTable[0], GL_COMPILE);
    glBegin(GL_TRIANGLES);
    // The test comes before the decrement, so j runs from 319 down to 0 and the unsigned index
    // does not wrap inside the loop.
    for (std::size_t j = kSphereTriangleCount; j-- > 0;) {
        const SphereTriangle& triangle = kSphereTriangles[j];
        for (int corner = 0; corner < 3; ++corner) {
            glTexCoord2fv(kSphereTexCoords[triangle.texCoord[corner]]);
            glVertex3fv(kSphereVertices[triangle.vertex[corner]]);
        }
    }
    glEnd();
    glEndList();
}

void buildFlareQuadList() {
    FlareQuadList = glGenLists(1);
    glNewList(FlareQuadList, GL_COMPILE);
    // The list stores the texture's name as it is now, so spark_flare.jpg must be loaded before
    // this runs. Calling the list leaves this texture bound, the colour white and the depth test
    // on, whatever they were before.
    glBindTexture(GL_TEXTURE_2D, SparkFlareTexture.name);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(0.3f, 0.3f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-0.3f, 0.3f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(0.3f, -0.3f, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-0.3f, -0.3f, 0.0f);
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glEndList();
}

} // namespace

const char* missingRequiredExtensionText(const ExtensionTable& table) {
    static constexpr struct {
        const char* name;
        const char* text;
    } kRequired[] = {
        {"GL_EXT_compiled_vertex_array", "Compiled Vertex Array Extension Unsupported."},
        {"GL_ARB_multitexture", "Multitexture Extension Unsupported."},
        {"GL_ARB_texture_cube_map", "Cube Mapping Unsupported."},
        {"GL_ARB_vertex_program", "Vertex Program Unsupported."},
        {"GL_ARB_fragment_program", "Fragment Program Unsupported."},
    };
    for (const auto& required : kRequired) {
        if (!table.has(required.name)) {
            return required.text;
        }
    }
    return nullptr;
}

void fillTrigTables() {
    // 0.1 is the single-precision constant and the degree factor the double one; the product
    // is formed in long double.
    constexpr float kTenth = 0.1f;
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    for (std::size_t i = 0; i < kTrigTableSize; ++i) {
        // The single-precision 0.1 is slightly above 0.1, so entry 900 is for about 90.0000013
        // degrees and its cosine is about -2.3e-8. A double 0.1 would change the tables.
        const long double angle = static_cast<long double>(i) * kTenth * kRadiansPerDegree;
        CosineTable[i] = static_cast<double>(std::cos(angle));
        SineTable[i] = static_cast<double>(std::sin(angle));
    }
}

void drawLoadingScreen(float width, float height) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin2D(0.0f, 0.0f, width, height);
    glBindTexture(GL_TEXTURE_2D, LoadingTexture.name);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    // The picture fills the middle fifth in each direction: at 800 by 600 it spans x from 320 to
    // 480 and y from 240 to 360.
    glVertex2f(0.4f * width, 0.4f * height);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(0.6f * width, 0.4f * height);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(0.6f * width, 0.6f * height);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.4f * width, 0.6f * height);
    glEnd();
    end2D();
    if (RendererInterface* renderer = ShowRenderer()) {
        renderer->Present();
    }
}

bool InitializeGraphics() {
    if (!LoadShowPack("data2.zpk")) {
        return fail(PackFailureText());
    }

    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    if (extensions == nullptr) {
        return fail("Can't Load GL Extensions String.");
    }
    ExtensionTable& table = ExtensionTable::instance();
    table.reset();
    table.markPresent(reinterpret_cast<const char*>(extensions));

    setGlobalState();

    if (table.has("GL_NV_vertex_array_range")) {
        fetchVertexArrayRange();
    }
    // Worked out here but reported after the lock functions are fetched. A driver that lists
    // compiled vertex arrays without providing those functions gets that message, even if it also
    // lacks multitexture.
    const char* missing = missingRequiredExtensionText(table);
    if (!table.has("GL_EXT_compiled_vertex_array") || !fetch(glLockArraysEXT, "glLockArraysEXT") ||
        !fetch(glUnlockArraysEXT, "glUnlockArraysEXT")) {
        return fail("Compiled Vertex Array Extension Unsupported.");
    }
    // Nothing in the show draws with the register combiners, so a driver without them is
    // accepted; their entry points are fetched when offered.
    if (table.has("GL_NV_register_combiners")) {
        fetchRegisterCombiners();
    }
    if (missing != nullptr) {
        return fail(missing);
    }

    // One holder for all six pictures; it removes the last temporary file on every return.
    TempFile holder;
    if (!loadShared(holder, 0, LoadingTexture, "loading.jpg")) {
        return false;
    }
    if (!loadShared(holder, 35, NormalRefmapTexture, "NormalRefmap.jpg")) {
        return false;
    }

    RendererInterface* renderer = ShowRenderer();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Without a renderer the viewport's width and height, its third and fourth values, are used.
    const float width = renderer != nullptr ? static_cast<float>(renderer->GetWidth())
                                            : static_cast<float>(viewport[2]);
    const float height = renderer != nullptr ? static_cast<float>(renderer->GetHeight())
                                             : static_cast<float>(viewport[3]);
    // LoadingTexture has to be loaded by now. Drawing at this point puts the picture up before the
    // other four are extracted and decoded.
    drawLoadingScreen(width, height);

    if (!loadShared(holder, 17, EnergyTexture, "energy.jpg")) {
        return false;
    }
    if (!loadShared(holder, 28, RefmapTexture, "refmap.jpg")) {
        return false;
    }
    if (!loadShared(holder, 31, SparkTexture, "spark.jpg")) {
        return false;
    }
    if (!loadShared(holder, 25, SparkFlareTexture, "spark_flare.jpg")) {
        return false;
    }

    buildRingLists();
    buildSphereList();
    buildFlareQuadList();
    fillTrigTables();
    return true;
}
