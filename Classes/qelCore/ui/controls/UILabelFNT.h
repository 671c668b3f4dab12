#pragma once
// Control type 3: a text in a bitmap font (the "font" .fnt file); the control's width follows the
// text.
#include "qelCore/ui/controls/UILabelBase.h"

namespace cc {

class UILabelFNT : public UILabelBase {
public:
    using UILabelBase::UILabelBase;

protected:
    bool isBitmapFont() const override { return true; }
};

}  // namespace cc
