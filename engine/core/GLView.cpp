/*
 * Translates between the pixels of a surface and the design units of the game.
 * updateDesignResolution() derives design size, scale and viewport from the frame size and policy;
 * the setters rerun it, and the visible area and point conversions read its results. The current
 * surface and context attributes are file-level state, so they can be set before a view exists.
 */
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"

namespace engine {
namespace {
GLSurface* g_currentSurface = nullptr;
GLContextAttrs g_contextAttrs;
}  // namespace

// Takes the surface and its pixel size as they are now; a later setCurrentSurface() does not reach
// this view. The caller owns the result until it passes it to the director.
GLView* GLView::create(const std::string& name) {
    GLView* view = new GLView(name);
    view->surface_ = g_currentSurface;
    if (g_currentSurface) {
        Size px = g_currentSurface->pixelSize();
        view->frameSize_ = px;
    }
    view->updateDesignResolution();
    return view;
}

GLView::GLView(const std::string& name) : name_(name) {}
GLView::~GLView() = default;

void GLView::setCurrentSurface(GLSurface* surface) { g_currentSurface = surface; }
GLSurface* GLView::currentSurface() { return g_currentSurface; }
void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { g_contextAttrs = attrs; }
GLContextAttrs GLView::glContextAttrs() { return g_contextAttrs; }

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    requestedDesignSize_ = Size(width, height);
    policy_ = policy;
    hasDesignResolution_ = true;
    updateDesignResolution();
}

// For a 960x640 design on a 1920x1080 frame, sx is 2 and sy 1.6875. NoBorder scales by 2, giving a
// 1280 high viewport at y -100; ShowAll scales by 1.6875, giving a 1620 wide one at x 150.
void GLView::updateDesignResolution() {
    if (!hasDesignResolution_ || frameSize_.width <= 0 || frameSize_.height <= 0) {
        designSize_ = hasDesignResolution_ ? requestedDesignSize_ : frameSize_;
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
    } else {
        // Starts from the requested size because the fixed policies overwrite one side; here
        // FixedHeight widens the design to ceil(1137.78) = 1138.
        designSize_ = requestedDesignSize_;
        float sx = frameSize_.width / designSize_.width;
        float sy = frameSize_.height / designSize_.height;
        switch (policy_) {
            case ResolutionPolicy::ExactFit: scaleX_ = sx; scaleY_ = sy; break;
            case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = std::max(sx, sy); break;
            case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(sx, sy); break;
            case ResolutionPolicy::FixedHeight:
                scaleX_ = scaleY_ = sy;
                designSize_.width = std::ceil(frameSize_.width / scaleX_);
                break;
            case ResolutionPolicy::FixedWidth:
                scaleX_ = scaleY_ = sx;
                designSize_.height = std::ceil(frameSize_.height / scaleY_);
                break;
        }
        float vw = designSize_.width * scaleX_, vh = designSize_.height * scaleY_;
        viewport_ = Rect((frameSize_.width - vw) / 2, (frameSize_.height - vh) / 2, vw, vh);
    }
    // A view still being created is not installed yet, so it leaves the director's projection
    // alone.
    Director* director = Director::getInstance();
    if (director->getOpenGLView() == this) director->updateProjection();
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder && hasDesignResolution_)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

// With the NoBorder numbers above, 960x540 of the design is visible, starting at (0, 50).
Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder && hasDesignResolution_) {
        Size visible = getVisibleSize();
        return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Vec2();
}

// Frame y runs down from the top, design y up from the bottom, so the gap above the viewport is
// removed before flipping. In the NoBorder example that gap is -100, and pixel (0, 0) maps to
// design (0, 590).
Vec2 GLView::frameToDesign(Vec2 px) const {
    float x = (px.x - viewport_.origin.x) / scaleX_;
    float topOffset = frameSize_.height - viewport_.origin.y - viewport_.size.height;
    float yDown = (px.y - topOffset) / scaleY_;
    return Vec2(x, designSize_.height - yDown);
}

// Inverse of frameToDesign(): it flips first, then scales and adds the offsets, so (0, 590)
// returns to pixel (0, 0).
Vec2 GLView::designToFrame(Vec2 design) const {
    float topOffset = frameSize_.height - viewport_.origin.y - viewport_.size.height;
    float yDown = designSize_.height - design.y;
    return Vec2(design.x * scaleX_ + viewport_.origin.x, yDown * scaleY_ + topOffset);
}

void GLView::swapBuffers() {
    if (surface_) surface_->swapBuffers();
}

bool GLView::makeCurrent() { return surface_ && surface_->makeCurrent(); }

}  // namespace engine
