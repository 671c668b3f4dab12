#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;
void Renderer::setViewport(int, int, int, int) {}
void Renderer::beginFrame(const Color4F&, const Mat4&) {}
void Renderer::endFrame() {}

}  // namespace engine
