#pragma once
// Small steps on a form's controls that the game's forms and reports repeat. A layout may lack a
// control (or hold one of another kind), so each step does nothing then.
//
//   qel::setShown(findChildByName(layout, "or3"), false);
//   qel::setLabel(findChildByName(layout, "or7"), std::to_string(score));
//   engine::Vec2 at;
//   if (qel::controlFrameCentre(findChildByName(layout, "bt1"), &at)) ... tap at ...
//
// Engine thread only.
#include <string>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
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

// The centre of the control's world rectangle in the view's frame pixels (where a host's touch at
// it lands); false when the control, the view or the out-parameter is missing.
inline bool controlFrameCentre(const cc::UIBase* control, engine::Vec2* at) {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!control || !view || !at) return false;
    const engine::Rect r = control->getWorldRect();
    *at = view->designToFrame(engine::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    return true;
}

}  // namespace qel
