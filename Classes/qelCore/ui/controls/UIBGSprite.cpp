#include "qelCore/ui/controls/UIBGSprite.h"

#include "qelCore/ui/UIScreen.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIBGSprite::init() {
    if (!UIBase::init()) return false;
    const bool cover = !data_ || data_->props.getString("fill", "cover") == "cover";
    if (cover) setContentSize(UIScreen::visibleSize());
    const engine::Size s = getContentSize();
    image_ = visual::createImageNode(data_ ? data_->image : std::string(), s);
    image_->setPosition({s.width * 0.5f, s.height * 0.5f});
    image_->setColor(getColor());
    addChild(image_, -1);
    return true;
}

void UIBGSprite::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    if (image_) {
        image_->setContentSize(size);
        image_->setPosition({size.width * 0.5f, size.height * 0.5f});
    }
}

}  // namespace cc
