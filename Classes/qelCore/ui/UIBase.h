#pragma once
// The base of every framework element: a node built from layout data, found by (layout name,
// control name), with touch callbacks and a lifetime token.
//
// Touch: an element gets a one-by-one touch listener at scene-graph priority once touch is on in
// its data or a touch callback is set. A touch is taken when it begins inside the element (and
// inside every clipping ancestor) while the element and all its ancestors are visible and no
// element on the way up has user touch switched off. The touch-end callback runs when a taken
// touch ends inside the element, unless a scrolling ancestor turned the touch into a drag.
// Swallowing (on by default) keeps a taken touch from the listeners below.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Node.h"
#include "qelCore/base/NullClass.h"
#include "qelCore/ui/UISourceControlData.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace cc {

class UIBase : public engine::Node {
public:
    using TouchCallback = std::function<void(UIBase*)>;

    UIBase();
    UIBase(const std::string& layoutName, const std::string& controlName, UISourceControlDataPtr data);

    // Applies the common layout data (once). Subclasses build their own parts after calling it.
    bool init() override;

    const std::string& getLayoutName() const { return layoutName_; }
    const std::string& getControlName() const { return controlName_; }
    int getControlType() const { return data_ ? data_->type : -1; }
    const UISourceControlDataPtr& getSourceData() const { return data_; }

    // --- element tree ------------------------------------------------------------------------
    // The first element below this one (depth-first, children before later siblings) whose
    // layout name and control name match; null when none.
    UIBase* findChildByName(const std::string& layoutName, const std::string& controlName) const;
    template <class T>
    T findChildByName(const std::string& layoutName, const std::string& controlName) const {
        static_assert(std::is_pointer_v<T>, "findChildByName<T*>");
        return dynamic_cast<T>(findChildByName(layoutName, controlName));
    }
    // Adds an element as this one's child element (containers put it where their content lives).
    virtual void addElement(UIBase* element);
    // Called by the layout builder once the data's children have been added.
    virtual void onElementsBuilt() {}

    // --- touch -------------------------------------------------------------------------------
    void setTouchEndCallback(TouchCallback callback);
    const TouchCallback& getTouchEndCallback() const { return touchEnd_; }
    void setTouchBeganCallback(TouchCallback callback);
    void setTouchMovedCallback(TouchCallback callback);
    // Switches this element's touch handling on or off; off also covers every element below it.
    void setEnableUserTouch(bool enabled);
    bool isEnableUserTouch() const { return userTouch_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // Whether a world point lies inside the element and every clipping ancestor.
    bool hitTest(const engine::Vec2& worldPoint) const;
    // Visible, running, and not switched off here or above.
    bool isTouchableNow() const;
    // Elements that scroll their content say so while a touch has become a drag.
    virtual bool isDraggingContent() const { return false; }
    // Elements that clip their content limit where their descendants can be touched.
    virtual bool clipsContent() const { return false; }

    // --- forms -------------------------------------------------------------------------------
    void setFormActions(int inAction, int outAction);
    int getInActionId() const { return inAction_; }
    int getOutActionId() const { return outAction_; }
    // Runs the form's in action (when it has one).
    void runInAction();
    // Runs the form's out action; a pop-up without one leaves the pop-up stack at once.
    void runOutAction();

    // Stretches this element between two others: mode 0 horizontally from a's right edge to b's
    // left edge, mode 1 vertically from a's bottom edge to b's top edge (either order). Other
    // modes, or a missing element, change nothing.
    void alignWith(UIBase* a, UIBase* b, int mode);
    // The element's rectangle in world space.
    engine::Rect getWorldRect() const;

    // --- lifetime ----------------------------------------------------------------------------
    // A weak reference to this element's token: expired once the element is destroyed.
    LifeGuard getLifeToken() const { return token_; }

    void onExit() override;
    // Marks that the UI manager holds refresh functions owned by this element.
    void markRefreshOwner() { refreshOwner_ = true; }

protected:
    ~UIBase() override;

    // Button feedback hooks.
    virtual void onPressed() {}
    virtual void onReleased() {}
    // Touch hooks for controls that track the finger (sliders, joysticks, lists).
    virtual void onTouchBeganAt(engine::Touch*) {}
    virtual void onTouchMovedAt(engine::Touch*) {}
    virtual void onTouchEndedAt(engine::Touch*, bool /*inside*/) {}
    // A tap: a taken touch that ended inside, not turned into a drag; runs before the callback.
    virtual void onTap() {}
    // Controls that handle every touch themselves switch the listener on at init.
    void ensureTouchListener();
    bool isApplied() const { return applied_; }
    void setSourceData(const std::string& layoutName, const std::string& controlName, UISourceControlDataPtr data);
    void applyCommonData();

    std::string layoutName_;
    std::string controlName_;
    UISourceControlDataPtr data_;

private:
    bool onListenerBegan(engine::Touch* touch);
    void onListenerMoved(engine::Touch* touch);
    void onListenerEnded(engine::Touch* touch, bool cancelled);
    bool anyAncestorDragging() const;

    LifeToken token_;
    TouchCallback touchEnd_, touchBegan_, touchMoved_;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained by the dispatcher
    bool userTouch_ = true;
    bool swallow_ = true;
    bool applied_ = false;
    bool refreshOwner_ = false;
    bool pressed_ = false;
    int inAction_ = -1;
    int outAction_ = -1;
};

}  // namespace cc
