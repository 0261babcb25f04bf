#pragma once

// The process's one EGL context (internal to d3d8gl).

#include <string>

namespace d3d8::gl {

class EglContext {
  public:
    // The context, made on first call; nullptr when none can be had (see Reason()).
    static EglContext* Get();
    static const std::string& Reason();

    // Makes the context current on the calling thread if it is not already.
    void MakeCurrent();
    bool IsCurrent() const;
    const std::string& Renderer() const { return renderer_; }
    const std::string& Version() const { return version_; }

  private:
    EglContext() = default;
    bool Init(std::string& reason);

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;  // a 1x1 pbuffer where surfaceless contexts are not offered
    std::string renderer_;
    std::string version_;
};

}  // namespace d3d8::gl
