// cold_egl_frame PIXELS [LIST]: the least a program does for its first frame of a textured,
// blended picture on OpenGL ES through EGL, with nothing of ours in between: a display without a
// window system, a context, a framebuffer of PIXELS square, one shader program, the textures
// uploaded, a clear, the blended quads drawn, and the pixels read back. Without LIST it draws one
// texture of the frame's size on one quad; with LIST (written by cold_gauge_frame) the textures
// of the gauge's first frame, at their sizes, and its quads where the gauge draws them.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec2 aTex;
out vec2 vTex;
void main() {
    vTex = aTex;
    gl_Position = aPos;
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vTex;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vTex);
}
)";

GLuint Shader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "cold_egl_frame: shader does not compile\n");
        std::exit(1);
    }
    return s;
}

// What a frame draws: textures by their sizes, and quads (six corners each, two triangles) of
// clip-space x y z w and texture u v, with the texture each is drawn with (-1: none).
struct Frame {
    std::vector<std::pair<int, int>> textures;
    std::vector<float> corners;
    std::vector<int> quadTexture;
};

bool ReadList(const char* path, Frame& frame) {
    std::FILE* in = std::fopen(path, "r");
    if (!in) return false;
    char kind = 0;
    bool ok = true;
    while (ok && std::fscanf(in, " %c", &kind) == 1) {
        int id = 0;
        if (kind == 'T') {
            int w = 0, h = 0;
            ok = std::fscanf(in, "%d %d %d", &id, &w, &h) == 3 && id == int(frame.textures.size());
            frame.textures.emplace_back(w, h);
        } else if (kind == 'Q') {
            float c[4][6];
            ok = std::fscanf(in, "%d", &id) == 1;
            for (auto& v : c)
                for (float& x : v) ok = ok && std::fscanf(in, "%f", &x) == 1;
            for (int k : {0, 1, 2, 2, 1, 3}) frame.corners.insert(frame.corners.end(), c[k], c[k] + 6);
            frame.quadTexture.push_back(id);
        } else {
            ok = false;
        }
    }
    std::fclose(in);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: cold_egl_frame PIXELS [LIST]\n");
        return 2;
    }
    const int n = std::atoi(argv[1]);
    Frame frame;
    if (argc == 3) {
        if (!ReadList(argv[2], frame)) {
            std::fprintf(stderr, "cold_egl_frame: cannot read %s\n", argv[2]);
            return 1;
        }
    } else {
        frame.textures = {{n, n}};
        frame.corners = {-1, -1, 0, 1, 0, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0, 1, 0, 1,
                         -1, 1,  0, 1, 0, 1, 1, -1, 0, 1, 1, 0, 1,  1, 0, 1, 1, 1};
        frame.quadTexture = {0};
    }
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay dpy = platformDisplay
                         ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                           nullptr)
                         : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr) ||
        !eglBindAPI(EGL_OPENGL_ES_API)) {
        std::fprintf(stderr, "cold_egl_frame: no EGL display\n");
        return 1;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        std::fprintf(stderr, "cold_egl_frame: no OpenGL ES 3 configuration\n");
        return 1;
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        std::fprintf(stderr, "cold_egl_frame: no context\n");
        return 1;
    }

    GLuint fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, n, n);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "cold_egl_frame: no framebuffer\n");
        return 1;
    }

    GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    glUseProgram(program);

    // Pictures of their sizes, translucent in part, as the gauge's are.
    std::vector<GLuint> textures(frame.textures.size());
    glGenTextures(GLsizei(textures.size()), textures.data());
    for (size_t t = 0; t < textures.size(); ++t) {
        const auto [w, h] = frame.textures[t];
        std::vector<uint32_t> texels(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texels[size_t(y) * w + x] = (uint32_t((x ^ y) & 0xFF) << 24) | uint32_t(x * y);
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // A quad without a texture reads opaque white, as on the gauge's device.
    GLuint white = 0;
    const uint32_t opaque = 0xFFFFFFFFu;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &opaque);

    GLuint vbo = 0, vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.corners.size() * sizeof(float)),
                 frame.corners.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(4 * sizeof(float)));

    glViewport(0, 0, n, n);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t q = 0; q < frame.quadTexture.size(); ++q) {
        const int t = frame.quadTexture[q];
        glBindTexture(GL_TEXTURE_2D, t < 0 ? white : textures[size_t(t)]);
        glDrawArrays(GL_TRIANGLES, GLint(q * 6), 6);
    }

    std::vector<uint8_t> pixels(size_t(n) * n * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, n, n, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        std::fprintf(stderr, "cold_egl_frame: OpenGL error 0x%x\n", e);
        return 1;
    }
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy, ctx);
    eglTerminate(dpy);
    return 0;
}
