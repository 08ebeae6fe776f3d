/*
 * Adds a stack of ever more inset glow layers to the frame with one quad and a fragment shader.
 * usable builds the program on its first suitable call and tells whether the current GL state lets
 * the single quad match the blended layers. draw checks nothing and sets no blending, so it may
 * only follow a usable that returned true for the same count and state.
 */
#include "effects/GlowSum.h"

// Has to precede glext.h, which declares the shader functions only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

namespace {

// With every layer's alpha 1 the blend (GL_ONE, GL_SRC_ALPHA) adds each layer to the frame,
// its colour (lit colour times texel) rounded to 8 bits, the sum clamped at 1: the same as
// adding the sum of the rounded layers, clamped, once.
const char* const kFragmentText = R"(#version 110
uniform sampler2D glow;
uniform int count;
uniform float insets[64];

void main() {
    vec3 colour = gl_Color.rgb;
    vec2 base = gl_TexCoord[0].st;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 64; ++i) {
        if (i >= count) {
            break;
        }
        float d = insets[i];
        vec3 layer = colour * texture2D(glow, vec2(d) + base * (1.0 - 2.0 * d)).rgb;
        sum += floor(clamp(layer, 0.0, 1.0) * 255.0 + 0.5) / 255.0;
    }
    gl_FragColor = vec4(min(sum, 1.0), 1.0);
}
)";

// Compares the leading numbers: "4.6.0" passes for 2.0 on the major number alone. A null string,
// as without a current context, or an unreadable one counts as too old.
bool GlVersionAtLeast(int major, int minor) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int haveMajor = 0;
    int haveMinor = 0;
    return version != nullptr && std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) == 2 &&
           (haveMajor > major || (haveMajor == major && haveMinor >= minor));
}

// Indices 0, 5, 10 and 15 are the diagonal. The comparison is exact, so a matrix with rounding
// errors is refused.
bool IsIdentity(const GLfloat* m) {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) {
            return false;
        }
    }
    return true;
}

} // namespace

GlowSum::~GlowSum() {
    // The GL objects go with the context; a context may no longer be current here.
}

bool GlowSum::build() {
    if (!GlVersionAtLeast(2, 0)) {
        return false;
    }
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(shader, 1, &kFragmentText, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        glDeleteShader(shader);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    // While attached, the shader is only marked for deletion; it goes with the program.
    glDeleteShader(shader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    glowUniform_ = glGetUniformLocation(program, "glow");
    countUniform_ = glGetUniformLocation(program, "count");
    insetsUniform_ = glGetUniformLocation(program, "insets");
    // glUniform1i acts on the program in use, so this one is switched in briefly and the former
    // one put back. The sampler then reads texture unit 0.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(program);
    glUniform1i(glowUniform_, 0);
    glUseProgram(static_cast<GLuint>(previous));
    return true;
}

bool GlowSum::usable(int count, bool captureInside) {
    if (count < 1 || count > kMaxLayers || !captureInside) {
        return false;
    }
    // One attempt per object: a failed build leaves the refusal to the program_ test below and is
    // not repeated every frame.
    if (!tried_) {
        tried_ = true;
        build();
    }
    // The shader applies no fog, and it outputs alpha 1, which an alpha test could judge
    // differently from a layer's own. Lighting on and colour material off make the material's
    // diffuse alpha the lit alpha.
    if (program_ == 0 || !glIsEnabled(GL_LIGHTING) || glIsEnabled(GL_COLOR_MATERIAL) ||
        !glIsEnabled(GL_TEXTURE_2D) || glIsEnabled(GL_FOG) || glIsEnabled(GL_ALPHA_TEST)) {
        return false;
    }
    // The shader multiplies texel by primary colour only, hence modulate and a single colour. A
    // texture matrix would act before the insets are applied.
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    GLint colourControl = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &colourControl);
    GLint twoSided = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    GLfloat textureMatrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    // Each layer's alpha is the lit alpha (the material's diffuse alpha) times the capture's,
    // which is 1 when the frame buffer has no alpha.
    GLfloat diffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    // Starts at 1 so that a query that fails leads to refusal.
    GLint alphaBits = 1;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    return mode == GL_MODULATE && colourControl == GL_SINGLE_COLOR && twoSided == GL_FALSE &&
           IsIdentity(textureMatrix) && program == 0 && diffuse[3] == 1.0f && alphaBits == 0 &&
           glIsEnabled(GL_BLEND) && source == GL_ONE && destination == GL_SRC_ALPHA;
}

void GlowSum::draw(uint32_t glowTexture, int count, float step) {
    GLint unitTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &unitTexture);
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    // Fixed size, so count must lie within the range usable accepts.
    GLfloat insets[kMaxLayers];
    float inset = 0.0f;
    // With a step of 0.01 the third layer has inset 0.02 and samples from 0.02 to 0.98, so its
    // picture appears slightly enlarged.
    for (int i = 0; i < count; ++i) {
        insets[i] = inset;
        inset += step;
    }
    glUseProgram(program_);
    glUniform1i(countUniform_, count);
    glUniform1fv(insetsUniform_, count, insets);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 480.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(640.0f, 480.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(640.0f, 0.0f);
    glEnd();
    // usable accepted only program 0, so this restores the earlier state.
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(unitTexture));
}
