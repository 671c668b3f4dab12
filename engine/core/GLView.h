#pragma once
// The GL view: the frame (the surface in pixels), the design resolution the game lays out in, and
// the mapping between them. The surface itself (an EGL pbuffer, a window) belongs to the platform
// and is reached through GLSurface.
#include <string>

#include "engine/base/Math.h"

namespace engine {

// Bits of the GL context the application asks for before the surface is made.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// A drawable surface made by the platform (headless EGL pbuffer, GLFW window, Android view).
class GLSurface {
public:
    virtual ~GLSurface() = default;
    virtual bool makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    virtual Size pixelSize() const = 0;
};

enum class ResolutionPolicy {
    ExactFit,     // stretch the design size over the frame
    NoBorder,     // keep the aspect, fill the frame, cut what overflows
    ShowAll,      // keep the aspect, show everything, bars where the frame is left over
    FixedHeight,  // keep the design height; the design width follows the frame's aspect
    FixedWidth,   // keep the design width; the design height follows the frame's aspect
};

class GLView {
public:
    // Makes a view for the platform's current surface (see setCurrentSurface); the frame size is
    // the surface's pixel size, or 0 x 0 when there is none yet.
    static GLView* create(const std::string& name);
    virtual ~GLView();

    // The platform announces the surface every new view attaches to (not owned).
    static void setCurrentSurface(GLSurface* surface);
    static GLSurface* currentSurface();
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs glContextAttrs();

    const std::string& name() const { return name_; }
    GLSurface* surface() const { return surface_; }
    void setSurface(GLSurface* surface) { surface_ = surface; }

    // Frame size in pixels. Changing it keeps the design resolution policy and recomputes the rest.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy applied (for fixed width/height, one side follows the frame).
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Viewport of the design area in frame pixels (bottom-left origin, as GL takes it).
    Rect getViewportRect() const { return viewport_; }

    // A touch position in frame pixels (top-left origin, as the host reports it) to design units
    // (bottom-left origin).
    Vec2 frameToDesign(Vec2 framePixels) const;
    // The inverse: a point in design units to frame pixels (top-left origin), where the host
    // would report a touch on it.
    Vec2 designToFrame(Vec2 design) const;

    bool isOpenGLReady() const { return surface_ != nullptr; }
    void swapBuffers();
    bool makeCurrent();

protected:
    explicit GLView(const std::string& name);

private:
    void updateDesignResolution();

    std::string name_;
    GLSurface* surface_ = nullptr;
    Size frameSize_;
    Size requestedDesignSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    bool hasDesignResolution_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
};

}  // namespace engine
