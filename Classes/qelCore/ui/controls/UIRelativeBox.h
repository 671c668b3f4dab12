#pragma once
// Control type 21: a plain container. Its child elements are placed relative to its edges by
// their alignment, like a form's controls relative to the screen.
#include "qelCore/ui/UIBase.h"

namespace cc {

class UIRelativeBox : public UIBase {
public:
    using UIBase::UIBase;
};

}  // namespace cc
