#pragma once
// Control type 22: a background image. With "fill" "cover" (the default) it covers the whole
// visible screen, centred on its position; with "none" it keeps the layout's size.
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
};

}  // namespace cc
