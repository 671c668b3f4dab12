#pragma once
// The outline tracer: turns the opaque region of an image into triangles, so a sprite can draw
// only where its image shows and a touch can be tested against its real shape.
//
//   engine::Image image;
//   image.initWithImageFile("rooms/objs/sofa/sofa_red/tex.png");
//   engine::TracedOutline outline = engine::traceOutline(image, {2.0f, 0.05f});
//   for (size_t t = 0; t < outline.triangleCount(); ++t) { ... outline.triangle(t) ... }
//
// How it works:
//   1. A pixel is opaque when its alpha, as a fraction of 255, is above the threshold (images
//      without alpha are opaque everywhere).
//   2. With an epsilon above 0 the opaque region is grown by epsilon (rounded up) pixels in every
//      direction, within the image, so that step 4 cannot cut into it: the triangles cover every
//      opaque pixel and reach at most about twice epsilon beyond. Holes narrower than that close.
//   3. The borders between opaque and transparent pixels are followed along the pixel corners into
//      closed rings: the outline of every opaque area and of every hole in it. Pixels that touch
//      only at a corner belong to separate areas.
//   4. Each ring is simplified (Ramer-Douglas-Peucker): corners closer than epsilon pixels to the
//      line through their neighbours are dropped, so a staircase along a slope or a curve becomes
//      a few straight edges. A ring that would lose its area keeps all its corners.
//   5. The rings are cut by horizontal lines through their corners into trapezoids, filled by the
//      even-odd rule (inside an area, not in its holes), and each trapezoid becomes one or two
//      triangles. Trapezoids that continue between the same two edges are merged.
//
// Coordinates are those of a sprite showing the whole image: x to the right in pixels from the
// left edge, y up from the bottom edge, so image row r covers y from (height - r - 1) to
// (height - r). Triangles wind counter-clockwise and none has zero area.
//
// A fully transparent or empty image gives no triangles. Work and memory grow with the pixels and
// the length of the outlines, never with what a file claims. Plain float and double arithmetic:
// the same image and settings give the same triangles.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Image;

struct OutlineTraceDef {
    float epsilon = 2.0f;          // simplification tolerance in pixels; 0: the exact pixel outline
    float alphaThreshold = 0.05f;  // opaque above this fraction of full alpha
};

struct TracedOutline {
    std::vector<Vec2> vertices;
    std::vector<uint32_t> indices;  // three per triangle, into vertices
    // The size of the traced image: the space the vertices lie in.
    Size size;

    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    struct Triangle {
        Vec2 a, b, c;
    };
    Triangle triangle(size_t t) const {
        return {vertices[indices[3 * t]], vertices[indices[3 * t + 1]], vertices[indices[3 * t + 2]]};
    }
    // The area the triangles cover, in square pixels.
    double area() const;
};

TracedOutline traceOutline(const Image& image, const OutlineTraceDef& def = OutlineTraceDef());

}  // namespace engine
