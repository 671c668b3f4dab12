/*
 * Draws a texture rectangle as up to nine quads, so that a panel can be resized without distorting
 * its corners. Initialisation fixes the texture rectangle first, then the cap insets, which are
 * clipped against it. Changes of size or insets go through rebuildQuads, which computes positions
 * and texture coordinates together. Colours are handled lazily: a rebuild or a colour change only
 * sets colorDirty_, and the next draw that is not skipped fills them in before queuing the quads.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Splits a length into three slices with fixed ends: the ends keep their size while they fit,
// and shrink in proportion (the middle vanishing) when they do not.
void slices(float length, float startCap, float endCap, float out[4]) {
    const float caps = startCap + endCap;
    // With length 10 and caps 12 and 8, k is 0.5 and the edges become 0, 6, 6, 10: the middle
    // slice has no width, and rebuildQuads skips it.
    if (caps > length && caps > 0) {
        const float k = length / caps;
        startCap *= k;
        endCap *= k;
    }
    out[0] = 0;
    out[1] = startCap;
    out[2] = length - endCap;
    out[3] = length;
}

}  // namespace

Scale9Sprite::Scale9Sprite() = default;
Scale9Sprite::~Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return createWithInit<Scale9Sprite>(file, rect, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    return createWithInit<Scale9Sprite>(texture, rect, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture, rect, capInsets);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    if (!texture || !Node::init()) return false;
    programState_ = GLProgramState::createWithProgramName(ProgramName::PositionTextureColor);
    if (!programState_) return false;
    texture_ = texture;
    blend_ = texture->preferredBlendFunc();
    const Size whole = texture->getContentSize();
    // The origin is clamped before the size, so the room left for the size cannot be negative. On
    // a texture 100 wide, x = 90 with width 30 is cut to width 10, while x = 100 leaves nothing
    // and fails below.
    Rect r = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2(), whole);
    // Keep the rectangle on the texture.
    r.origin.x = clampf(r.origin.x, 0, whole.width);
    r.origin.y = clampf(r.origin.y, 0, whole.height);
    r.size.width = clampf(r.size.width, 0, whole.width - r.origin.x);
    r.size.height = clampf(r.size.height, 0, whole.height - r.origin.y);
    if (!(r.size.width > 0) || !(r.size.height > 0)) return false;
    rect_ = r;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The base version is called because the insets are not set yet; setCapInsets then builds the
    // quads once, with both size and insets in place.
    Node::setContentSize(rect_.size);
    setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

void Scale9Sprite::setContentSize(const Size& size) {
    const Size s(std::max(size.width, 0.0f), std::max(size.height, 0.0f));
    Node::setContentSize(s);
    rebuildQuads();
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const float w = rect_.size.width, h = rect_.size.height;
    Rect c = insets;
    // One missing dimension is enough to replace the whole rectangle. For a width of 30 the
    // default centre runs from 10 to 20. The inset setters come through here too, so an inset that
    // leaves the centre no room also brings back the thirds.
    if (!(c.size.width > 0) || !(c.size.height > 0)) c = Rect(w / 3, h / 3, w / 3, h / 3);
    c.origin.x = clampf(c.origin.x, 0, w);
    c.origin.y = clampf(c.origin.y, 0, h);
    c.size.width = clampf(c.size.width, 0, w - c.origin.x);
    c.size.height = clampf(c.size.height, 0, h - c.origin.y);
    capInsets_ = c;
    rebuildQuads();
}

void Scale9Sprite::setInsetLeft(float v) {
    Rect c = capInsets_;
    // The width is taken from the old right edge before the origin moves, which keeps the right
    // inset unchanged. With a centre from 10 to 20, a left inset of 4 gives x = 4 and width 16.
    c.size.width = c.maxX() - v;
    c.origin.x = v;
    setCapInsets(c);
}

void Scale9Sprite::setInsetTop(float v) {
    Rect c = capInsets_;
    c.size.height = c.maxY() - v;
    c.origin.y = v;
    setCapInsets(c);
}

void Scale9Sprite::setInsetRight(float v) {
    Rect c = capInsets_;
    // Only the width changes, so the left inset stays: in a rectangle 30 wide with left inset 10,
    // a right inset of 6 gives width 14.
    c.size.width = rect_.size.width - v - c.origin.x;
    setCapInsets(c);
}

void Scale9Sprite::setInsetBottom(float v) {
    Rect c = capInsets_;
    c.size.height = rect_.size.height - v - c.origin.y;
    setCapInsets(c);
}

void Scale9Sprite::rebuildQuads() {
    quads_.clear();
    if (!texture_) return;
    const Size size = getContentSize();
    const float left = capInsets_.origin.x, right = rect_.size.width - capInsets_.maxX();
    const float top = capInsets_.origin.y, bottom = rect_.size.height - capInsets_.maxY();

    // Node-space column and row edges (rows bottom-up), and the matching texture edges (v down).
    float xs[4], ys[4];
    slices(size.width, left, right, xs);
    // Node y runs upwards, so the bottom inset is the starting cap here. For a height of 120 and
    // insets of 12 the rows lie at 0, 12, 108 and 120.
    slices(size.height, bottom, top, ys);
    const float tw = float(texture_->pixelsWide()), th = float(texture_->pixelsHigh());
    const float us[4] = {rect_.minX() / tw, (rect_.minX() + left) / tw, (rect_.maxX() - right) / tw,
                         rect_.maxX() / tw};
    // Listed from the bottom row up to match ys, while v grows downwards. A whole texture 32 high
    // with insets of 12 gives 1, 0.625, 0.375 and 0. The insets are used unshrunk, so a corner
    // that does not fit is squeezed rather than cropped.
    const float vs[4] = {rect_.maxY() / th, (rect_.maxY() - bottom) / th, (rect_.minY() + top) / th,
                         rect_.minY() / th};
    quads_.reserve(9);
    for (int row = 0; row < 3; ++row) {
        // Empty rows and columns produce no quads, so quads_ may hold fewer than nine, or none at
        // zero size.
        if (!(ys[row + 1] > ys[row])) continue;
        for (int col = 0; col < 3; ++col) {
            if (!(xs[col + 1] > xs[col])) continue;
            Quad q;
            q.tl = {Vec3(xs[col], ys[row + 1], 0), Color4B(), Vec2(us[col], vs[row + 1])};
            q.bl = {Vec3(xs[col], ys[row], 0), Color4B(), Vec2(us[col], vs[row])};
            q.tr = {Vec3(xs[col + 1], ys[row + 1], 0), Color4B(), Vec2(us[col + 1], vs[row + 1])};
            q.br = {Vec3(xs[col + 1], ys[row], 0), Color4B(), Vec2(us[col + 1], vs[row])};
            quads_.push_back(q);
        }
    }
    // The new quads carry only a default colour, so draw has to recolour them even if the node's
    // colour did not change.
    colorDirty_ = true;
}

void Scale9Sprite::updateQuadColors() {
    const Color3B& c = getDisplayedColor();
    const Color4B straight(c.r, c.g, c.b, getDisplayedOpacity());
    // Vertex colours must be in the same alpha form as the texture's pixels, or translucent
    // sprites blend with the wrong brightness.
    const Color4B color = texture_ && texture_->hasPremultipliedAlpha() ? premultiply(straight) : straight;
    for (Quad& q : quads_) q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
    colorDirty_ = false;
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (quads_.empty() || !renderer || !programState_ || getDisplayedOpacity() == 0) return;
    if (colorDirty_) updateQuadColors();
    renderer->addQuads(DrawState{texture_.get(), programState_.get(), blend_}, quads_.data(), quads_.size(), transform);
}

}  // namespace engine
