#pragma once
// Many sprites of one texture drawn with one draw call: a tile picture keeps 250,000 of them in
// each of its layers.
//
// The sprites are not nodes. A BatchSprite is 64 bytes of plain data held by its batch at a stable
// address (until it is removed); its quad lives only in the batch's GL vertex buffer, 64 bytes
// more (16-byte vertices: x, y floats, colour bytes, u, v as normalised 16-bit integers), and the
// indices come from one index buffer the renderer shares between all batches. Setting a
// property marks the sprite dirty; the next draw rewrites and uploads the quads of dirty sprites
// only (nearby ones in one range), or the whole buffer when a quarter or more changed. A frame in
// which nothing changed only queues the draw command. Only the quads that can show reach GL:
// hidden and removed sprites, and sprites outside the view, cost the GL nothing (BatchDrawList).
//
//   SpriteBatchNode* layer = SpriteBatchNode::create("tile_normal.png", rows * columns);
//   BatchSprite* tile = layer->addSprite();
//   tile->setPosition(Vec2(64, 64));
//   tile->setScale(2.0f);
//   tile->setColor(Color3B(144, 144, 144));
//
// Sprites are placed in the batch's node space around their anchor point (the middle unless set).
// The batch's own colour and opacity reach its sprites when cascading is enabled on it, through
// the "u_tint" uniform: fading a whole batch costs no per-sprite work.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/direct/CellGrid.h"
#include "engine/nodes/BatchDrawList.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteBatchNode;

class BatchSprite {
public:
    void setPosition(Vec2 position) { position_ = position; changed(); }
    Vec2 getPosition() const { return position_; }
    void setScale(float scale) { scale_ = Vec2(scale, scale); changed(); }
    void setScale(float sx, float sy) { scale_ = Vec2(sx, sy); changed(); }
    float getScaleX() const { return scale_.x; }
    float getScaleY() const { return scale_.y; }
    // Degrees, clockwise, around the anchor point.
    void setRotation(float degrees) { rotation_ = degrees; changed(); }
    float getRotation() const { return rotation_; }
    // Fraction of the sprite's size; (0.5, 0.5) is the middle.
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; changed(); }
    Vec2 getAnchorPoint() const { return anchor_; }

    void setColor(Color3B color) { color_ = color; changed(); }
    Color3B getColor() const { return color_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; changed(); }
    uint8_t getOpacity() const { return opacity_; }
    inline void setVisible(bool visible);
    bool isVisible() const { return (flags_ & kVisible) != 0; }

    // Rectangle of the batch's texture in pixels from its top-left corner; also the sprite's size.
    void setTextureRect(const Rect& rect) { rect_ = rect; changed(); }
    const Rect& getTextureRect() const { return rect_; }
    Size getContentSize() const { return rect_.size; }
    void setFlippedX(bool flipped) { setFlag(kFlipX, flipped); }
    void setFlippedY(bool flipped) { setFlag(kFlipY, flipped); }
    bool isFlippedX() const { return (flags_ & kFlipX) != 0; }
    bool isFlippedY() const { return (flags_ & kFlipY) != 0; }

    // The sprite's rectangle in the batch's node space.
    Rect getBoundingBox() const;
    SpriteBatchNode* getBatch() const { return batch_; }
    // Slot of the sprite in its batch (its quad's index in the vertex buffer).
    uint32_t getIndex() const { return index_; }

private:
    friend class SpriteBatchNode;
    enum : uint8_t { kVisible = 1, kFlipX = 2, kFlipY = 4, kDirty = 8, kRemoved = 16 };

    void setFlag(uint8_t flag, bool on) {
        uint8_t next = on ? uint8_t(flags_ | flag) : uint8_t(flags_ & ~flag);
        if (next != flags_) {
            flags_ = next;
            changed();
        }
    }
    inline void changed();

    SpriteBatchNode* batch_ = nullptr;
    uint32_t index_ = 0;
    Vec2 position_;
    Vec2 scale_{1, 1};
    Vec2 anchor_{0.5f, 0.5f};
    Rect rect_;
    float rotation_ = 0;
    Color3B color_;
    uint8_t opacity_ = 255;
    uint8_t flags_ = kVisible;
};

class SpriteBatchNode : public Node {
public:
    // Vertex of the batch's buffer.
    struct Vertex {
        float x, y;
        Color4B color;
        uint16_t u, v;  // texture coordinates x 65535
    };
    static VertexLayout vertexLayout();

    // Room for `capacity` sprites is made in the vertex buffer at once; more sprites grow it.
    static SpriteBatchNode* create(const std::string& filename, size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = 29);
    bool initWithTexture(Texture2D* texture, size_t capacity);

    // A new sprite showing the whole texture (or the rectangle), visible, at (0, 0). Removed
    // sprites' slots are reused first.
    BatchSprite* addSprite();
    BatchSprite* addSprite(const Rect& rect);
    // The sprite disappears; its handle must not be used afterwards (the slot is reused).
    void removeSprite(BatchSprite* sprite);
    void removeAllSprites();
    // Slots in use or free (quads drawn); sprites alive.
    size_t getSlotCount() const { return sprites_.size(); }
    size_t getSpriteCount() const { return sprites_.size() - freeSlots_.size(); }
    // Sprites that are visible (hidden and removed ones not counted).
    size_t getVisibleSpriteCount() const { return visibleSprites_; }
    size_t getCapacity() const { return capacity_; }
    // Sprite of a slot, null for a free slot or past the end.
    BatchSprite* getSpriteAt(size_t slot) const;

    // Another texture; sprites keep their rectangles.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    GLProgramState* getGLProgramState() const { return programState_.get(); }
    void setGLProgramState(GLProgramState* state);
    void setGLProgram(GLProgram* program);

    // The sprites never overlap (a grid of tiles): the order they are drawn in does not matter,
    // and a sprite that starts or stops showing costs a few bytes of indices (BatchDrawList).
    void setDrawInAnyOrder(bool anyOrder) { drawList_.setAnyOrder(anyOrder); }

    // The sprites are the tiles of a grid: each shows its whole texture over exactly one cell,
    // centred on it and as large as it, not turned or flipped, one sprite a cell at most. When
    // its cells are small enough on the screen for the grid to be cheaper, the batch draws as one
    // quad through a texture of one texel a cell (engine::direct::CellGrid) instead of its
    // quads: the same pixels for the cost of the pixels covered, whatever the number of tiles,
    // and no vertex buffer is made while it draws so. Cheaper: a quad costs the GL about as much
    // as kQuadPixels pixels of a grid, so the grid wins when its visible sprites' quads would
    // cost more than its cells' pixels (a dense batch up to large cells, a sparse one only at a
    // pixel or so), and never above maxCellPixels. `mix` tells how the batch's program mixes a
    // sprite's colour with its texel (the engine's standard program: Modulate).
    static constexpr float kQuadPixels = 32;
    struct GridDef {
        int columns = 0, rows = 0;
        float pitch = 0;            // a cell's side in node units
        Vec2 origin;                // the grid's bottom-left corner in node space
        float maxCellPixels = 0;    // larger cells (and 0): always quads
        direct::CellMix mix = direct::CellMix::Modulate;
        bool patternAlphaMultiplies = false;
    };
    void setGrid(const GridDef& grid);
    // Whether the last draw drew the batch as a grid, and the bytes of cells it sent to GL.
    bool wasDrawnAsGrid() const { return drawnAsGrid_; }
    size_t lastUploadedCellBytes() const { return drawnAsGrid_ && cells_ ? cells_->lastUploadedBytes() : 0; }

    // Writes the quads of changed sprites into the vertex buffer (draw does this itself).
    void updateBuffer();
    // Quads written into the buffer by the last update (0 when nothing changed).
    size_t lastUploadedQuads() const { return lastUploadedQuads_; }
    // Which quads reach GL (see BatchDrawList): the quads that can show, those the last draw
    // drew, the index bytes it uploaded.
    const BatchDrawList& drawList() const { return drawList_; }
    BatchDrawList& drawList() { return drawList_; }
    // Bytes of the vertex buffer (GL memory held by this batch).
    size_t vertexBufferBytes() const { return size_t(bufferCapacity_) * sizeof(Vertex) * 4; }
    // GL name of the vertex buffer, 0 until the first update with a context.
    unsigned vertexBuffer() const { return buffer_; }

    // The context that held the buffer is gone: forget it; the next draw builds it again.
    void forgetGLObjects();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    SpriteBatchNode() = default;

protected:
    ~SpriteBatchNode() override;

private:
    friend class BatchSprite;

    void spriteChanged(BatchSprite* sprite);
    bool ensureBuffer();
    void writeQuad(const BatchSprite& sprite, Vertex* out) const;
    void uploadRange(uint32_t first, uint32_t count);
    bool drawsWithStandardProgram() const;
    // The changes since the last update reach the vertex buffer (made now when `quads`) and the
    // grid's cells when they exist.
    void applyChanges(bool quads);
    bool drawsAsGrid(Renderer* renderer, const Mat4& transform);
    void writeCell(const BatchSprite& sprite);
    void fillCells();
    void drawCells(const Mat4& clipFromNode, const Color4F& tint);

    RefPtr<Texture2D> texture_;
    RefPtr<GLProgramState> programState_;
    BlendFunc blend_ = BlendFunc::premultiplied();

    // One entry per slot, free ones included; a deque keeps every sprite at its address while
    // more are added.
    std::deque<BatchSprite> sprites_;
    size_t capacity_ = 0;
    std::vector<uint32_t> freeSlots_;
    size_t visibleSprites_ = 0;
    // Slots changed since the last update, unless allDirty_ says everything is.
    std::vector<uint32_t> dirty_;
    bool allDirty_ = true;

    unsigned buffer_ = 0;
    uint32_t bufferCapacity_ = 0;  // quads the buffer holds
    int bufferTextureWidth_ = 0, bufferTextureHeight_ = 0;  // size the coordinates were made for
    bool bufferPremultiplied_ = true;
    size_t lastUploadedQuads_ = 0;
    std::vector<Vertex> scratch_;
    BatchDrawList drawList_;

    GridDef grid_;
    bool gridUsable_ = false;                 // a grid is set and GL can hold its cells
    std::unique_ptr<direct::CellGrid> cells_;  // made at the first draw as a grid
    std::unique_ptr<direct::FilteredTexture> filtered_;  // the mipmapped texture at the grid's scale
    float filteredTexelsPerPixel_ = 0;
    float cellPixels_ = 0;                    // a cell's size on screen at the last draw
    bool drawnAsGrid_ = false;
};

inline void BatchSprite::changed() {
    if (!(flags_ & kDirty) && batch_) batch_->spriteChanged(this);
}

inline void BatchSprite::setVisible(bool visible) {
    if (visible == isVisible() || (flags_ & kRemoved)) return;
    if (batch_) batch_->visibleSprites_ += visible ? 1 : -1;
    setFlag(kVisible, visible);
}

}  // namespace engine
