/*
 * Draws a background picture that either covers the visible screen or is stretched over the
 * layout's box. init picks the mode and creates the image at its natural size, then leaves all
 * placement to setContentSize, which recomputes the scale on each later resize too.
 */
#include "qelCore/ui/controls/UIBGSprite.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"
#include "qelCore/ui/UIScreen.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIBGSprite::init() {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    // Must be decided before the setContentSize calls below, which read it. A control without data
    // covers the screen.
    cover_ = !data_ || data_->props.getString("fill", "cover") == "cover";
    image_ = visual::createImageNode(data_ ? data_->image : std::string(), {});
    addChild(image_, -1);
    if (cover_) setContentSize(UIScreen::visibleSize());
    else setContentSize(getContentSize());
    return true;
}

void UIBGSprite::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    if (!image_) return;
    image_->setPosition({size.width * 0.5f, size.height * 0.5f});
    auto* sprite = dynamic_cast<engine::Sprite*>(image_);
    // Without a texture there is no natural size to scale from, so the empty node just takes the
    // box's size.
    if (!sprite || !sprite->getTexture()) {
        image_->setContentSize(size);
        return;
    }
    const engine::Size natural = sprite->getTextureRect().size;
    if (natural.width <= 0 || natural.height <= 0) return;
    // Cover: the image keeps its aspect and fills the whole box; otherwise it is stretched.
    if (cover_) {
        // The larger ratio leaves no gap. A 720 x 1280 image in a 720 x 1560 box has ratios 1 and
        // 1.21875; the second makes it 877.5 wide, with 78.75 beyond each side.
        const float scale = std::max(size.width / natural.width, size.height / natural.height);
        image_->setScale(scale);
    } else {
        image_->setScale(size.width / natural.width, size.height / natural.height);
    }
}

}  // namespace cc
