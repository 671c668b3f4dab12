/*
 * Builds a form or custom control in one pass: names and data first, then the common layout data,
 * then a form's screen size, actions and modal listener, and the children last. Either create or a
 * subclass constructor can start that pass; once the data is applied, init just succeeds.
 */
#include "qelCore/ui/UICustomBase.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/UIScreen.h"

namespace cc {

bool UICustomBase::initWith(const CustomControlCreateFuncParameters& params) {
    if (isApplied()) return true;
    setSourceData(params.layoutName, params.controlName, params.data);
    isForm_ = params.isForm;
    formName_ = params.isForm ? params.formName : std::string();
    Node::init();
    applyCommonData();
    if (!data_) return false;
    if (isForm_) {
        // The size has to be in place before the children are built, because buildChildren reads
        // it as the actual size they are aligned to.
        setAnchorPoint({0, 0});
        setContentSize(UIScreen::visibleSize());
        setPosition(UIScreen::visibleOrigin());
        setFormActions(params.inAction, params.outAction);
        if (params.modal) {
            // A modal form takes every touch on the screen that its own controls leave, so
            // nothing under it reacts while it is open.
            auto* l = engine::EventListenerTouchOneByOne::create();
            l->setSwallowTouches(true);
            l->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isTouchableNow(); };
            engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
        }
    }
    if (params.withChildren) UIManager::getInstance()->buildChildren(this, data_, isForm_);
    return true;
}

bool UICustomBase::init() { return isApplied() ? true : UIBase::init(); }

UICustomBase* UICustomBase::create(const CustomControlCreateFuncParameters& params) {
    auto* control = new UICustomBase();
    // The && fixes the order: without layout data initWith returns false and init is skipped.
    return engine::autoreleaseIf(control, control->initWith(params) && control->init());
}

}  // namespace cc
