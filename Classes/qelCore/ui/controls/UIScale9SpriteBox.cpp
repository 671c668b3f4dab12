/*
 * Draws the control's image as a nine-slice sprite, or a plain image node when no sprite can be
 * made, centred behind the other children. init settles the insets and size before it adds the
 * node; later size changes go through setContentSize, which resizes and recentres it.
 */
#include "qelCore/ui/controls/UIScale9SpriteBox.h"

#include <vector>

#include "engine/nodes/Scale9Sprite.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIScale9SpriteBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        std::vector<float> f = data_->props.getFloats("capInsets");
        for (size_t i = 0; i < 4 && i < f.size(); ++i) insets_[i] = f[i] < 0 ? 0 : f[i];
    }
    setCascadeColorEnabled(true);
    const std::string image = data_ ? data_->image : std::string();
    engine::Size s = getContentSize();
    engine::Scale9Sprite* nine = nullptr;
    if (engine::Texture2D* texture = visual::loadTexture(image)) {
        nine = engine::Scale9Sprite::createWithTexture(texture);
        if (nine) {
            const engine::Size o = nine->getOriginalSize();
            const float w = o.width - insets_[0] - insets_[2], h = o.height - insets_[1] - insets_[3];
            // Insets of 10 and 12 on an image 30 wide leave a middle of 8. When no middle is left
            // in either direction, the sprite keeps its default insets.
            if (w > 0 && h > 0) nine->setCapInsets(engine::Rect(insets_[0], insets_[1], w, h));
            // If either side is missing, both are taken from the image.
            if (s.width <= 0 || s.height <= 0) {
                s = o;
                UIBase::setContentSize(s);
            }
            nine->setPreferredSize(s);
        }
    }
    image_ = nine ? static_cast<engine::Node*>(nine) : visual::createImageNode(std::string(), s);
    image_->setAnchorPoint({0.5f, 0.5f});
    image_->setPosition({s.width * 0.5f, s.height * 0.5f});
    addChild(image_, -1);
    return true;
}

void UIScale9SpriteBox::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    if (image_) {
        image_->setContentSize(size);  // a nine-slice sprite takes it as its preferred size
        image_->setPosition({size.width * 0.5f, size.height * 0.5f});
    }
}

}  // namespace cc
