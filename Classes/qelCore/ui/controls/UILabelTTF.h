#pragma once
// Control type 2: a text in a TrueType font ("font" file, "fontSize"), wrapped to the control's
// width and aligned inside its size.
#include "qelCore/ui/controls/UILabelBase.h"

namespace cc {

class UILabelTTF : public UILabelBase {
public:
    using UILabelBase::UILabelBase;
};

}  // namespace cc
