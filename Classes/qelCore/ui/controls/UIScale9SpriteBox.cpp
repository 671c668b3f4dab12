#include "qelCore/ui/controls/UIScale9SpriteBox.h"

#include <vector>

#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIScale9SpriteBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        std::vector<float> f = data_->props.getFloats("capInsets");
        for (size_t i = 0; i < 4 && i < f.size(); ++i) insets_[i] = f[i] < 0 ? 0 : f[i];
    }
    const engine::Size s = getContentSize();
    image_ = visual::createImageNode(data_ ? data_->image : std::string(), s);
    image_->setPosition({s.width * 0.5f, s.height * 0.5f});
    image_->setColor(getColor());
    addChild(image_, -1);
    return true;
}

void UIScale9SpriteBox::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    if (image_) {
        image_->setContentSize(size);
        image_->setPosition({size.width * 0.5f, size.height * 0.5f});
    }
}

}  // namespace cc
