/*
 * Builds and updates the sprites and labels with which controls draw themselves. Image requests go
 * through loadTexture, which tries the texture cache before it reads and decodes the asset. A
 * failed load still gives a usable empty sprite at creation, but leaves an existing sprite
 * untouched when its image is changed.
 */
#include "qelCore/ui/UIVisual.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "qelCore/base/AssetReader.h"

namespace cc::visual {

engine::Texture2D* loadTexture(const std::string& image) {
    if (image.empty() || !isSafeAssetName(image)) return nullptr;
    // The cache keys the texture by the file's full path itself.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Looking here first avoids reading and decoding the asset again; addImage below stores under
    // the same key, so the next request for that name can end here.
    if (engine::Texture2D* cached = cache->getTextureForKey(image)) return cached;
    auto bytes = readAssetFile(image);
    if (!bytes || bytes->empty()) return nullptr;
    engine::Image decoded;
    if (!decoded.initWithImageData(bytes->data(), bytes->size())) return nullptr;
    return cache->addImage(decoded, image);
}

engine::Sprite* createImageNode(const std::string& image, engine::Size size) {
    engine::Sprite* sprite = nullptr;
    if (engine::Texture2D* texture = loadTexture(image)) sprite = engine::Sprite::createWithTexture(texture);
    // Callers position and add the node without checking whether the image loaded, so a missing
    // texture still needs a sprite.
    if (!sprite) sprite = engine::Sprite::create();
    // Both dimensions must be positive; 200 x 0 leaves the sprite at its own size.
    if (size.width > 0 && size.height > 0) sprite->setContentSize(size);
    sprite->setCascadeOpacityEnabled(true);
    return sprite;
}

bool setImage(engine::Node* node, const std::string& image, bool keepSize) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite) return false;
    engine::Texture2D* texture = loadTexture(image);
    // Returns before the sprite is changed, which is what keeps the old picture after a failed
    // load.
    if (!texture) return false;
    // Read before the texture and rect are replaced, because the new rect can change the content
    // size.
    const engine::Size size = sprite->getContentSize();
    sprite->setTexture(texture);
    // The old rect belonged to the previous image; without a new one, an image of other dimensions
    // would show cropped or wrongly sampled.
    sprite->setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
    if (keepSize && size.width > 0 && size.height > 0) sprite->setContentSize(size);
    return true;
}

engine::Label* createLabel(const std::string& text, const TextStyle& style) {
    if (style.font.empty()) return nullptr;
    // Values other than 0 and 2 mean center, here and for the vertical alignment below.
    const engine::TextHAlignment h = style.hAlign == 0   ? engine::TextHAlignment::LEFT
                                     : style.hAlign == 2 ? engine::TextHAlignment::RIGHT
                                                         : engine::TextHAlignment::CENTER;
    const engine::TextVAlignment v = style.vAlign == 0   ? engine::TextVAlignment::TOP
                                     : style.vAlign == 2 ? engine::TextVAlignment::BOTTOM
                                                         : engine::TextVAlignment::CENTER;
    engine::Label* label = nullptr;
    if (style.kind == TextKind::BitmapFont) {
        // A bitmap font takes no layout box and no vertical alignment, so style.dimensions and
        // style.vAlign have no effect on this kind.
        label = engine::Label::createWithBMFont(style.font, text, h);
        if (label && style.bmFontSize > 0) label->setBMFontSize(style.bmFontSize);
    } else {
        label = engine::Label::createWithTTF(text, style.font, style.fontSize, style.dimensions, h, v);
    }
    if (label) label->setTextColor(style.color);
    return label;
}

}  // namespace cc::visual
