// The Cg run time of the reflection effect, written for this engine: a compiler for the
// subset of the Cg language that our two program texts use, translated to GLSL 1.20 and
// handed to the driver through the OpenGL 2.0 shader entry points.
//
// What it covers:
//   contexts             cgCreateContext, cgDestroyContext (releases the context's programs)
//   programs             cgCreateProgramFromFile (CG_SOURCE only), cgGLLoadProgram,
//                        cgGLBindProgram
//   profiles             cgGLGetLatestProfile (CG_PROFILE_GLSLV / CG_PROFILE_GLSLF),
//                        cgGLSetOptimalOptions (accepted, nothing to tune),
//                        cgGLEnableProfile, cgGLDisableProfile
//   parameters           cgGetNamedParameter, cgGLSetParameter3fv, cgGLSetStateMatrixParameter,
//                        cgGLSetTextureParameter, cgGLEnable/DisableTextureParameter
//   errors               cgGetError (returns and clears), cgGetErrorString, cgGetLastListing
//
// How it behaves:
//   - Programs are bound one per profile; the GL program object of the vertex/fragment pair
//     is linked (once per pair, cached) when the profiles are enabled. Parameter values are
//     cached on the parameter and uploaded whenever a program that uses them becomes
//     current, so they may be set before the profiles are enabled.
//   - A parameter declared in the text but dropped by the driver's compiler is a valid handle
//     whose setting does nothing.
//   - Sampler parameters get fixed texture units: fragment samplers from unit 0 in the order
//     they are declared, vertex samplers from unit 8. Enabling a texture parameter binds its
//     texture on its unit and restores the active texture unit afterwards.
//   - cgGLSetStateMatrixParameter captures the GL matrix at the moment of the call. With
//     CG_GL_MATRIX_IDENTITY, mul(M, v) in the program computes exactly what GL computes with
//     that matrix current: M times the column vector v.
//   - Every failure sets the pending error (the first one since the last cgGetError) and
//     returns softly: a null handle, or nothing done.
#pragma once

struct CgContextRecord;
struct CgProgramRecord;
struct CgParameterRecord;

using CGcontext = CgContextRecord*;
using CGprogram = CgProgramRecord*;
using CGparameter = CgParameterRecord*;
using CGbool = int;

enum CGenum {
    CG_UNKNOWN = 0,
    CG_SOURCE = 1, // program text to compile
    CG_OBJECT = 2, // precompiled object code: not offered by this run time
};

enum CGprofile {
    CG_PROFILE_UNKNOWN = 0,
    CG_PROFILE_GLSLV = 1, // GLSL 1.20 vertex shader
    CG_PROFILE_GLSLF = 2, // GLSL 1.20 fragment shader
};

enum CGGLenum {
    CG_GL_VERTEX = 1,
    CG_GL_FRAGMENT = 2,

    CG_GL_MODELVIEW_MATRIX = 16,
    CG_GL_PROJECTION_MATRIX = 17,
    CG_GL_TEXTURE_MATRIX = 18,
    CG_GL_MODELVIEW_PROJECTION_MATRIX = 19,

    CG_GL_MATRIX_IDENTITY = 32,
    CG_GL_MATRIX_TRANSPOSE = 33,
    CG_GL_MATRIX_INVERSE = 34,
    CG_GL_MATRIX_INVERSE_TRANSPOSE = 35,
};

enum CGerror {
    CG_NO_ERROR = 0,
    CG_COMPILER_ERROR = 1,
    CG_INVALID_PARAMETER_ERROR = 2,
    CG_INVALID_PROFILE_ERROR = 3,
    CG_FILE_READ_ERROR = 4,
    CG_PROGRAM_LOAD_ERROR = 5,
    CG_PROGRAM_NOT_LOADED_ERROR = 6,
    CG_INVALID_CONTEXT_HANDLE_ERROR = 7,
    CG_INVALID_PROGRAM_HANDLE_ERROR = 8,
    CG_INVALID_ENUMERANT_ERROR = 9,
    CG_INVALID_PARAMETER_TYPE_ERROR = 10,
    CG_PROGRAM_LINK_ERROR = 11,
    CG_NO_GL_CONTEXT_ERROR = 12,
    CG_NULL_POINTER_ERROR = 13,
    CG_PROGRAM_NOT_BOUND_ERROR = 14,
};

extern "C" {

// A new empty context (never null).
CGcontext cgCreateContext(void);
// Destroys the context and every program created in it; their handles and their parameters'
// handles become invalid. GL objects are deleted only while a GL context is current. A null
// or unknown context sets CG_INVALID_CONTEXT_HANDLE_ERROR.
void cgDestroyContext(CGcontext context);

// Compiles the text in file (entry null = "main") for the profile. args are compiler options:
// none are offered and they are ignored. Returns null and sets CG_FILE_READ_ERROR (file null
// or unreadable), CG_COMPILER_ERROR (the listing says why), CG_INVALID_PROFILE_ERROR,
// CG_INVALID_ENUMERANT_ERROR (type other than CG_SOURCE) or CG_INVALID_CONTEXT_HANDLE_ERROR.
CGprogram cgCreateProgramFromFile(CGcontext context, CGenum type, const char* file,
                                  CGprofile profile, const char* entry, const char** args);

// The uniform parameter of that name, or null with CG_INVALID_PARAMETER_ERROR (no such
// uniform parameter) or CG_INVALID_PROGRAM_HANDLE_ERROR.
CGparameter cgGetNamedParameter(CGprogram program, const char* name);

// The pending error, which is cleared.
CGerror cgGetError(void);
// A fixed English text for the error (never null).
const char* cgGetErrorString(CGerror error);
// The listing of the last compile or driver load in the context: one line per message,
// "line:column: error: text" for our compiler, the driver's log for a load. Empty text when
// the last one succeeded; null for an unknown context.
const char* cgGetLastListing(CGcontext context);

// CG_PROFILE_GLSLV / CG_PROFILE_GLSLF when the current GL context offers GLSL 1.20, else
// CG_PROFILE_UNKNOWN (and CG_INVALID_ENUMERANT_ERROR for a class other than the two).
CGprofile cgGLGetLatestProfile(CGGLenum profileClass);
// Accepted for both profiles (CG_INVALID_PROFILE_ERROR for others); nothing to tune.
void cgGLSetOptimalOptions(CGprofile profile);

// Compiles the translated shader with the driver. CG_PROGRAM_LOAD_ERROR with the driver's log
// in the listing when it refuses; CG_NO_GL_CONTEXT_ERROR without a current context.
void cgGLLoadProgram(CGprogram program);
// Makes the program the one used for its profile. CG_PROGRAM_NOT_LOADED_ERROR before
// cgGLLoadProgram succeeded.
void cgGLBindProgram(CGprogram program);
// Enabling or disabling a profile selects the GL program of the bound programs of the enabled
// profiles (linked on first use; CG_PROGRAM_LINK_ERROR with the log when linking fails,
// CG_PROGRAM_NOT_BOUND_ERROR when no program is bound for an enabled profile).
void cgGLEnableProfile(CGprofile profile);
void cgGLDisableProfile(CGprofile profile);

// Sets a float3 parameter. CG_INVALID_PARAMETER_TYPE_ERROR for other types,
// CG_NULL_POINTER_ERROR for null values.
void cgGLSetParameter3fv(CGparameter parameter, const float* values);
// Sets a float4x4 parameter from the current GL matrix (CG_GL_MODELVIEW_MATRIX, ...,
// CG_GL_MODELVIEW_PROJECTION_MATRIX = projection x modelview), transformed as asked.
void cgGLSetStateMatrixParameter(CGparameter parameter, CGGLenum matrix, CGGLenum transform);
// Records the GL texture name for a sampler parameter.
void cgGLSetTextureParameter(CGparameter parameter, unsigned int texture);
// Binds the recorded texture on the parameter's unit (and unbinds it for Disable), restoring
// the active texture unit.
void cgGLEnableTextureParameter(CGparameter parameter);
void cgGLDisableTextureParameter(CGparameter parameter);

} // extern "C"
