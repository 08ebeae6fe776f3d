// The cg and cgGL calls: contexts, programs and parameters as records, the pending error,
// and the GL side (shader objects, linked vertex/fragment pairs, uniform uploads).
#include "platform/cg/Cg.h"

// Must stand before the GL headers: glext.h declares functions such as glCreateShader only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/cg/CgCompiler.h"
#include "platform/cg/CgGlslWriter.h"
#include "platform/cg/CgLexer.h"
#include "platform/cg/CgMatrix.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// One uniform of a program; its address is the handle given to callers. Values are stored here
// first and reach GL when a linked pair with this program is current, so they survive a change of
// program. A vector uses the front of values, a matrix all sixteen in column-major order.
struct CgParameterRecord {
    CgProgramRecord* program = nullptr;
    std::string name;
    std::string glslName;
    CgType type;
    float values[16] = {};
    // False until a setter has run; upload() then skips the parameter and GL keeps the uniform's
    // own value.
    bool hasValue = false;
    GLuint texture = 0;
    int unit = -1; // samplers only
    // What was bound on the unit before the last enable, put back by disable.
    GLint previousBinding = 0;
};

// Owned by its context, which owns the parameters in turn; the pointers back up are not owning.
// shader is non-zero exactly while loaded is true.
struct CgProgramRecord {
    CgContextRecord* context = nullptr;
    CgStage stage = CgStage::Vertex;
    std::string glsl;
    std::vector<std::unique_ptr<CgParameterRecord>> parameters;
    GLuint shader = 0;
    bool loaded = false;
};

struct CgContextRecord {
    std::vector<std::unique_ptr<CgProgramRecord>> programs;
    // The text of the latest compile, load or failed link in this context; each one replaces the
    // text before it.
    std::string listing;
};

namespace {

// Vertex samplers count from unit 8 and fragment samplers from 0, because a linked pair shares one
// set of texture units. The ranges stay apart while a fragment program has at most eight samplers.
constexpr int kVertexSamplerUnit = 8;

// A GL program for one combination of vertex and fragment program; either may be null, and then
// the fixed pipeline does that stage. Its pointers do not own the records, so forgetPairsOf() has
// to run before a record is freed.
struct LinkedPair {
    CgProgramRecord* vertex = nullptr;
    CgProgramRecord* fragment = nullptr;
    GLuint program = 0;
    bool ok = false;
    std::vector<std::pair<CgParameterRecord*, GLint>> locations;
};

// Shared by all contexts. bound and enabled are indexed by stageIndex(). current points into
// pairs, whose elements are held by unique pointers so that it stays valid when the vector grows.
struct RuntimeState {
    std::vector<CgContextRecord*> contexts;
    CGerror pending = CG_NO_ERROR;
    CgProgramRecord* bound[2] = {nullptr, nullptr};
    bool enabled[2] = {false, false};
    std::vector<std::unique_ptr<LinkedPair>> pairs;
    LinkedPair* current = nullptr;
};

// Never destroyed: static objects elsewhere (the reflection effect) destroy their contexts
// at program exit, after function-local statics made later would already be gone.
RuntimeState& state() {
    static RuntimeState* s = new RuntimeState();
    return *s;
}

// Keeps the first error until cgGetError() reads it; later ones are dropped, so follow-up failures
// do not hide the cause.
void raise(CGerror error) {
    if (state().pending == CG_NO_ERROR) {
        state().pending = error;
    }
}

// glGetString returns null when no context is current, which makes it usable as a test.
bool hasGlContext() {
    return glGetString(GL_VERSION) != nullptr;
}

bool hasGlsl120() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    if (v == nullptr) {
        return false;
    }
    char* end = nullptr;
    // Reads the two numbers at the front and ignores text after them. "1.20" gives 1 and 20 and
    // passes, "1.10" gives 1 and 10 and fails, and "4.60" passes on the major number alone.
    long major = std::strtol(v, &end, 10);
    long minor = (end != nullptr && *end == '.') ? std::strtol(end + 1, nullptr, 10) : 0;
    return major > 1 || (major == 1 && minor >= 20);
}

int stageIndex(CgStage stage) {
    return stage == CgStage::Vertex ? 0 : 1;
}

// On false, stage is left unchanged.
bool profileStage(CGprofile profile, CgStage& stage) {
    if (profile == CG_PROFILE_GLSLV) {
        stage = CgStage::Vertex;
        return true;
    }
    if (profile == CG_PROFILE_GLSLF) {
        stage = CgStage::Fragment;
        return true;
    }
    return false;
}

// Compares addresses and does not follow the handle, so a context that was destroyed is not read.
// Null is not in the list and comes back as null.
CgContextRecord* liveContext(CGcontext context) {
    auto& list = state().contexts;
    return std::find(list.begin(), list.end(), context) != list.end() ? context : nullptr;
}

CgProgramRecord* liveProgram(CGprogram program) {
    if (program == nullptr) {
        return nullptr;
    }
    for (CgContextRecord* c : state().contexts) {
        for (const auto& p : c->programs) {
            if (p.get() == program) {
                return program;
            }
        }
    }
    return nullptr;
}

// Searches all programs of all contexts, again by address alone, so the cost of a setter grows
// with the number of live parameters.
CgParameterRecord* liveParameter(CGparameter parameter) {
    if (parameter == nullptr) {
        return nullptr;
    }
    for (CgContextRecord* c : state().contexts) {
        for (const auto& p : c->programs) {
            for (const auto& q : p->parameters) {
                if (q.get() == parameter) {
                    return parameter;
                }
            }
        }
    }
    return nullptr;
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the final zero and is 0 when there is no log. At least one character is
    // allocated so that &log[0] can be written to, and the resize then cuts at the zero: a log
    // "ok" reports 3 and ends as 2 characters.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &log[0]);
    log.resize(std::strlen(log.c_str()));
    return log;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, &log[0]);
    log.resize(std::strlen(log.c_str()));
    return log;
}

// glUniform calls act on the program in use, so the pair that location comes from must be current
// in GL. A negative location, for a uniform the linker dropped or one of another program, is
// skipped.
void upload(const CgParameterRecord& p, GLint location) {
    if (location < 0 || !p.hasValue) {
        return;
    }
    switch (p.type.kind) {
    case CgTypeKind::Scalar:
        glUniform1fv(location, 1, p.values);
        break;
    case CgTypeKind::Vector:
        if (p.type.size == 2) {
            glUniform2fv(location, 1, p.values);
        } else if (p.type.size == 3) {
            glUniform3fv(location, 1, p.values);
        } else {
            glUniform4fv(location, 1, p.values);
        }
        break;
    case CgTypeKind::Matrix:
        // Column-major, untransposed: the GLSL matrix is the matrix itself.
        glUniformMatrix4fv(location, 1, GL_FALSE, p.values);
        break;
    // Samplers end here: their uniform is the unit number, which linkPair() sets once.
    default:
        break;
    }
}

// Gives -1 for a parameter whose program is not in the pair. upload() ignores that, so setters may
// be called for programs that are not current.
GLint locationIn(const LinkedPair& pair, const CgParameterRecord* p) {
    for (const auto& entry : pair.locations) {
        if (entry.first == p) {
            return entry.second;
        }
    }
    return -1;
}

// Returns the cached pair or links a new one. At least one argument must be non-null, because the
// log of a failed link goes to that program's context. Failed pairs are cached too: choosing the
// same two again reports the error without a new link, until one of them is loaded again.
LinkedPair* linkPair(CgProgramRecord* vertex, CgProgramRecord* fragment) {
    RuntimeState& s = state();
    for (const auto& pair : s.pairs) {
        if (pair->vertex == vertex && pair->fragment == fragment) {
            return pair.get();
        }
    }
    auto pair = std::make_unique<LinkedPair>();
    pair->vertex = vertex;
    pair->fragment = fragment;
    pair->program = glCreateProgram();
    for (CgProgramRecord* p : {vertex, fragment}) {
        if (p != nullptr) {
            glAttachShader(pair->program, p->shader);
        }
    }
    glLinkProgram(pair->program);
    GLint linked = GL_FALSE;
    glGetProgramiv(pair->program, GL_LINK_STATUS, &linked);
    pair->ok = linked == GL_TRUE;
    CgProgramRecord* owner = vertex != nullptr ? vertex : fragment;
    if (!pair->ok) {
        owner->context->listing = programLog(pair->program);
    } else {
        // glUniform1i needs the new program in use, so the caller's program is remembered and put
        // back. Units are fixed when a program is created, so setting them once per link is
        // enough.
        GLint previous = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
        glUseProgram(pair->program);
        for (CgProgramRecord* p : {vertex, fragment}) {
            if (p == nullptr) {
                continue;
            }
            for (const auto& q : p->parameters) {
                GLint location = glGetUniformLocation(pair->program, q->glslName.c_str());
                // Stored even when the location is -1, so locations has an entry for each
                // parameter of both programs.
                pair->locations.emplace_back(q.get(), location);
                if (q->unit >= 0 && location >= 0) {
                    glUniform1i(location, q->unit);
                }
            }
        }
        glUseProgram(static_cast<GLuint>(previous));
    }
    s.pairs.push_back(std::move(pair));
    return s.pairs.back().get();
}

// Makes the GL program of the enabled profiles' bound programs current.
void selectProgram() {
    RuntimeState& s = state();
    CgProgramRecord* chosen[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        // A bound program counts only while its profile is enabled. An enabled profile without one
        // raises an error, but the other stage is still selected.
        if (s.enabled[i]) {
            chosen[i] = s.bound[i];
            if (chosen[i] == nullptr) {
                raise(CG_PROGRAM_NOT_BOUND_ERROR);
            }
        }
    }
    if (!hasGlContext()) {
        // Clearing current keeps later setters from uploading without a context; they just store
        // their values.
        s.current = nullptr;
        if (chosen[0] != nullptr || chosen[1] != nullptr) {
            raise(CG_NO_GL_CONTEXT_ERROR);
        }
        return;
    }
    if (chosen[0] == nullptr && chosen[1] == nullptr) {
        s.current = nullptr;
        // With both profiles off, or nothing bound to them, drawing returns to the fixed pipeline.
        glUseProgram(0);
        return;
    }
    LinkedPair* pair = linkPair(chosen[0], chosen[1]);
    if (!pair->ok) {
        raise(CG_PROGRAM_LINK_ERROR);
        s.current = nullptr;
        glUseProgram(0);
        return;
    }
    s.current = pair;
    glUseProgram(pair->program);
    // Setters reach just the pair that is current, so all stored values are sent again whenever a
    // pair is selected.
    for (const auto& entry : pair->locations) {
        upload(*entry.first, entry.second);
    }
}

// Deletes the linked pairs that use the program.
void forgetPairsOf(const CgProgramRecord* program, bool glAlive) {
    RuntimeState& s = state();
    // Erasing moves the iterator on through the return value of erase(). A program may be in
    // several pairs, for instance once alone and once with a partner, so the walk does not stop at
    // the first match.
    for (auto it = s.pairs.begin(); it != s.pairs.end();) {
        if ((*it)->vertex == program || (*it)->fragment == program) {
            if (s.current == it->get()) {
                s.current = nullptr;
                // Without a context, as can happen at program exit, the records are dropped and GL
                // is not called. With one, the program is taken out of use first, because GL puts
                // off deleting a program that is still in use.
                if (glAlive) {
                    glUseProgram(0);
                }
            }
            if (glAlive) {
                glDeleteProgram((*it)->program);
            }
            it = s.pairs.erase(it);
        } else {
            ++it;
        }
    }
}

// Looks up the handle and checks its type, raising a different error for each failure. A size of 0
// accepts any size; 3 with Vector accepts three-component vectors alone.
CgParameterRecord* parameterOfType(CGparameter parameter, CgTypeKind kind, int size) {
    CgParameterRecord* p = liveParameter(parameter);
    if (p == nullptr) {
        raise(CG_INVALID_PARAMETER_ERROR);
        return nullptr;
    }
    bool ok = p->type.kind == kind && (size == 0 || p->type.size == size);
    // Sampler2D stands for both sampler kinds here, so cube samplers pass as well.
    if (kind == CgTypeKind::Sampler2D) {
        ok = p->type.isSampler();
    }
    if (!ok) {
        raise(CG_INVALID_PARAMETER_TYPE_ERROR);
        return nullptr;
    }
    return p;
}

GLenum samplerTarget(const CgParameterRecord& p) {
    return p.type.kind == CgTypeKind::SamplerCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

// Must name the same target as samplerTarget(), or disable would put back a binding that belongs
// to another target.
GLenum bindingQuery(const CgParameterRecord& p) {
    return p.type.kind == CgTypeKind::SamplerCube ? GL_TEXTURE_BINDING_CUBE_MAP
                                                  : GL_TEXTURE_BINDING_2D;
}

void setProfileEnabled(CGprofile profile, bool enabled) {
    CgStage stage = CgStage::Vertex;
    if (!profileStage(profile, stage)) {
        raise(CG_INVALID_PROFILE_ERROR);
        return;
    }
    state().enabled[stageIndex(stage)] = enabled;
    // Disabling goes through the selection too: with both profiles on, turning the fragment one
    // off switches to a pair that holds the vertex program alone.
    selectProgram();
}

// Enable: binds the parameter's texture on its unit, keeping the unit's binding before.
// Disable: puts that binding back. The active texture unit is restored either way.
void bindOnUnit(CGparameter parameter, bool enable) {
    CgParameterRecord* p = parameterOfType(parameter, CgTypeKind::Sampler2D, 0);
    if (p == nullptr) {
        return;
    }
    if (!hasGlContext()) {
        raise(CG_NO_GL_CONTEXT_ERROR);
        return;
    }
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // The binding query and glBindTexture both act on the active unit, so this has to come first.
    // The first sampler of a vertex program uses GL_TEXTURE0 + 8.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + p->unit));
    if (enable) {
        // There is one slot per parameter, so enable and disable belong in pairs: a second enable
        // in a row would save the parameter's own texture as the previous one.
        glGetIntegerv(bindingQuery(*p), &p->previousBinding);
        glBindTexture(samplerTarget(*p), p->texture);
    } else {
        glBindTexture(samplerTarget(*p), static_cast<GLuint>(p->previousBinding));
    }
    glActiveTexture(static_cast<GLenum>(active));
}

} // namespace

extern "C" {

// The context belongs to the caller until cgDestroyContext(), which also frees its programs and
// parameters.
CGcontext cgCreateContext(void) {
    auto* context = new CgContextRecord();
    state().contexts.push_back(context);
    return context;
}

void cgDestroyContext(CGcontext context) {
    RuntimeState& s = state();
    CgContextRecord* c = liveContext(context);
    if (c == nullptr) {
        raise(CG_INVALID_CONTEXT_HANDLE_ERROR);
        return;
    }
    bool glAlive = hasGlContext();
    for (const auto& p : c->programs) {
        // Pairs and bindings hold plain pointers to the program, so they are cleared before it is
        // freed. The enabled flags stay, so a profile left on reports an unbound program at the
        // next selection.
        forgetPairsOf(p.get(), glAlive);
        for (auto& b : s.bound) {
            if (b == p.get()) {
                b = nullptr;
            }
        }
        if (glAlive && p->shader != 0) {
            glDeleteShader(p->shader);
        }
    }
    // Taken off the list before it is freed, because the handle lookups walk that list. From then
    // on, handles to its programs and parameters count as unknown.
    s.contexts.erase(std::find(s.contexts.begin(), s.contexts.end(), c));
    delete c;
}

// Reads and translates the file but makes no GL call; cgGLLoadProgram() must follow before the
// program can be bound. On failure it raises an error, returns null and adds no program.
CGprogram cgCreateProgramFromFile(CGcontext context, CGenum type, const char* file,
                                  CGprofile profile, const char* entry, const char** args) {
    (void)args; // no compiler options are offered
    CgContextRecord* c = liveContext(context);
    if (c == nullptr) {
        raise(CG_INVALID_CONTEXT_HANDLE_ERROR);
        return nullptr;
    }
    if (type != CG_SOURCE) {
        raise(CG_INVALID_ENUMERANT_ERROR);
        return nullptr;
    }
    CgStage stage = CgStage::Vertex;
    if (!profileStage(profile, stage)) {
        raise(CG_INVALID_PROFILE_ERROR);
        return nullptr;
    }
    if (file == nullptr || file[0] == '\0') {
        raise(CG_FILE_READ_ERROR);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        raise(CG_FILE_READ_ERROR);
        return nullptr;
    }
    std::string source;
    source.reserve(4096);
    char buffer[4096];
    // The last read is usually short and sets the fail state, so gcount() decides whether its
    // bytes are kept. A file of 5000 bytes gives 4096, then 904, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        source.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (source.size() > CgLexer::kMaxSourceSize) {
            break; // the compiler refuses it
        }
    }
    if (in.bad()) {
        raise(CG_FILE_READ_ERROR);
        return nullptr;
    }
    CgCompileResult result = CgCompiler::compile(source, stage, entry != nullptr ? entry : "main");
    // Stored before the result is checked, so the listing is available after a failed compile too.
    c->listing = result.listing();
    if (!result.ok) {
        raise(CG_COMPILER_ERROR);
        return nullptr;
    }
    auto program = std::make_unique<CgProgramRecord>();
    program->context = c;
    program->stage = stage;
    program->glsl = result.glsl;
    // Units go to samplers alone, in the order of the uniforms: for a fragment program with a
    // sampler, a vector and a sampler they are 0 and 1. A unit stays with its parameter for good.
    int nextUnit = stage == CgStage::Fragment ? 0 : kVertexSamplerUnit;
    for (const CgUniform& u : result.uniforms) {
        auto p = std::make_unique<CgParameterRecord>();
        p->program = program.get();
        p->name = u.name;
        // The name in the generated GLSL is kept next to the Cg name: callers look up by the Cg
        // name, and linkPair() asks GL by this one.
        p->glslName = CgGlslWriter::uniformName(u.name);
        p->type = u.type;
        if (u.type.isSampler()) {
            p->unit = nextUnit++;
        }
        program->parameters.push_back(std::move(p));
    }
    c->programs.push_back(std::move(program));
    return c->programs.back().get();
}

// Returns the stored record, so asking twice gives the same handle, valid as long as the context
// lives. A null name raises the same error as an unknown one.
CGparameter cgGetNamedParameter(CGprogram program, const char* name) {
    CgProgramRecord* p = liveProgram(program);
    if (p == nullptr) {
        raise(CG_INVALID_PROGRAM_HANDLE_ERROR);
        return nullptr;
    }
    if (name != nullptr) {
        for (const auto& q : p->parameters) {
            if (q->name == name) {
                return q.get();
            }
        }
    }
    raise(CG_INVALID_PARAMETER_ERROR);
    return nullptr;
}

// Reading clears the error, so a second call returns CG_NO_ERROR unless something failed in
// between.
CGerror cgGetError(void) {
    CGerror e = state().pending;
    state().pending = CG_NO_ERROR;
    return e;
}

const char* cgGetErrorString(CGerror error) {
    switch (error) {
    case CG_NO_ERROR:
        return "No error.";
    case CG_COMPILER_ERROR:
        return "The Cg program could not be compiled; the listing says why.";
    case CG_INVALID_PARAMETER_ERROR:
        return "The parameter is not valid.";
    case CG_INVALID_PROFILE_ERROR:
        return "The profile is not supported.";
    case CG_FILE_READ_ERROR:
        return "The program file could not be read.";
    case CG_PROGRAM_LOAD_ERROR:
        return "The driver did not accept the translated program.";
    case CG_PROGRAM_NOT_LOADED_ERROR:
        return "The program has not been loaded.";
    case CG_INVALID_CONTEXT_HANDLE_ERROR:
        return "The context handle is not valid.";
    case CG_INVALID_PROGRAM_HANDLE_ERROR:
        return "The program handle is not valid.";
    case CG_INVALID_ENUMERANT_ERROR:
        return "The enumerant is not valid here.";
    case CG_INVALID_PARAMETER_TYPE_ERROR:
        return "The parameter's type does not fit this operation.";
    case CG_PROGRAM_LINK_ERROR:
        return "The vertex and fragment programs could not be linked.";
    case CG_NO_GL_CONTEXT_ERROR:
        return "No OpenGL context is current.";
    case CG_NULL_POINTER_ERROR:
        return "A required pointer is null.";
    case CG_PROGRAM_NOT_BOUND_ERROR:
        return "No program is bound to an enabled profile.";
    }
    return "Unknown error.";
}

// The pointer leads into the context's own string and is good until the listing changes or the
// context is destroyed. An unknown context gives null without raising an error.
const char* cgGetLastListing(CGcontext context) {
    CgContextRecord* c = liveContext(context);
    return c != nullptr ? c->listing.c_str() : nullptr;
}

CGprofile cgGLGetLatestProfile(CGGLenum profileClass) {
    if (profileClass != CG_GL_VERTEX && profileClass != CG_GL_FRAGMENT) {
        raise(CG_INVALID_ENUMERANT_ERROR);
        return CG_PROFILE_UNKNOWN;
    }
    // Too old a GLSL version, or no context at all, gives CG_PROFILE_UNKNOWN without an error, so
    // callers have to check the result.
    if (!hasGlsl120()) {
        return CG_PROFILE_UNKNOWN;
    }
    return profileClass == CG_GL_VERTEX ? CG_PROFILE_GLSLV : CG_PROFILE_GLSLF;
}

// Just checks the profile; there are no options to set.
void cgGLSetOptimalOptions(CGprofile profile) {
    CgStage stage = CgStage::Vertex;
    if (!profileStage(profile, stage)) {
        raise(CG_INVALID_PROFILE_ERROR);
    }
}

void cgGLLoadProgram(CGprogram program) {
    CgProgramRecord* p = liveProgram(program);
    if (p == nullptr) {
        raise(CG_INVALID_PROGRAM_HANDLE_ERROR);
        return;
    }
    if (!hasGlContext()) {
        raise(CG_NO_GL_CONTEXT_ERROR);
        return;
    }
    // Existing pairs were linked with the old shader, so they go first. If the program was in use,
    // nothing is current afterwards until it is bound again or a profile is switched.
    forgetPairsOf(p, true);
    if (p->shader != 0) {
        glDeleteShader(p->shader);
        p->shader = 0;
        p->loaded = false;
    }
    GLuint shader =
        glCreateShader(p->stage == CgStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = p->glsl.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Replaces the listing after a successful compile too, so driver warnings can be read and the
    // translator's listing is gone.
    p->context->listing = shaderLog(shader);
    // The old shader was dropped above, so a failed load leaves the program unloaded instead of
    // falling back to it.
    if (compiled != GL_TRUE) {
        glDeleteShader(shader);
        raise(CG_PROGRAM_LOAD_ERROR);
        return;
    }
    p->shader = shader;
    p->loaded = true;
}

void cgGLBindProgram(CGprogram program) {
    CgProgramRecord* p = liveProgram(program);
    if (p == nullptr) {
        raise(CG_INVALID_PROGRAM_HANDLE_ERROR);
        return;
    }
    if (!p->loaded) {
        raise(CG_PROGRAM_NOT_LOADED_ERROR);
        return;
    }
    int i = stageIndex(p->stage);
    // With the profile off, this just records the choice; cgGLEnableProfile() makes the selection
    // later. Either order of bind and enable gives the same pair, but enabling first raises an
    // unbound error if nothing was bound.
    state().bound[i] = p;
    if (state().enabled[i]) {
        selectProgram();
    }
}

void cgGLEnableProfile(CGprofile profile) {
    setProfileEnabled(profile, true);
}

void cgGLDisableProfile(CGprofile profile) {
    setProfileEnabled(profile, false);
}

void cgGLSetParameter3fv(CGparameter parameter, const float* values) {
    CgParameterRecord* p = parameterOfType(parameter, CgTypeKind::Vector, 3);
    if (p == nullptr) {
        return;
    }
    if (values == nullptr) {
        raise(CG_NULL_POINTER_ERROR);
        return;
    }
    std::copy(values, values + 3, p->values);
    p->hasValue = true;
    // The value is stored in any case. It is sent at once if the parameter belongs to the current
    // pair, otherwise when its program is next selected.
    if (state().current != nullptr) {
        upload(*p, locationIn(*state().current, p));
    }
}

void cgGLSetStateMatrixParameter(CGparameter parameter, CGGLenum matrix, CGGLenum transform) {
    CgParameterRecord* p = parameterOfType(parameter, CgTypeKind::Matrix, 4);
    if (p == nullptr) {
        return;
    }
    if (!hasGlContext()) {
        raise(CG_NO_GL_CONTEXT_ERROR);
        return;
    }
    // Works on a local copy, so an unknown matrix or transform leaves the parameter's old value
    // untouched. The result is a snapshot: later changes to the GL matrices need another call.
    float m[16];
    switch (matrix) {
    case CG_GL_MODELVIEW_MATRIX:
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        break;
    case CG_GL_PROJECTION_MATRIX:
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        break;
    case CG_GL_TEXTURE_MATRIX:
        glGetFloatv(GL_TEXTURE_MATRIX, m);
        break;
    case CG_GL_MODELVIEW_PROJECTION_MATRIX: {
        float modelview[16];
        float projection[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // The projection stands on the left because GL multiplies column vectors: the modelview
        // acts on the vertex first.
        cgMatrixMultiply(projection, modelview, m);
        break;
    }
    default:
        raise(CG_INVALID_ENUMERANT_ERROR);
        return;
    }
    switch (transform) {
    case CG_GL_MATRIX_IDENTITY:
        break;
    case CG_GL_MATRIX_TRANSPOSE:
        cgMatrixTranspose(m, m);
        break;
    case CG_GL_MATRIX_INVERSE:
        // A singular matrix has no inverse, and cgMatrixInvert() then hands back m as it was.
        // Input and output are the same array here and in the transpositions, so those helpers
        // have to work in place.
        cgMatrixInvert(m, m);
        break;
    case CG_GL_MATRIX_INVERSE_TRANSPOSE:
        cgMatrixInvert(m, m);
        cgMatrixTranspose(m, m);
        break;
    default:
        raise(CG_INVALID_ENUMERANT_ERROR);
        return;
    }
    std::copy(m, m + 16, p->values);
    p->hasValue = true;
    if (state().current != nullptr) {
        upload(*p, locationIn(*state().current, p));
    }
}

void cgGLSetTextureParameter(CGparameter parameter, unsigned int texture) {
    CgParameterRecord* p = parameterOfType(parameter, CgTypeKind::Sampler2D, 0);
    if (p != nullptr) {
        // Just stored: the texture is bound by the next cgGLEnableTextureParameter(), so a change
        // while it is enabled does not show until then.
        p->texture = texture;
    }
}

void cgGLEnableTextureParameter(CGparameter parameter) {
    bindOnUnit(parameter, true);
}

void cgGLDisableTextureParameter(CGparameter parameter) {
    bindOnUnit(parameter, false);
}

} // extern "C"
