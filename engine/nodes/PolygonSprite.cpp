/*
 * Draws a sprite as the triangles of an outline traced from its image instead of as one rectangle.
 * The mesh is built once, cut into pieces that 16-bit indices can address; texture coordinates and
 * colours are written into the same vertices and can be refreshed without rebuilding it. Drawing
 * issues one triangle command per piece.
 */
#include "engine/nodes/PolygonSprite.h"

#include <utility>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The most vertices one command with 16-bit indices can reach.
constexpr uint32_t kPieceVertices = 65536;

}  // namespace

PolygonSprite* PolygonSprite::create(const std::string& filename, const OutlineTraceDef& def) {
    Image image;
    // The image is decoded even when its texture is already cached, because tracing works on the
    // image.
    if (!image.initWithImageFile(filename)) return nullptr;
    TextureCache* cache = TextureCache::getInstance();
    const std::string key = TextureCache::fullPathForKey(filename);
    Texture2D* texture = cache->getTextureForKey(key);
    if (!texture) texture = cache->addImage(image, key);
    return createWithOutline(texture, traceOutline(image, def));
}

PolygonSprite* PolygonSprite::createWithOutline(Texture2D* texture, TracedOutline outline) {
    if (!texture) return nullptr;
    PolygonSprite* sprite = createWithInit<PolygonSprite>();
    return sprite && sprite->initWithOutline(texture, std::move(outline)) ? sprite : nullptr;
}

bool PolygonSprite::initWithOutline(Texture2D* texture, TracedOutline outline) {
    // The texture must be set first: building the vertices reads its pixel size, the content size
    // and the sprite's quad colour.
    if (!initWithTexture(texture)) return false;
    outline_ = std::move(outline);
    buildVertices();
    return true;
}

void PolygonSprite::buildVertices() {
    vertices_.clear();
    indices_.clear();
    pieces_.clear();
    // Each piece gets its own copy of the vertices it uses, numbered from 0.
    std::vector<int64_t> local(outline_.vertices.size(), -1);
    std::vector<uint32_t> used;
    Piece piece{0, 0, 0, 0};
    // Stores the open piece unless it is empty and starts the next at the current array ends. Only
    // the entries this piece used are reset, which avoids sweeping the whole table each time.
    auto closePiece = [&] {
        if (piece.indexCount > 0) pieces_.push_back(piece);
        for (uint32_t v : used) local[v] = -1;
        used.clear();
        piece = Piece{uint32_t(vertices_.size()), 0, uint32_t(indices_.size()), 0};
    };
    for (size_t t = 0; t + 2 < outline_.indices.size(); t += 3) {
        const uint32_t tri[3] = {outline_.indices[t], outline_.indices[t + 1], outline_.indices[t + 2]};
        if (tri[0] >= local.size() || tri[1] >= local.size() || tri[2] >= local.size()) continue;
        uint32_t fresh = 0;
        for (uint32_t v : tri) fresh += local[v] < 0 ? 1 : 0;
        // With 65534 vertices in the piece, two new ones still fit (highest index 65535) but three
        // do not. Closing before any corner is added keeps a triangle within one piece; corners
        // shared with the old piece are copied again.
        if (piece.vertexCount + fresh > kPieceVertices) closePiece();
        for (uint32_t v : tri) {
            if (local[v] < 0) {
                local[v] = piece.vertexCount++;
                used.push_back(v);
                TexturedVertex vertex;
                vertex.position = Vec3(outline_.vertices[v].x, outline_.vertices[v].y, 0);
                vertices_.push_back(vertex);
            }
            indices_.push_back(uint16_t(local[v]));
        }
        piece.indexCount += 3;
    }
    closePiece();
    updateTexCoords();
    updateColor();
}

void PolygonSprite::updateTexCoords() {
    Texture2D* texture = getTexture();
    if (!texture || texture->pixelsWide() <= 0 || texture->pixelsHigh() <= 0) return;
    const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    const float height = getContentSize().height;
    // Positions count y upwards and texture rows run downwards, hence the flip: with both heights
    // 100, y = 25 gives v = 0.75.
    for (TexturedVertex& v : vertices_) v.texCoord = Vec2(v.position.x / w, (height - v.position.y) / h);
    texCoordGeneration_ = texture->generation();
}

void PolygonSprite::updateColor() {
    // The base call refreshes the sprite's own quad, whose colour is then copied to every vertex.
    Sprite::updateColor();
    const Color4B color = getQuad().tl.color;
    for (TexturedVertex& v : vertices_) v.color = color;
}

void PolygonSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    Texture2D* texture = getTexture();
    if (!renderer || !texture || pieces_.empty()) return;
    // A changed generation means the coordinates may rest on an outdated pixel size.
    if (texture->generation() != texCoordGeneration_) updateTexCoords();
    const DrawState state{texture, getGLProgramState(), getBlendFunc()};
    for (const Piece& p : pieces_) {
        // Indices count from the piece's first vertex, so both pointers must advance together.
        renderer->addTriangles(state, vertices_.data() + p.firstVertex, p.vertexCount, indices_.data() + p.firstIndex,
                               p.indexCount, transform);
    }
}

}  // namespace engine
