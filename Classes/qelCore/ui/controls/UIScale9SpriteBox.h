#pragma once
// Control type 18: an image stretched to the control's size by nine slices: the corners keep
// their size, the edges stretch along one axis and the middle along both.
//
// Props: "capInsets" ([left, top, right, bottom] in image pixels).
#include <array>

#include "qelCore/ui/UIBase.h"

namespace cc {

class UIScale9SpriteBox : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    void setPreferredSize(const engine::Size& size) { setContentSize(size); }
    void setContentSize(const engine::Size& size) override;
    // [left, top, right, bottom]
    const std::array<float, 4>& getCapInsets() const { return insets_; }
    engine::Node* getImageNode() const { return image_; }

private:
    engine::Node* image_ = nullptr;
    std::array<float, 4> insets_{0, 0, 0, 0};
};

}  // namespace cc
