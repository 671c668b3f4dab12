/*
 * Keeps the quads of many sprites in step with one vertex buffer and queues them as a single draw.
 * Setters reach spriteChanged, which lists the slot; the next draw passes the list to
 * applyChanges, which rewrites those quads through uploadRange and writeQuad and reports their
 * bounds to drawList_. When drawsAsGrid finds it cheaper, the same changes go to cells_, one
 * colour per cell, and drawCells runs later from a renderer callback. ensureBuffer has to run
 * before quads are written, because it records the texture size and alpha convention writeQuad
 * uses.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Quads rewritten per glBufferSubData at most, so the scratch buffer stays small.
constexpr uint32_t kUploadPieceQuads = 1024;
// Unchanged quads between two changed ones that are rewritten rather than starting a new upload.
constexpr uint32_t kMergeGap = 16;

// Maps 0..1 to 0..65535, rounding to nearest: 0.5 gives 32767.5 + 0.5 = 32768. The clamp keeps the
// cast in range, so a rectangle reaching past the texture stops at its edge instead of wrapping.
uint16_t unitToShort(float v) {
    v = clampf(v, 0.0f, 1.0f);
    return uint16_t(v * 65535.0f + 0.5f);
}

}  // namespace

static_assert(sizeof(BatchSprite) <= 64, "a batched sprite must stay within 64 bytes");
// vertexLayout's offsets rest on this packing: 8 bytes of position, 4 of colour, 4 of texture
// coordinates.
static_assert(sizeof(SpriteBatchNode::Vertex) == 16, "batch vertices are 16 bytes");

// Transforms the four corners and takes their extremes. A 10 x 20 sprite at (100, 100), anchored
// in the middle and turned 90 degrees, gives (90, 95) with size 20 x 10. Visibility plays no part.
Rect BatchSprite::getBoundingBox() const {
    float w = rect_.size.width, h = rect_.size.height;
    float x0 = -anchor_.x * w, y0 = -anchor_.y * h;
    // Negated because rotation_ is clockwise while the sine and cosine formulas turn anticlockwise
    // with y up.
    float r = -degToRad(rotation_);
    float c = std::cos(r), s = std::sin(r);
    float a = c * scale_.x, b = s * scale_.x, cc = -s * scale_.y, d = c * scale_.y;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the right side, bit 1 the top; corner 0 seeds the extremes below.
        float x = x0 + (i & 1 ? w : 0), y = y0 + (i & 2 ? h : 0);
        float px = a * x + cc * y + position_.x, py = b * x + d * y + position_.y;
        if (i == 0 || px < minX) minX = px;
        if (i == 0 || px > maxX) maxX = px;
        if (i == 0 || py < minY) minY = py;
        if (i == 0 || py > maxY) maxY = py;
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

VertexLayout SpriteBatchNode::vertexLayout() {
    VertexLayout l;
    l.stride = sizeof(Vertex);
    // Each entry is component count, type, normalised, byte offset. Normalising brings the colour
    // bytes and 16-bit coordinates back to 0..1 in the shader.
    l.position = {2, VertexLayout::Type::Float, false, 0};
    l.color = {4, VertexLayout::Type::UnsignedByte, true, 8};
    l.texCoord = {2, VertexLayout::Type::UnsignedShort, true, 12};
    return l;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, size_t capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    SpriteBatchNode* batch = createWithInit<SpriteBatchNode>();
    return batch && batch->initWithTexture(texture, capacity) ? batch : nullptr;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!texture) return false;
    programState_ = GLProgramState::createWithProgramName(ProgramName::PositionTextureColor);
    // At least one quad, so the vertex buffer never gets allocated with size zero.
    capacity_ = std::max<size_t>(capacity, 1);
    setTexture(texture);
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    // Without a current context no GL call can be made, so the name is simply dropped.
    if (buffer_ != 0 && gl::hasCurrentContext()) GLStateCache::instance().deleteBuffer(buffer_);
}

// ---- sprites ----------------------------------------------------------------------------------

BatchSprite* SpriteBatchNode::addSprite() {
    Rect whole = texture_ ? Rect(Vec2(), texture_->getContentSize()) : Rect();
    return addSprite(whole);
}

BatchSprite* SpriteBatchNode::addSprite(const Rect& rect) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        // The slot freed last is reused first.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(sprites_.size());
        sprites_.emplace_back();
        // Grows by half, or to the exact count where half is too little: from 29, the 30th sprite
        // gives max(30, 29 + 14) = 43. The GL buffer follows in ensureBuffer at the next update.
        if (sprites_.size() > capacity_) capacity_ = std::max(sprites_.size(), capacity_ + capacity_ / 2);
    }
    BatchSprite& sprite = sprites_[index];
    // Read before the reset below wipes the flags. A slot removed and reused between two updates
    // is already in dirty_, and listing it again would break the rule of one entry per slot.
    bool wasDirty = (sprite.flags_ & BatchSprite::kDirty) != 0;
    sprite = BatchSprite();
    ++visibleSprites_;
    sprite.batch_ = this;
    sprite.index_ = index;
    sprite.rect_ = rect;
    if (wasDirty) {
        sprite.flags_ |= BatchSprite::kDirty;  // already listed
    } else {
        spriteChanged(&sprite);
    }
    return &sprite;
}

void SpriteBatchNode::removeSprite(BatchSprite* sprite) {
    // Ignores null, another batch's sprite and a slot already free, so a repeated removal cannot
    // put the slot in freeSlots_ twice. The pointer is read here, so it must still point at a live
    // slot; after removeAllSprites it does not.
    if (!sprite || sprite->batch_ != this || sprite->index_ >= sprites_.size() ||
        &sprites_[sprite->index_] != sprite || (sprite->flags_ & BatchSprite::kRemoved)) {
        return;
    }
    // Has to precede the flag change, which clears kVisible. A hidden sprite has already left the
    // count.
    if (sprite->isVisible()) --visibleSprites_;
    // kDirty survives so that changed() does not list a waiting slot again. The slot stays in
    // sprites_, keeping the other indices valid, and its quad is rewritten with no area.
    sprite->flags_ = uint8_t((sprite->flags_ & BatchSprite::kDirty) | BatchSprite::kRemoved);
    sprite->changed();
    freeSlots_.push_back(sprite->index_);
}

void SpriteBatchNode::removeAllSprites() {
    // Ends the life of every handle given out. Capacity and the GL buffer are kept for the sprites
    // added next.
    sprites_.clear();
    visibleSprites_ = 0;
    freeSlots_.clear();
    dirty_.clear();
    allDirty_ = true;
    // The cells are made again, from the sprites there are then, at the next draw as a grid (a
    // whole rewrite writes only the cells of sprites that exist, not those of the sprites gone).
    cells_.reset();
}

BatchSprite* SpriteBatchNode::getSpriteAt(size_t slot) const {
    if (slot >= sprites_.size()) return nullptr;
    BatchSprite& sprite = const_cast<BatchSprite&>(sprites_[slot]);
    return (sprite.flags_ & BatchSprite::kRemoved) ? nullptr : &sprite;
}

void SpriteBatchNode::spriteChanged(BatchSprite* sprite) {
    sprite->flags_ |= BatchSprite::kDirty;
    // The flag is still set in this state, so further setters on the sprite return early in
    // changed().
    if (allDirty_) return;
    dirty_.push_back(sprite->index_);
    // Past an eighth of the sprites one whole upload is cheaper than sorting ranges; the list
    // stops growing there too.
    if (dirty_.size() > std::max<size_t>(256, sprites_.size() / 8)) {
        allDirty_ = true;
        dirty_.clear();
    }
}

// ---- state ------------------------------------------------------------------------------------

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (!texture) return;
    // The filtered copy was made from the old texture. Setting the same texture again keeps it.
    if (texture != texture_.get()) filtered_.reset();
    texture_ = texture;
    // Replaces a blend function set earlier, so a custom one must be set after the texture.
    blend_ = texture->preferredBlendFunc();
}

void SpriteBatchNode::setGLProgramState(GLProgramState* state) {
    if (state) programState_ = state;
}

void SpriteBatchNode::setGLProgram(GLProgram* program) {
    if (program) programState_ = GLProgramState::create(program);
}

void SpriteBatchNode::forgetGLObjects() {
    drawList_.forgetGLObjects();
    // The cells are made again, from the sprites, at the next draw as a grid.
    if (cells_) cells_->forgetGLObjects();
    if (filtered_) filtered_->forgetGLObjects();
    cells_.reset();
    filtered_.reset();
    // Zeroed without a delete, as the name went with its context. The zero capacity makes
    // ensureBuffer allocate storage again.
    buffer_ = 0;
    bufferCapacity_ = 0;
    allDirty_ = true;
}

// ---- buffer -----------------------------------------------------------------------------------

bool SpriteBatchNode::ensureBuffer() {
    if (!gl::hasCurrentContext()) return false;
    GLStateCache& cache = GLStateCache::instance();
    // Counted in quads of four 16-byte vertices: a capacity of 29 takes 29 x 64 = 1856 bytes.
    uint32_t needed = uint32_t(std::max(capacity_, sprites_.size()));
    if (buffer_ == 0) buffer_ = gl::genBuffer();
    if (buffer_ == 0) return false;
    if (bufferCapacity_ < needed) {
        cache.bindArrayBuffer(buffer_);
        gl::arrayBufferData(size_t(needed) * sizeof(Vertex) * 4, nullptr, true);
        bufferCapacity_ = needed;
        // Allocating new storage discards the old contents, so unchanged quads must be written
        // again too.
        allDirty_ = true;
    }
    // Texture coordinates and colours depend on the texture's size and alpha convention.
    int w = texture_ ? texture_->pixelsWide() : 0, h = texture_ ? texture_->pixelsHigh() : 0;
    bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
    // Catches both setTexture and a texture whose own size or alpha convention changed; neither
    // marks sprites dirty.
    if (w != bufferTextureWidth_ || h != bufferTextureHeight_ || premultiplied != bufferPremultiplied_) {
        bufferTextureWidth_ = w;
        bufferTextureHeight_ = h;
        bufferPremultiplied_ = premultiplied;
        allDirty_ = true;
    }
    return true;
}

void SpriteBatchNode::writeQuad(const BatchSprite& sprite, Vertex* out) const {
    // Order tl, bl, tr, br.
    if ((sprite.flags_ & (BatchSprite::kVisible | BatchSprite::kRemoved)) != BatchSprite::kVisible) {
        // Four corners on one point cover no pixels, so the slot keeps its place in the buffer
        // without showing.
        for (int i = 0; i < 4; ++i) out[i] = Vertex{0, 0, Color4B(0, 0, 0, 0), 0, 0};
        return;
    }
    const Rect& rect = sprite.rect_;
    float w = rect.size.width, h = rect.size.height;
    float x0 = -sprite.anchor_.x * w, y0 = -sprite.anchor_.y * h;
    float x1 = x0 + w, y1 = y0 + h;
    float px = sprite.position_.x, py = sprite.position_.y;
    float sx = sprite.scale_.x, sy = sprite.scale_.y;
    // Skips the sine and cosine for unturned sprites; the result is that of the general branch at
    // angle 0.
    if (sprite.rotation_ == 0) {
        float left = px + x0 * sx, right = px + x1 * sx, bottom = py + y0 * sy, top = py + y1 * sy;
        out[0].x = left;  out[0].y = top;
        out[1].x = left;  out[1].y = bottom;
        out[2].x = right; out[2].y = top;
        out[3].x = right; out[3].y = bottom;
    } else {
        float r = -degToRad(sprite.rotation_);
        float c = std::cos(r), s = std::sin(r);
        float a = c * sx, b = s * sx, cc = -s * sy, d = c * sy;
        const float xs[4] = {x0, x0, x1, x1}, ys[4] = {y1, y0, y1, y0};
        for (int i = 0; i < 4; ++i) {
            out[i].x = a * xs[i] + cc * ys[i] + px;
            out[i].y = b * xs[i] + d * ys[i] + py;
        }
    }
    Color4B color(sprite.color_, sprite.opacity_);
    if (bufferPremultiplied_) color = premultiply(color);
    float tw = bufferTextureWidth_ > 0 ? float(bufferTextureWidth_) : 1.0f;
    float th = bufferTextureHeight_ > 0 ? float(bufferTextureHeight_) : 1.0f;
    // A 64 x 64 rectangle at (64, 0) in a 256 x 128 texture gives left 0.25 = 16384 and right 0.5
    // = 32768, top 0 and bottom 32768.
    uint16_t left = unitToShort(rect.minX() / tw), right = unitToShort(rect.maxX() / tw);
    uint16_t top = unitToShort(rect.minY() / th), bottom = unitToShort(rect.maxY() / th);
    // Flipping exchanges texture coordinates only; the corners, and so the bounds given to
    // drawList_, stay put.
    if (sprite.flags_ & BatchSprite::kFlipX) std::swap(left, right);
    if (sprite.flags_ & BatchSprite::kFlipY) std::swap(top, bottom);
    out[0].u = left;  out[0].v = top;
    out[1].u = left;  out[1].v = bottom;
    out[2].u = right; out[2].v = top;
    out[3].u = right; out[3].v = bottom;
    for (int i = 0; i < 4; ++i) out[i].color = color;
}

// Needs a buffer that ensureBuffer has sized. Works in pieces: 2500 quads go up as 1024, 1024 and
// 452, each of the first two 64 KiB.
void SpriteBatchNode::uploadRange(uint32_t first, uint32_t count) {
    GLStateCache::instance().bindArrayBuffer(buffer_);
    while (count > 0) {
        uint32_t piece = std::min(count, kUploadPieceQuads);
        scratch_.resize(size_t(piece) * 4);
        for (uint32_t i = 0; i < piece; ++i) {
            BatchSprite& sprite = sprites_[first + i];
            // Cleared so that the sprite's next change is listed again.
            sprite.flags_ = uint8_t(sprite.flags_ & ~BatchSprite::kDirty);
            Vertex* quad = &scratch_[size_t(i) * 4];
            writeQuad(sprite, quad);
            const bool drawn = (sprite.flags_ & (BatchSprite::kVisible | BatchSprite::kRemoved)) == BatchSprite::kVisible;
            // The bounds come from the finished corners, so rotation and negative scales are
            // covered.
            float minX = quad[0].x, maxX = quad[0].x, minY = quad[0].y, maxY = quad[0].y;
            for (int k = 1; k < 4; ++k) {
                minX = std::min(minX, quad[k].x);
                maxX = std::max(maxX, quad[k].x);
                minY = std::min(minY, quad[k].y);
                maxY = std::max(maxY, quad[k].y);
            }
            drawList_.noteQuad(first + i, drawn, minX, minY, maxX, maxY);
            if (cells_) writeCell(sprite);
        }
        gl::arrayBufferSubData(size_t(first) * sizeof(Vertex) * 4, size_t(piece) * sizeof(Vertex) * 4, scratch_.data());
        lastUploadedQuads_ += piece;
        first += piece;
        count -= piece;
    }
}

// Makes the vertex buffer even for a batch last drawn as a grid.
void SpriteBatchNode::updateBuffer() { applyChanges(true); }

void SpriteBatchNode::applyChanges(bool quads) {
    lastUploadedQuads_ = 0;
    // With quads false and no buffer, ensureBuffer is not even called, so a grid-drawn batch
    // allocates none. A buffer left from earlier quad drawing is still kept current, ready for a
    // switch back.
    if (!((quads || buffer_ != 0) && ensureBuffer())) {
        // No vertex buffer: the changes reach the cells alone; a buffer made later is written whole.
        if (allDirty_) {
            for (BatchSprite& sprite : sprites_) sprite.flags_ = uint8_t(sprite.flags_ & ~BatchSprite::kDirty);
            if (cells_) fillCells();
        } else {
            for (uint32_t slot : dirty_) {
                BatchSprite& sprite = sprites_[slot];
                sprite.flags_ = uint8_t(sprite.flags_ & ~BatchSprite::kDirty);
                writeCell(sprite);
            }
        }
        allDirty_ = false;
        dirty_.clear();
        // clear() keeps a vector's memory; swapping with an empty one releases it.
        if (dirty_.capacity() > 4096) std::vector<uint32_t>().swap(dirty_);
        return;
    }
    if (allDirty_) {
        drawList_.reset(uint32_t(sprites_.size()));
        uploadRange(0, uint32_t(sprites_.size()));
        allDirty_ = false;
        dirty_.clear();
    } else if (!dirty_.empty()) {
        drawList_.resize(uint32_t(sprites_.size()));
        std::sort(dirty_.begin(), dirty_.end());
        // Slots 3, 10 and 40: 10 is below 4 + 16, so the range grows to 3..10; 40 is not below 11
        // + 16, so it starts a second upload. Nine quads are written in two calls.
        uint32_t start = dirty_[0], end = dirty_[0] + 1;
        for (size_t i = 1; i < dirty_.size(); ++i) {
            uint32_t index = dirty_[i];
            if (index < end + kMergeGap) {
                end = std::max(end, index + 1);
            } else {
                uploadRange(start, end - start);
                start = index;
                end = index + 1;
            }
        }
        // The loop uploads a range only on meeting the next one, so the last is still pending.
        uploadRange(start, end - start);
        dirty_.clear();
    }
    // A burst of changes should not keep its list's memory for good.
    if (dirty_.capacity() > 4096) std::vector<uint32_t>().swap(dirty_);
    if (scratch_.capacity() > size_t(kUploadPieceQuads) * 4) std::vector<Vertex>().swap(scratch_);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !programState_) return;
    // Decided before the update, since it determines whether a vertex buffer is needed.
    drawnAsGrid_ = drawsAsGrid(renderer, transform);
    if (drawnAsGrid_) {
        applyChanges(false);
        if (getSpriteCount() == 0) return;
    } else {
        updateBuffer();
        // Nothing can show: hidden or removed sprites only.
        if (buffer_ == 0 || drawList_.drawnQuads() == 0) return;
    }
    // Nor in a fully faded batch on the standard program (whose output the tint scales to
    // nothing; another program may draw regardless).
    if (isCascadeOpacityEnabled() && getDisplayedOpacity() == 0 && drawsWithStandardProgram()) return;
    const Color3B c = isCascadeColorEnabled() ? getDisplayedColor() : Color3B::white();
    const float a = isCascadeOpacityEnabled() ? getDisplayedOpacity() / 255.0f : 1.0f;
    // Premultiplied colours must fade along with alpha: white at opacity 128 gives about 0.5 in
    // all four channels, but (1, 1, 1, 0.5) for a texture with straight alpha.
    const float k = texture_ && texture_->hasPremultipliedAlpha() ? a : 1.0f;
    const Color4F tint(c.r / 255.0f * k, c.g / 255.0f * k, c.b / 255.0f * k, a);
    if (drawnAsGrid_) {
        // The callback runs after draw returns; this reference keeps the batch alive until then.
        RefPtr<SpriteBatchNode> self(this);
        renderer->addCustom([self, renderer, transform, tint] { self->drawCells(renderer->projection() * transform, tint); });
        return;
    }
    BufferQuadsCommand command;
    command.state = DrawState{texture_.get(), programState_.get(), blend_};
    command.vertexBuffer = buffer_;
    command.layout = vertexLayout();
    command.firstQuad = 0;
    // Spans all slots, hidden and free ones included; the selector narrows them to those that can
    // show.
    command.quadCount = uint32_t(sprites_.size());
    command.transform = transform;
    command.tint = tint;
    command.selector = &drawList_;
    renderer->addBufferQuads(command);
}

bool SpriteBatchNode::drawsWithStandardProgram() const {
    static const std::string name = ProgramName::PositionTextureColor;
    // Compares programs, not states, so a separate state on the standard program also counts.
    return programState_ && programState_->getProgram() == GLProgramCache::getInstance()->getProgram(name);
}

// ---- drawn as a grid ---------------------------------------------------------------------------

void SpriteBatchNode::setGrid(const GridDef& grid) {
    grid_ = grid;
    // An empty GridDef turns grid drawing off. A new grid also allows another attempt after GL
    // could not hold the previous one's cells.
    gridUsable_ = grid.columns > 0 && grid.rows > 0 && grid.pitch > 0;
    cells_.reset();
    filtered_.reset();
}

bool SpriteBatchNode::drawsAsGrid(Renderer* renderer, const Mat4& transform) {
    cellPixels_ = 0;
    if (!gridUsable_ || grid_.maxCellPixels <= 0 || blend_ != BlendFunc::premultiplied() || !texture_) return false;
    const int viewport = renderer->viewportWidth();
    if (viewport <= 0) return false;
    // A cell's width on screen: the node's x axis through the frame's projection into pixels.
    const Mat4 clip = renderer->projection() * transform;
    // Clip space is 2 units wide, hence the half: pitch 64, an axis length of 0.002 and a viewport
    // of 1000 give 64 pixels.
    cellPixels_ = grid_.pitch * std::sqrt(clip.m[0] * clip.m[0] + clip.m[1] * clip.m[1]) * float(viewport) / 2;
    // Written as a negation so that NaN is refused as well.
    if (!(cellPixels_ <= grid_.maxCellPixels)) return false;
    const double cellArea = double(cellPixels_) * double(cellPixels_);
    const double cells = double(grid_.columns) * double(grid_.rows);
    // With 10,000 cells of 2 x 2 pixels the grid costs 40,000. All sprites visible cost 10,000 x
    // 36 = 360,000, so the grid wins; 1,000 visible cost 36,000, so quads do. Doubles keep large
    // products from overflowing.
    if (double(visibleSprites_) * (kQuadPixels + cellArea) <= cells * cellArea) return false;
    if (!cells_) {
        cells_ = std::make_unique<direct::CellGrid>(grid_.columns, grid_.rows);
        if (!cells_->valid()) {
            // GL cannot hold the cells (too many for a texture): quads, for good.
            cells_.reset();
            gridUsable_ = false;
            return false;
        }
        // Sprites unchanged since the last update are not in dirty_, so new cells must be filled
        // from all of them.
        fillCells();
    }
    return true;
}

// Finds the cell from the sprite's position alone. With origin (0, 0), pitch 64 and 10 rows, (96,
// 160) is column 1, third row from the bottom, stored as row 10 - 1 - 2 = 7 because cells count
// from the top. Floor keeps a position just left of the grid at column -1, where truncation would
// give 0.
void SpriteBatchNode::writeCell(const BatchSprite& sprite) {
    const int column = int(std::floor((sprite.position_.x - grid_.origin.x) / grid_.pitch));
    const int rowFromBottom = int(std::floor((sprite.position_.y - grid_.origin.y) / grid_.pitch));
    Color4B colour(0, 0, 0, 0);
    if ((sprite.flags_ & (BatchSprite::kVisible | BatchSprite::kRemoved)) == BatchSprite::kVisible) {
        colour = Color4B(sprite.color_, sprite.opacity_);
        if (texture_->hasPremultipliedAlpha()) colour = premultiply(colour);
    }
    cells_->setCell(column, grid_.rows - 1 - rowFromBottom, colour);
}

void SpriteBatchNode::fillCells() {
    cells_->setCells(std::vector<Color4B>(size_t(grid_.columns) * size_t(grid_.rows), Color4B(0, 0, 0, 0)));
    // Free slots are skipped: their old position may belong to another sprite by now, whose colour
    // they would erase.
    for (const BatchSprite& sprite : sprites_)
        if (!(sprite.flags_ & BatchSprite::kRemoved)) writeCell(sprite);
}

void SpriteBatchNode::drawCells(const Mat4& clipFromNode, const Color4F& tint) {
    // Checked again because this runs later than draw, and the cells may have been dropped in
    // between.
    if (!cells_ || !texture_) return;
    // Grid space (a unit a cell, y down from the top-left corner) into node space.
    const Mat4 clipFromGrid =
        clipFromNode * Mat4::translation(grid_.origin.x, grid_.origin.y + float(grid_.rows) * grid_.pitch, 0) *
        Mat4::scaling(grid_.pitch, -grid_.pitch);
    unsigned pattern = texture_->name();
    if (texture_->hasMipmaps() && cellPixels_ > 0) {
        // The levels the sprites would be sampled at, fixed for this scale.
        const float texelsPerPixel = float(texture_->pixelsWide()) / cellPixels_;
        if (!filtered_) {
            filtered_ = std::make_unique<direct::FilteredTexture>(texture_->name(), texture_->pixelsWide(),
                                                                 texture_->pixelsHigh(), texelsPerPixel);
        } else if (filteredTexelsPerPixel_ != texelsPerPixel) {
            filtered_->refilter(texelsPerPixel);
        }
        filteredTexelsPerPixel_ = texelsPerPixel;
        // Falls back to the texture itself when the filtered copy could not be made.
        if (filtered_->valid()) pattern = filtered_->texture();
    }
    direct::CellGridLook look;
    look.mix = grid_.mix;
    look.patternAlphaMultiplies = grid_.patternAlphaMultiplies;
    look.cellTint = tint;
    cells_->draw(clipFromGrid, pattern, look);
}

}  // namespace engine
