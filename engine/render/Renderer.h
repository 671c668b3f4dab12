#pragma once
// The renderer: nodes queue commands while the scene is visited, then the renderer draws the queue
// in one pass, batching what it can. It owns the GL state (see GLStateCache).
//
// The director drives one frame like this:
//   renderer->setViewport(x, y, w, h);              // the GL view's viewport
//   renderer->beginFrame(clearColour, projection);   // clears, sets the 2D projection
//   scene->visit(renderer, Mat4(), 0);              // nodes add their commands
//   renderer->endFrame();                           // draws and empties the queue
#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The frame's viewport in surface pixels (the director sets it before every frame).
    void setViewport(int x, int y, int width, int height);
    void beginFrame(const Color4F& clearColour, const Mat4& projection);
    void endFrame();
};

}  // namespace engine
