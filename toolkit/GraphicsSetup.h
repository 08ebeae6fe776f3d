// The renderer-init callback of the show and the GL objects it leaves for everything drawn
// after it: the extension entry points, the built-in display lists (textured sphere, ring
// segments, spark flare quad) and the trigonometric tables. The shared textures are in
// toolkit/SharedTextures.h, the extension table in toolkit/ExtensionTable.h.
#pragma once

#include <GL/gl.h>

#include <cstddef>

// Runs once inside the renderer's Init with the context current. In this order: loads
// "data2.zpk" (which stays loaded for LoadShowMusic and LoadAllScenes), checks the driver's
// extensions, sets the global GL state, loads the loading picture and "NormalRefmap.jpg",
// draws and presents the loading screen, loads the other four shared textures, builds the
// display lists and fills the tables. On failure returns false with LastErrorText set to the
// failing step's text, e.g. "Compiled Vertex Array Extension Unsupported.",
// "Can't Load Resource \"loading.jpg\"." (the entry is missing), the pack's fault
// (PackFailureText: missing, not a regular file, damaged), the folder and the system's reason
// when a picture cannot be written to a temporary file, or the pack and entry of a damaged
// picture (EntryFailureText).
// GL_NV_register_combiners is fetched when the driver offers it and never required: nothing
// draws with it. Needs ShowRenderer() set (toolkit/ShowContext.h).
bool InitializeGraphics();

class ExtensionTable;
// The failure text of the first required extension the table lacks, in the order of the
// checks (compiled vertex arrays, multitexture, cube maps, vertex programs, fragment
// programs), or null when all are present.
const char* missingRequiredExtensionText(const ExtensionTable& table);

// Draws the loading picture over the middle fifth of a black screen of width x height and
// presents it through the renderer. Leaves both matrices as they were.
void drawLoadingScreen(float width, float height);

// Display lists: entry 0 the textured sphere (radius 0.5, no normals, no colour), entries 1 to
// 12 the ring segments (normals, orange / dark red colour runs, alpha 0.6).
constexpr int kDisplayListCount = 13;
extern GLuint DisplayListTable[kDisplayListCount];
// The spark flare quad (0.6 x 0.6, bound to SparkFlareTexture); re-enables depth testing.
extern GLuint FlareQuadList;

// Sine and cosine of i tenths of a degree, i = 0 .. 3599.
constexpr std::size_t kTrigTableSize = 3600;
extern double SineTable[kTrigTableSize];
extern double CosineTable[kTrigTableSize];
// Fills both tables (done by InitializeGraphics; no GL needed).
void fillTrigTables();

// Extension entry points, null until InitializeGraphics fetched them.
using WglAllocateMemoryNVProc = void* (*)(GLsizei size, GLfloat readFrequency,
                                          GLfloat writeFrequency, GLfloat priority);
using WglFreeMemoryNVProc = void (*)(void* memory);
extern PFNGLLOCKARRAYSEXTPROC glLockArraysEXT;
extern PFNGLUNLOCKARRAYSEXTPROC glUnlockArraysEXT;
extern WglAllocateMemoryNVProc wglAllocateMemoryNV;
extern WglFreeMemoryNVProc wglFreeMemoryNV;
extern PFNGLVERTEXARRAYRANGENVPROC glVertexArrayRangeNV;
extern PFNGLCOMBINERINPUTNVPROC glCombinerInputNV;
extern PFNGLCOMBINEROUTPUTNVPROC glCombinerOutputNV;
extern PFNGLFINALCOMBINERINPUTNVPROC glFinalCombinerInputNV;
extern PFNGLCOMBINERPARAMETERFVNVPROC glCombinerParameterfvNV;
extern PFNGLCOMBINERPARAMETERFNVPROC glCombinerParameterfNV;
extern PFNGLCOMBINERPARAMETERIVNVPROC glCombinerParameterivNV;
extern PFNGLCOMBINERPARAMETERINVPROC glCombinerParameteriNV;
extern PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC glGetCombinerInputParameterfvNV;
extern PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC glGetCombinerInputParameterivNV;
extern PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC glGetCombinerOutputParameterfvNV;
extern PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC glGetCombinerOutputParameterivNV;
extern PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC glGetFinalCombinerInputParameterfvNV;
extern PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC glGetFinalCombinerInputParameterivNV;
