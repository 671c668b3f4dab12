/*
 * Shapes from successive add calls accumulate in one texture, which draw then shows as a single
 * quad.
 */
#include "engine/direct/CanvasTexture.h"

#include "engine/direct/Canvas.h"
#include "engine/direct/GLObjects.h"
#include "engine/direct/ImageQuad.h"
#include "engine/render/GLSupport.h"

namespace engine {
namespace direct {

CanvasTexture::CanvasTexture(int side)
    : side_(side), frame_(FrameBufferDef{side, side, false, true, false, 0, "CanvasTexture"}) {
    if (!frame_.valid()) return;
    program_.init(ImageQuad::kVertexSource, ImageQuad::kFragmentSource);
    const float s = float(side);
    // Two triangles in the corner order of texCoords_, so (s, 0) pairs with (1, 0).
    vertices_ = {0, 0, s, 0, s, s, 0, 0, s, s, 0, s};
}

void CanvasTexture::add(Canvas& canvas, const Mat4& matrix) {
    if (valid() && canvas.triangleCount != 0) {
        const FrameBufferBinding bound(frame_);
        // Canvas::draw scales its argument in place; the copy spares the caller's matrix.
        Mat4 m = matrix;
        canvas.draw(m, 0);
    }
    // clear() forgets the pattern, so it is carried across; the lists are emptied even when
    // nothing was drawn.
    ImageQuad* pattern = canvas.texture;
    canvas.clear();
    canvas.texture = pattern;
}

void CanvasTexture::draw(const Mat4& projection, float alpha) {
    if (!valid() || !gl::hasCurrentContext()) return;
    detail::drawTexturedQuad(program_, frame_.texture(), projection, alpha, vertices_, texCoords_);
}

}  // namespace direct
}  // namespace engine
