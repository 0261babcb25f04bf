#include "platform/d3d8/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/d3d8/D3D8Types.h"

namespace d3d8::gl {

namespace {

std::once_flag initOnce;
EglContext* theContext = nullptr;
std::string theReason;

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Displays to try, best first: surfaceless (no window system; a GPU's render node when there is
// one, else the software rasteriser), an EGL device, then the default display.
std::vector<EGLDisplay> CandidateDisplays() {
    std::vector<EGLDisplay> out;
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY) out.push_back(d);
    }
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (getPlatformDisplay && queryDevices && HasExtension(clientExt, "EGL_EXT_platform_device")) {
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        if (queryDevices(8, devices, &count))
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                if (d != EGL_NO_DISPLAY) out.push_back(d);
            }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY) out.push_back(d);
    return out;
}

// A process that draws makes many fresh buffers of tens of kilobytes to a few megabytes: the
// pictures decoded and resampled, the text textures, and the rasteriser's own copy of each
// texture (some 160 MB in a panel's first load). Every 4 KB page of them faults when it is first
// written, and on a virtual machine a fault costs tens of microseconds: 40,000 of them were most
// of a cold panel load. So the main heap serves buffers up to 32 MB (not each mapped apart and
// unmapped when freed), keeps what is freed for the next buffer, grows 256 MB of address space
// at a time, and that space is advised for 2 MB pages: a first write faults once per 2 MB.
// Address space is reserved, not memory: a page is still made only where something is written.
void PrepareHeapForBuffers() {
#if defined(__GLIBC__)
    constexpr size_t kHuge = size_t(2) << 20, kPad = size_t(256) << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, int(kPad));
    // A block from the top of the heap makes it grow by the pad; the space from it to the top is
    // then the heap's own. Under a replaced allocator (a sanitizer) the block lies elsewhere and
    // nothing is advised.
    void* block = std::malloc(size_t(1) << 20);
    auto* top = static_cast<char*>(sbrk(0));
    const auto from = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~uintptr_t(kHuge - 1);
    const auto to = reinterpret_cast<uintptr_t>(top) & ~uintptr_t(kHuge - 1);
    if (block && top != reinterpret_cast<char*>(-1) && reinterpret_cast<uintptr_t>(block) < to &&
        to - reinterpret_cast<uintptr_t>(block) <= 2 * kPad && from < to)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    std::free(block);
#endif
}

}  // namespace

EglContext* EglContext::Get() {
    std::call_once(initOnce, [] {
        PrepareHeapForBuffers();
        auto* c = new EglContext();  // lives as long as the process: textures may outlive devices
        std::string reason;
        if (c->Init(reason)) {
            theContext = c;
        } else {
            theReason = reason;
            delete c;
        }
    });
    return theContext;
}

const std::string& EglContext::Reason() {
    return theReason;
}

bool EglContext::Init(std::string& reason) {
    auto displays = CandidateDisplays();
    if (displays.empty()) {
        reason = "no EGL display can be opened";
        return false;
    }
    for (EGLDisplay dpy : displays) {
        EGLint major = 0, minor = 0;
        if (!eglInitialize(dpy, &major, &minor)) {
            reason = "eglInitialize failed";
            continue;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            reason = "OpenGL ES is not offered";
            continue;
        }
        const char* ext = eglQueryString(dpy, EGL_EXTENSIONS);
        bool surfaceless = HasExtension(ext, "EGL_KHR_surfaceless_context");
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                        surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint n = 0;
        if (!eglChooseConfig(dpy, configAttribs, &config, 1, &n) || n < 1) {
            // Some drivers list no config for a surfaceless context; any ES3 config will do.
            const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
            if (!eglChooseConfig(dpy, anyAttribs, &config, 1, &n) || n < 1) {
                reason = "no OpenGL ES 3 configuration";
                eglTerminate(dpy);
                continue;
            }
        }
        const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                     EGL_NONE};
        EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
        if (ctx == EGL_NO_CONTEXT) {
            reason = "cannot create an OpenGL ES 3 context";
            eglTerminate(dpy);
            continue;
        }
        EGLSurface surf = EGL_NO_SURFACE;
        if (!surfaceless) {
            const EGLint pbAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            surf = eglCreatePbufferSurface(dpy, config, pbAttribs);
            if (surf == EGL_NO_SURFACE) {
                reason = "cannot create a pbuffer surface";
                eglDestroyContext(dpy, ctx);
                eglTerminate(dpy);
                continue;
            }
        }
        if (!eglMakeCurrent(dpy, surf, surf, ctx)) {
            reason = "cannot make the OpenGL ES context current";
            if (surf != EGL_NO_SURFACE) eglDestroySurface(dpy, surf);
            eglDestroyContext(dpy, ctx);
            eglTerminate(dpy);
            continue;
        }
        display_ = dpy;
        context_ = ctx;
        surface_ = surf;
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer_ = r ? r : "unknown";
        const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        version_ = v ? v : "";
        reason.clear();
        return true;
    }
    return false;
}

bool EglContext::IsCurrent() const {
    return eglGetCurrentContext() == context_;
}

void EglContext::MakeCurrent() {
    if (IsCurrent()) return;
    if (!eglMakeCurrent(display_, surface_, surface_, context_))
        throw Error(D3DERR_DEVICELOST, "cannot make the OpenGL ES context current");
}

}  // namespace d3d8::gl
