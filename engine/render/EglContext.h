#pragma once
// A headless GL ES 2.0 context: EGL on Mesa's surfaceless platform (falling back to the default
// display) with an off-screen pbuffer as its surface. Tests, benchmarks and the headless desktop
// host draw into it and read the pixels back with glReadPixels.
//
//   auto context = EglContext::create(480, 320);   // current on this thread when it returns
//   if (!context) ...                              // no EGL display or no fitting config
#include <memory>

#include "engine/core/GLView.h"

namespace engine {

class EglContext : public GLSurface {
public:
    // Makes a context with a pbuffer of width x height pixels and the asked bits (RGBA8, depth 24,
    // stencil 8 by default) and makes it current. Null on failure (logged).
    static std::unique_ptr<EglContext> create(int width, int height,
                                              const GLContextAttrs& attrs = GLContextAttrs());
    ~EglContext() override;
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent() override;
    // A pbuffer has nothing to present; this finishes the queued GL work.
    void swapBuffers() override;
    Size pixelSize() const override;

    // Replaces the pbuffer with one of the new size (its content is lost) and makes it current.
    bool resize(int width, int height);
    // Leaves no context current on this thread.
    void releaseCurrent();

private:
    EglContext() = default;
    bool init(int width, int height, const GLContextAttrs& attrs);
    bool createSurface(int width, int height);

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
