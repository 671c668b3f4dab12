#pragma once
// Two small steps on a form's controls that the game's forms repeat. A layout may lack a control
// (or hold one of another kind), so each step does nothing then.
//
//   qel::setShown(findChildByName(layout, "or3"), false);
//   qel::setLabel(findChildByName(layout, "or7"), std::to_string(score));
//
// Engine thread only.
#include <string>

#include "qelCore/ui/UIBase.h"
#include "qelCore/ui/controls/UILabelBase.h"

namespace qel {

// Shows or hides the control; nothing when it is missing.
inline void setShown(cc::UIBase* control, bool shown) {
    if (control) control->setVisible(shown);
}

// Shows the text on a label control; nothing when the control is missing or no label.
inline void setLabel(cc::UIBase* control, const std::string& text) {
    if (auto* label = dynamic_cast<cc::UILabelBase*>(control)) label->setString(text);
}

}  // namespace qel
