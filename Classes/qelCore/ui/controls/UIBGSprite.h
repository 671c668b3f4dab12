#pragma once
// Control type 22: a background image. With "fill" "cover" (the default) the control takes the
// visible screen's size and the image, keeping its aspect, covers all of it; with "none" the
// image is stretched over the layout's size.
#include "qelCore/ui/UIBase.h"

namespace cc {

class UIBGSprite : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;
    engine::Node* getImageNode() const { return image_; }
    void setContentSize(const engine::Size& size) override;

private:
    engine::Node* image_ = nullptr;
    bool cover_ = true;
};

}  // namespace cc
