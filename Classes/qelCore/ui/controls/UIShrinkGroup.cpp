/*
 * Stacks its elements from the top down and folds them away under the first, whose tap flips
 * expanded_ through setExpanded. layout then shows or hides the rest, fits the group's height to
 * the visible ones and places them.
 */
#include "qelCore/ui/controls/UIShrinkGroup.h"

#include <cmath>

namespace cc {

bool UIShrinkGroup::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        expanded_ = data_->props.getBool("expanded", true);
        spacing_ = data_->props.getFloat("spacing", 0);
    }
    return true;
}

void UIShrinkGroup::addElement(UIBase* element) {
    if (!element) return;
    UIBase::addElement(element);
    elements_.push_back(element);
    if (elements_.size() == 1) {
        element->setTouchEndCallback([this](UIBase*) { setExpanded(!expanded_); });
    }
}

void UIShrinkGroup::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    layout();
    expandedChanged(this, expanded_);
}

void UIShrinkGroup::layout() {
    float height = 0;
    for (size_t i = 0; i < elements_.size(); ++i) {
        const bool shown = i == 0 || expanded_;
        elements_[i]->setVisible(shown);
        if (!shown) continue;
        height += (i ? spacing_ : 0) + elements_[i]->getContentSize().height * std::fabs(elements_[i]->getScaleY());
    }
    engine::Size s = getContentSize();
    s.height = height;
    UIBase::setContentSize(s);
    // Positions count up from the bottom, so the total height must be known before the first
    // element can be placed.
    float top = height;
    for (size_t i = 0; i < elements_.size(); ++i) {
        UIBase* e = elements_[i];
        if (!e->isVisible()) continue;
        const float h = e->getContentSize().height * std::fabs(e->getScaleY());
        const engine::Vec2 a = e->getAnchorPoint();
        // Corrects for the anchor: with top at 80, an element 30 high anchored at its middle goes
        // to 80 - 30 + 15 = 65.
        e->setPosition({s.width * 0.5f + (a.x - 0.5f) * e->getContentSize().width * std::fabs(e->getScaleX()),
                        top - h + a.y * h});
        top -= h + spacing_;
    }
}

}  // namespace cc
