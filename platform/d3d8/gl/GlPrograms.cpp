#include "platform/d3d8/gl/GlPrograms.h"

#include <map>

#include "platform/d3d8/D3D8Types.h"

namespace d3d8::gl {

namespace {

// Direct3D 8 fixed function, stage 0, as one program. The vertex stage maps Direct3D's clip
// space (z from 0 to w) onto OpenGL's (z from -w to w), moves everything by half a pixel so that
// pixel centres fall on integer coordinates as in Direct3D, and flips y so framebuffer rows run
// top down (row 0 is the top of the image, as the host reads it).
const char* VertexSource = R"(
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aTex;
layout(location = 5) in float aLayer;  // the picture's layer of its sheet
uniform mat4 uWVP;
uniform vec4 uViewport;
uniform float uShrink;  // the rasteriser's viewport is the Direct3D one grown by 1 / uShrink
uniform int uPreTransformed;
uniform int uLighting;
#ifdef SPLIT
layout(location = 4) in uint aRect;
flat out uint sRect;
#define vDiffuse sDiffuse
#define vSpecular sSpecular
#define vTex sTex
#define vLayer sLayer
#endif
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTex;
flat out float vLayer;
void main() {
#ifdef SPLIT
    sRect = aRect;
#endif
    vec4 clip;
    if (uPreTransformed == 1) {
        float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;
        vec2 ndc = vec2((aPos.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
                        1.0 - (aPos.y - uViewport.y) / uViewport.w * 2.0);
        clip = vec4(ndc * w, aPos.z * w, w);
    } else {
        clip = uWVP * vec4(aPos.xyz, 1.0);
    }
    clip.z = 2.0 * clip.z - clip.w;
    clip.x += clip.w / uViewport.z;
    clip.y = -clip.y + clip.w / uViewport.w;
    clip.xy *= uShrink;
    gl_Position = clip;
    vec4 d = aDiffuse.zyxw;  // D3DCOLOR bytes are B, G, R, A
    vec4 s = aSpecular.zyxw;
    if (uLighting == 1) {  // lit without lights or material: black, the vertex alpha kept
        d.rgb = vec3(0.0);
        s = vec4(0.0);
    }
    vDiffuse = d;
    vSpecular = s;
    vTex = aTex;
    vLayer = aLayer;
}
)";

// The stage operations are compiled in (one program per combination in use), so a software
// rasteriser runs straight-line code per pixel.
const char* FragmentSource = R"(
precision highp float;
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTex;
// A picture on a sheet is read from its own layer at its own coordinates: the same texels, the
// same weights, as from a texture of its own.
#if HAS_TEX == 2
flat in float vLayer;
uniform highp sampler2DArray uTex;
#define SAMPLE texture(uTex, vec3(vTex, vLayer))
#else
uniform sampler2D uTex;
#define SAMPLE texture(uTex, vTex)
#endif
const int kHasTex = HAS_TEX;
const int kTexOpaque = TEX_OPAQUE;
const ivec3 kColor = ivec3(COLOR_OP, COLOR_ARG1, COLOR_ARG2);
const ivec3 kAlpha = ivec3(ALPHA_OP, ALPHA_ARG1, ALPHA_ARG2);
uniform vec4 uTFactor;
const int kSpecular = SPECULAR;
const int kAlphaFunc = ALPHA_FUNC;  // 0: no alpha test
uniform int uAlphaRef;              // 0..255
out vec4 fragColor;

vec4 arg(int a, vec4 tex, vec4 cur) {
    int sel = a & 15;
    vec4 v = cur;
    if (sel == 0) v = vDiffuse;
    else if (sel == 2) v = tex;
    else if (sel == 3) v = uTFactor;
    else if (sel == 4) v = vSpecular;
    if ((a & 32) != 0) v = vec4(v.a);
    if ((a & 16) != 0) v = vec4(1.0) - v;
    return v;
}

vec4 op(int o, vec4 a1, vec4 a2, vec4 cur) {
    if (o == 2) return a1;
    if (o == 3) return a2;
    if (o == 4) return a1 * a2;
    if (o == 5) return a1 * a2 * 2.0;
    if (o == 6) return a1 * a2 * 4.0;
    if (o == 7) return a1 + a2;
    if (o == 8) return a1 + a2 - 0.5;
    if (o == 9) return (a1 + a2 - 0.5) * 2.0;
    if (o == 10) return a1 - a2;
    return cur;
}

bool passes(int f, float a, int ref) {
    int v = int(floor(a * 255.0 + 0.5));
    if (f == 1) return false;
    if (f == 2) return v < ref;
    if (f == 3) return v == ref;
    if (f == 4) return v <= ref;
    if (f == 5) return v > ref;
    if (f == 6) return v != ref;
    if (f == 7) return v >= ref;
    return true;
}

void main() {
    vec4 tex = vec4(1.0);  // a stage without a texture reads opaque white
    if (kHasTex != 0) {
        tex = SAMPLE.bgra;
        if (kTexOpaque == 1) tex.a = 1.0;
    }
    vec4 cur = vDiffuse;
    vec4 result = cur;
    if (kColor.x != 1) {
        result.rgb = clamp(op(kColor.x, arg(kColor.y, tex, cur), arg(kColor.z, tex, cur), cur).rgb,
                           0.0, 1.0);
        if (kAlpha.x != 1)
            result.a = clamp(op(kAlpha.x, arg(kAlpha.y, tex, cur), arg(kAlpha.z, tex, cur), cur).a,
                             0.0, 1.0);
    }
    if (kSpecular == 1) result.rgb = clamp(result.rgb + vSpecular.rgb, 0.0, 1.0);
    if (kAlphaFunc != 0 && !passes(kAlphaFunc, result.a, uAlphaRef)) discard;
    fragColor = result;
}
)";

// Draws a layer over the back buffer: each pixel takes the layer's texel at the same place.
const char* LayerVertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPos;
void main() {
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

const char* LayerFragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D uLayer;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
}
)";

const char* FillFragmentSource = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

// Throws, with the driver's log, when the shader or program `id` failed its step.
void Check(GLuint id, GLenum status, void (*getiv)(GLuint, GLenum, GLint*),
           void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*drop)(GLuint),
           const char* failed) {
    GLint ok = 0;
    getiv(id, status, &ok);
    if (ok) return;
    char log[2048] = {};
    getLog(id, sizeof log - 1, nullptr, log);
    drop(id);
    throw Error(D3DERR_NOTAVAILABLE, std::string(failed) + log);
}

GLuint Link(const std::string& vertex, const std::string& fragment, GLuint geometry = 0) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    if (geometry) glAttachShader(id, geometry);
    glLinkProgram(id);
    // A shader still attached is only marked to be deleted, and the driver keeps its compiled
    // form for as long as the program lives: detached, it goes now.
    glDetachShader(id, vs);
    glDetachShader(id, fs);
    if (geometry) glDetachShader(id, geometry);
    glDeleteShader(vs);
    glDeleteShader(fs);
    Check(id, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
          "shader does not link: ");
    return id;
}

}  // namespace

GLuint Compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    Check(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
          "shader does not compile: ");
    return s;
}

// The program that draws layers, for the process.
GLuint LayerProgram() {
    static GLuint id = 0;
    if (!id) {
        id = Link(LayerVertexSource, LayerFragmentSource);
        glUseProgram(id);
        glUniform1i(glGetUniformLocation(id, "uLayer"), 0);
    }
    return id;
}

const FillProgram& TheFillProgram() {
    static FillProgram p;
    if (!p.id) {
        p.id = Link(LayerVertexSource, FillFragmentSource);
        p.color = glGetUniformLocation(p.id, "uColor");
    }
    return p;
}

// Programs for the process (the context is shared by every device), one per key.
const Program& ProgramFor(const FragmentKey& k, GLuint splitGeometry) {
    static std::map<FragmentKey, Program> programs;
    auto it = programs.find(k);
    if (it != programs.end()) return it->second;
    std::string defs = k.split ? "#version 320 es\n#define SPLIT 1\n" : "#version 300 es\n";
    auto def = [&](const char* name, uint32_t v) {
        defs += std::string("#define ") + name + " " + std::to_string(v) + "\n";
    };
    def("HAS_TEX", k.hasTex);
    def("TEX_OPAQUE", k.texOpaque);
    def("COLOR_OP", k.colorOp);
    def("COLOR_ARG1", k.colorArg1);
    def("COLOR_ARG2", k.colorArg2);
    def("ALPHA_OP", k.alphaOp);
    def("ALPHA_ARG1", k.alphaArg1);
    def("ALPHA_ARG2", k.alphaArg2);
    def("SPECULAR", k.specular);
    def("ALPHA_FUNC", k.alphaFunc);
    GLuint id = Link(defs + VertexSource, defs + FragmentSource, k.split ? splitGeometry : 0);
    Program p;
    p.wvp = glGetUniformLocation(id, "uWVP");
    p.viewport = glGetUniformLocation(id, "uViewport");
    p.shrink = glGetUniformLocation(id, "uShrink");
    p.preTransformed = glGetUniformLocation(id, "uPreTransformed");
    p.lighting = glGetUniformLocation(id, "uLighting");
    p.tex = glGetUniformLocation(id, "uTex");
    p.tfactor = glGetUniformLocation(id, "uTFactor");
    p.alphaRef = glGetUniformLocation(id, "uAlphaRef");
    p.id = id;
    return programs.emplace(k, p).first->second;
}

}  // namespace d3d8::gl
