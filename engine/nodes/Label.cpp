/*
 * Turns a UTF-8 string into textured quads laid out from a font atlas and queues them for drawing,
 * one run per atlas page. A setter that affects the layout stores its value and calls
 * updateContent, which lays out the code points, sets the content size and rebuilds the quads and
 * their page ranges. Colours take a separate path: changes only raise a dirty flag, and the next
 * draw writes them into the quads. Until a font has been set there is no atlas, so the content is
 * empty and nothing is drawn.
 */
#include "engine/nodes/Label.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/nodes/TextUtils.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

Label::Label() = default;
Label::~Label() = default;

Label* Label::create() { return createWithInit<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = create();
    if (!label || !label->setTTFFont(fontFile, fontSize)) return nullptr;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlignment;
    label->vAlign_ = vAlignment;
    // The box and alignment are stored directly beforehand, so this one call lays the text out
    // with all of them. On a new label the early return in setString cannot be taken, as no code
    // points are held yet.
    label->setString(text);
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth) {
    Label* label = create();
    if (!label || !label->setBMFontFilePath(fntFile)) return nullptr;
    label->hAlign_ = hAlignment;
    label->maxLineWidth_ = maxLineWidth > 0 ? maxLineWidth : 0;
    label->setString(text);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Label::setTTFFont(const std::string& fontFile, float fontSize) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    // At a content scale factor of 2, a 24 point font asks for a 48 pixel atlas, and layoutScale
    // then gives 24 / 48 = 0.5 to bring the glyphs back to points.
    FontAtlasTTF* atlas = FontAtlasCache::getTTF(fontFile, fontSize * (scale > 0 ? scale : 1.0f));
    if (!atlas) return false;
    GLProgramState* state = GLProgramState::createWithProgramName(ProgramName::LabelTextureColor);
    if (!state) return false;
    // Members change only once both the atlas and the program state exist, so an early return
    // leaves the previous font working.
    atlas_ = atlas;
    programState_ = state;
    type_ = Type::TTF;
    fontFile_ = fontFile;
    ttfSize_ = fontSize;
    updateContent();
    return true;
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    FontAtlasBMFont* atlas = FontAtlasCache::getBMFont(fntFile);
    if (!atlas) return false;
    GLProgramState* state = GLProgramState::createWithProgramName(ProgramName::PositionTextureColor);
    if (!state) return false;
    atlas_ = atlas;
    programState_ = state;
    type_ = Type::BMFONT;
    fontFile_ = fntFile;
    updateContent();
    return true;
}

void Label::setBMFontSize(float size) {
    // The negated comparison also turns away NaN. A size set before a bitmap font is chosen is
    // kept and takes effect when one is.
    if (!(size > 0) || size == bmFontSize_) return;
    bmFontSize_ = size;
    if (type_ == Type::BMFONT) updateContent();
}

float Label::getBMFontSize() const {
    if (bmFontSize_ > 0) return bmFontSize_;
    return type_ == Type::BMFONT ? atlas_->fontSize() : 0.0f;
}

float Label::layoutScale() const {
    if (!atlas_) return 1.0f;
    if (type_ == Type::BMFONT) {
        const float own = atlas_->fontSize();
        // A font made at 32 and asked for at 48 is scaled by 1.5. A zero own size falls back to 1
        // instead of dividing by it.
        return bmFontSize_ > 0 && own > 0 ? bmFontSize_ / own : 1.0f;
    }
    // TTF atlases are rendered at the size in pixels; nodes measure in points.
    return ttfSize_ > 0 ? ttfSize_ / atlas_->fontSize() : 1.0f;
}

void Label::setString(const std::string& text) {
    // Empty text never takes this shortcut, so updateContent runs even when a new label is given
    // "".
    if (text == text_ && !codes_.empty()) return;
    text_ = text;
    utf8ToUtf32(text_, codes_);
    updateContent();
}

void Label::setDimensions(float width, float height) {
    const Size size(std::max(width, 0.0f), std::max(height, 0.0f));
    if (size == dimensions_) return;
    dimensions_ = size;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(width, 0.0f);
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    updateContent();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    colorDirty_ = true;
}

void Label::updateContent() {
    quads_.clear();
    pageRanges_.clear();
    if (!atlas_) {
        layout_ = TextLayout();
        setContentSize(Size());
        return;
    }
    TextLayoutOptions options;
    options.scale = layoutScale();
    options.maxLineWidth = maxLineWidth_;
    options.dimensions = dimensions_;
    options.hAlign = hAlign_;
    options.vAlign = vAlign_;
    layoutText(codes_, *atlas_, options, layout_);
    setContentSize(layout_.contentSize);

    // Quads grouped by page (a counting sort keeps text order inside a page).
    const int pages = atlas_->pageCount();
    // Letters on pages 0, 1, 0 give counts {2, 1} and the ranges (page 0, first 0, count 2) and
    // (page 1, first 2, count 1). The letters then land in quads 0, 2 and 1.
    std::vector<uint32_t> counts(size_t(std::max(pages, 0)), 0);
    for (const PlacedLetter& l : layout_.letters) {
        if (l.page >= 0 && l.page < pages) ++counts[size_t(l.page)];
    }
    uint32_t first = 0;
    std::vector<uint32_t> next(counts.size(), 0);
    for (int p = 0; p < pages; ++p) {
        if (counts[size_t(p)] == 0) continue;
        pageRanges_.push_back({p, first, counts[size_t(p)]});
        next[size_t(p)] = first;
        first += counts[size_t(p)];
    }
    quads_.resize(first);
    for (const PlacedLetter& l : layout_.letters) {
        // This must skip the same letters as the counting loop; a letter that was not counted has
        // no slot reserved in quads_.
        if (l.page < 0 || l.page >= pages) continue;
        Quad& q = quads_[next[size_t(l.page)]++];
        const float x0 = l.rect.minX(), x1 = l.rect.maxX(), y0 = l.rect.minY(), y1 = l.rect.maxY();
        // Node y grows upwards, so the top corners take maxY together with v0. The colours are
        // placeholders until updateQuadColors runs.
        q.tl = {Vec3(x0, y1, 0), Color4B(), Vec2(l.u0, l.v0)};
        q.bl = {Vec3(x0, y0, 0), Color4B(), Vec2(l.u0, l.v1)};
        q.tr = {Vec3(x1, y1, 0), Color4B(), Vec2(l.u1, l.v0)};
        q.br = {Vec3(x1, y0, 0), Color4B(), Vec2(l.u1, l.v1)};
    }
    colorDirty_ = true;
}

void Label::updateQuadColors() {
    const Color3B& node = getDisplayedColor();
    // Opacity 128 with a text alpha of 128 gives 128 * 128 / 255 = 64, rounded down.
    const uint32_t alpha = uint32_t(getDisplayedOpacity()) * textColor_.a / 255;
    const Color4B straight(uint8_t(node.r * textColor_.r / 255), uint8_t(node.g * textColor_.g / 255),
                           uint8_t(node.b * textColor_.b / 255), uint8_t(alpha));
    // The default blend function expects colour channels already multiplied by alpha.
    const Color4B color = premultiply(straight);
    for (Quad& q : quads_) q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
    colorDirty_ = false;
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (quads_.empty() || !renderer || !programState_) return;
    if (colorDirty_) updateQuadColors();
    // All quads share one colour, so the first one tells whether the whole label is invisible. The
    // check must follow the recolouring above, or it would read a stale alpha.
    if (quads_.front().tl.color.a == 0) return;
    for (const PageRange& range : pageRanges_) {
        Texture2D* texture = atlas_->pageTexture(range.page);
        if (!texture) continue;
        DrawState state{texture, programState_.get(), blend_};
        renderer->addQuads(state, quads_.data() + range.first, range.count, transform);
    }
}

}  // namespace engine
