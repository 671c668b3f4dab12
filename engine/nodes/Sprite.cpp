/*
 * Shows a rectangle of a texture as one quad. The quad's three parts are kept up to date
 * separately: positions follow the content size, texture coordinates follow the rectangle, flips
 * and texture size, and colours follow the displayed colour, opacity and the texture's alpha form.
 * Each setter refreshes just the parts it affects, so draw normally only queues the quad. The
 * exception is a texture whose generation has changed since the coordinates were computed; draw
 * then recomputes them first.
 */
#include "engine/nodes/Sprite.h"

#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    Sprite* sprite = createWithInit<Sprite>();
    return sprite && sprite->initWithFile(filename) ? sprite : nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Sprite* sprite = createWithInit<Sprite>();
    return sprite && sprite->initWithFile(filename, rect) ? sprite : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = createWithInit<Sprite>();
    return sprite && sprite->initWithTexture(texture) ? sprite : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* sprite = createWithInit<Sprite>();
    return sprite && sprite->initWithTexture(texture, rect) ? sprite : nullptr;
}

// Sets the anchor and the program state, which the initWithFile and initWithTexture methods do not
// do, so it has to run before them.
bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    programState_ = GLProgramState::createWithProgramName(ProgramName::PositionTextureColor);
    updateColor();
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    // The texture is stored first because the steps below read it: the coordinates are divided by
    // its pixel size, and the colour depends on its alpha form.
    texture_ = texture;
    blend_ = texture->preferredBlendFunc();
    setTextureRect(rect);
    updateColor();
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_.get()) return;
    bool hadTexture = texture_.get() != nullptr;
    texture_ = texture;
    // A new texture brings its own blend function, so a custom one has to be set after the
    // texture. Setting the same texture again returns above and keeps it.
    if (texture) {
        blend_ = texture->preferredBlendFunc();
    }
    // Only a sprite that had neither texture nor rectangle takes the new texture's full size.
    // Otherwise the pixel rectangle and content size stay, and the same rectangle is read from the
    // new texture.
    if (texture && !hadTexture && rect_.size == Size()) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    } else {
        updateTexCoords();
    }
    updateColor();
}

bool Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    // A failed load leaves the current texture in place.
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    // The base version is called since the override would update the positions a second time.
    Node::setContentSize(rect.size);
    updatePositions();
    updateTexCoords();
}

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Only the positions change, so the same part of the texture is stretched over the new size.
    updatePositions();
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    updateTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateTexCoords();
}

void Sprite::setGLProgramState(GLProgramState* state) {
    // Null is ignored, so a program state already in place cannot be removed this way.
    if (state) programState_ = state;
}

void Sprite::setGLProgram(GLProgram* program) {
    if (program) programState_ = GLProgramState::create(program);
}

void Sprite::updatePositions() {
    const Size& size = getContentSize();
    quad_.tl.position = Vec3(0, size.height, 0);
    quad_.bl.position = Vec3(0, 0, 0);
    quad_.tr.position = Vec3(size.width, size.height, 0);
    quad_.br.position = Vec3(size.width, 0, 0);
}

void Sprite::updateTexCoords() {
    Texture2D* texture = texture_.get();
    // Returning here leaves texCoordGeneration_ as it was, so draw can still notice a later change
    // of generation and try again.
    if (!texture || texture->pixelsWide() <= 0 || texture->pixelsHigh() <= 0) return;
    float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    // In a 64 x 64 texture, a rectangle at (16, 0) of size 32 x 32 gives left 0.25, right 0.75,
    // top 0 and bottom 0.5. A flip swaps two of these and leaves the corner positions alone, so
    // the sprite keeps its place.
    float left = rect_.minX() / w, right = rect_.maxX() / w;
    float top = rect_.minY() / h, bottom = rect_.maxY() / h;
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);
    quad_.tl.texCoord = Vec2(left, top);
    quad_.bl.texCoord = Vec2(left, bottom);
    quad_.tr.texCoord = Vec2(right, top);
    quad_.br.texCoord = Vec2(right, bottom);
    texCoordGeneration_ = texture->generation();
}

void Sprite::updateColor() {
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // Without a texture the colour is treated as premultiplied. Setting a texture later has to
    // call this again, since its alpha form may differ.
    bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
    if (premultiplied) color = premultiply(color);
    quad_.tl.color = quad_.bl.color = quad_.tr.color = quad_.br.color = color;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    Texture2D* texture = texture_.get();
    if (!renderer || !texture) return;
    // A re-initialised texture may have another size: the rectangle's coordinates follow it.
    if (texture->generation() != texCoordGeneration_) updateTexCoords();
    renderer->addQuads(DrawState{texture, programState_.get(), blend_}, &quad_, 1, transform);
}

}  // namespace engine
