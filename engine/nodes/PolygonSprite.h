#pragma once
// A sprite drawn as triangles cut from its image's outline: it draws only where the image shows,
// and its triangles can be read back to test a touch against the image's real shape.
//
//   engine::PolygonSprite* sofa = engine::PolygonSprite::create("sofa.png", {2.0f, 0.05f});
//   const engine::TracedOutline& shape = sofa->getOutline();   // the sprite's own space
//   for (size_t t = 0; t < shape.triangleCount(); ++t) { ... shape.triangle(t) ... }
//
// The outline comes from the outline tracer (render/OutlineTracer.h) over the whole image: the
// triangles' positions are in the sprite's own space, (0, 0) at the image's bottom-left corner
// and the image's rows turned to node y, like the quad of a plain sprite of that image; the
// content size is the image's size, so the bounding box is the whole image. A fully transparent
// image gives a sprite that draws nothing.
//
// Drawing queues the triangles with the sprite's texture, program and blend function, in pieces
// of at most 65536 vertices (16-bit indices); the renderer batches them with other sprites of the
// same texture. The vertex colours follow the displayed colour and opacity. Flipping and texture
// rectangles do not apply to the triangles.
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/render/OutlineTracer.h"

namespace engine {

class PolygonSprite : public Sprite {
public:
    // Loads the image (once: the texture cache keeps the texture under the file's full path) and
    // traces it; null when the file does not load.
    static PolygonSprite* create(const std::string& filename, const OutlineTraceDef& def = OutlineTraceDef());
    // A texture with triangles already made, in the sprite's own space; null without a texture.
    static PolygonSprite* createWithOutline(Texture2D* texture, TracedOutline outline);

    bool initWithOutline(Texture2D* texture, TracedOutline outline);

    const TracedOutline& getOutline() const { return outline_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    PolygonSprite() = default;

protected:
    ~PolygonSprite() override = default;
    void updateColor() override;

private:
    // One draw command's share of the triangles.
    struct Piece {
        uint32_t firstVertex, vertexCount;
        uint32_t firstIndex, indexCount;
    };
    void buildVertices();
    void updateTexCoords();

    TracedOutline outline_;
    std::vector<TexturedVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Piece> pieces_;
    uint32_t texCoordGeneration_ = 0;
};

}  // namespace engine
