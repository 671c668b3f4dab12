/*
 * Scrolls a line of items behind a rectangular stencil by moving one container node. offset_ is
 * the scroll state: touches, inertia, tweens and direct calls change it, then applyOffset clamps
 * it and moves the container. Pushed items all stay in items_; in pool mode a limited set of rows_
 * is bound to the indices in view, and refreshPool rebinds them as the offset changes. Rows are
 * placed for offset 0, so scrolling alone never moves them inside the container.
 */
#include "qelCore/ui/controls/UIListView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "qelCore/ui/UIScreen.h"

namespace cc {

bool UIListView::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        direction_ = data_->props.getString("direction") == "horizontal" ? Direction::Horizontal : Direction::Vertical;
        spacing_ = std::max(0.0f, data_->props.getFloat("spacing", 0));
        padding_ = std::max(0.0f, data_->props.getFloat("padding", 0));
        inertia_ = data_->props.getBool("inertia", true);
    }
    stencil_ = engine::DrawNode::create();
    clipper_ = engine::ClippingNode::create(stencil_);
    clipper_->setCascadeOpacityEnabled(true);
    addChild(clipper_);
    container_ = engine::Node::create();
    container_->setAnchorPoint({0, 0});
    container_->setCascadeOpacityEnabled(true);
    clipper_->addChild(container_);
    drawStencil();
    ensureTouchListener();
    // update drives timed scrolls and inertia; without it neither would move the list.
    scheduleUpdate();
    return true;
}

void UIListView::addElement(UIBase* element) { pushBackCustomItem(element); }

void UIListView::setDirection(Direction d) {
    direction_ = d;
    layoutItems();
}

void UIListView::setSpacing(float spacing) {
    spacing_ = std::max(0.0f, spacing);
    layoutItems();
}

void UIListView::setPadding(float padding) {
    padding_ = std::max(0.0f, padding);
    layoutItems();
}

// --- geometry --------------------------------------------------------------------------------

float UIListView::viewLength() const {
    const engine::Size s = getContentSize();
    return direction_ == Direction::Vertical ? s.height : s.width;
}

float UIListView::extentOf(const engine::Node* item) const {
    const engine::Size s = item->getContentSize();
    return direction_ == Direction::Vertical ? s.height * std::fabs(item->getScaleY())
                                             : s.width * std::fabs(item->getScaleX());
}

float UIListView::getContentLength() const {
    if (poolMode_) {
        if (itemCount_ <= 0) return 0;
        // Ten rows of 50 with spacing 10 and padding 5 make 10 + 500 + 90 = 600, so a view of 400
        // can scroll by 200.
        return 2 * padding_ + itemCount_ * rowExtent_ + (itemCount_ - 1) * spacing_;
    }
    if (items_.empty()) return 0;
    float total = 2 * padding_ + spacing_ * static_cast<float>(items_.size() - 1);
    for (const UIBase* item : items_) total += extentOf(item);
    return total;
}

// Never negative, because std::clamp needs an upper bound that is not below its lower one.
float UIListView::getMaxScrollOffset() const { return std::max(0.0f, getContentLength() - viewLength()); }

void UIListView::placeRow(engine::Node* row, float start) const {
    const engine::Size s = getContentSize();
    const engine::Size rs = row->getContentSize();
    const float w = rs.width * std::fabs(row->getScaleX());
    const float h = rs.height * std::fabs(row->getScaleY());
    const engine::Vec2 a = row->isIgnoreAnchorPointForPosition() ? engine::Vec2{0, 0} : row->getAnchorPoint();
    if (direction_ == Direction::Vertical) {
        // start counts down from the top while y grows upwards. With height 400, padding 5 and
        // start 60 the top edge is at 335, and a row 50 high with anchor y 0.5 is set at 310.
        const float top = s.height - padding_ - start;
        row->setPosition({s.width * 0.5f + (a.x - 0.5f) * w, top - h + a.y * h});
    } else {
        const float left = padding_ + start;
        row->setPosition({left + a.x * w, s.height * 0.5f + (a.y - 0.5f) * h});
    }
}

void UIListView::applyOffset() {
    // Clamped first, as the container and the pool window both depend on it; this also pulls the
    // list back when its content has shrunk.
    offset_ = std::clamp(offset_, 0.0f, getMaxScrollOffset());
    if (container_) {
        container_->setPosition(direction_ == Direction::Vertical ? engine::Vec2{0, offset_} : engine::Vec2{-offset_, 0});
    }
    if (poolMode_) refreshPool();
}

void UIListView::layoutItems() {
    if (!poolMode_) {
        float start = 0;
        for (UIBase* item : items_) {
            placeRow(item, start);
            start += extentOf(item) + spacing_;
        }
    } else {
        // Rows of the pool share one extent, so the index alone gives the place. Unbound rows are
        // hidden and are placed when they are bound.
        for (auto& [row, index] : bound_) placeRow(row, static_cast<float>(index) * (rowExtent_ + spacing_));
    }
    applyOffset();
}

void UIListView::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    drawStencil();
    // Vertical rows hang from the top edge, so a new height moves them all, and the scroll range
    // changes too.
    if (container_) layoutItems();
}

void UIListView::drawStencil() {
    if (!stencil_) return;
    const engine::Size s = getContentSize();
    stencil_->clear();
    stencil_->drawSolidRect({0, 0}, {s.width, s.height}, engine::Color4F(1, 1, 1, 1));
}

void UIListView::adaptScreenSize() {
    const engine::Size visible = UIScreen::visibleSize();
    engine::Size s = getContentSize();
    if (direction_ == Direction::Vertical) s.height = std::max(0.0f, s.height + visible.height - UIScreen::kDesignHeight);
    else s.width = std::max(0.0f, s.width + visible.width - UIScreen::kDesignWidth);
    setContentSize(s);
}

// --- pushed rows -----------------------------------------------------------------------------

void UIListView::pushBackCustomItem(UIBase* item) {
    // Pool mode takes its rows from the creator, so pushed items are ignored there.
    if (!item || !container_ || poolMode_) return;
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    container_->addChild(item);
    items_.push_back(item);
    layoutItems();
}

// The lists hold plain pointers to children of the container, so they must be emptied together
// with it.
void UIListView::clearRows() {
    for (UIBase* item : items_) container_->removeChild(item, true);
    items_.clear();
    for (UIBase* row : rows_) container_->removeChild(row, true);
    rows_.clear();
    bound_.clear();
}

void UIListView::removeAllItems() {
    if (!container_) return;
    clearRows();
    offset_ = 0;
    layoutItems();
}

UIBase* UIListView::getItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

int UIListView::getItemCount() const { return poolMode_ ? itemCount_ : static_cast<int>(items_.size()); }

// --- pooled rows -----------------------------------------------------------------------------

void UIListView::setUseItemPoolMode(bool enable, bool resetPosition, int poolSize, int itemCount, ItemCreator creator,
                                    ItemUpdater updater, int preAddCount) {
    if (!container_) return;
    clearRows();
    // Without both callbacks the list becomes an ordinary one, empty at first.
    poolMode_ = enable && creator && updater;
    creator_ = poolMode_ ? std::move(creator) : ItemCreator();
    updater_ = poolMode_ ? std::move(updater) : ItemUpdater();
    poolSize_ = std::max(1, poolSize);
    itemCount_ = std::max(0, itemCount);
    rowExtent_ = 0;
    if (resetPosition) offset_ = 0;
    if (!poolMode_) {
        layoutItems();
        return;
    }
    // The first row tells the row size; the pre-added rows wait unbound until the view needs them.
    const int warm = std::min({std::max(1, preAddCount), poolSize_, std::max(1, itemCount_)});
    // At least one row is requested even for an empty list, because its size is needed. With
    // preAddCount 3, poolSize 8 and 2 items, warm is 2.
    for (int i = 0; i < warm; ++i) {
        UIBase* row = creator_();
        if (!row) break;
        if (row->getParent()) row->removeFromParentAndCleanup(false);
        row->setVisible(false);
        container_->addChild(row);
        rows_.push_back(row);
    }
    if (rows_.empty()) {
        poolMode_ = false;
        layoutItems();
        return;
    }
    // This extent stands for every row, so rows of other sizes would overlap or leave gaps.
    rowExtent_ = extentOf(rows_.front());
    layoutItems();
}

void UIListView::setItemPoolAllShowCount(int count) {
    itemCount_ = std::max(0, count);
    // Rows whose index stays in view keep their binding, and the updater is not called for them
    // again.
    if (poolMode_) applyOffset();
}

UIBase* UIListView::getItemByIndexInPoolMode(int index) const {
    if (!poolMode_) return nullptr;
    for (auto& [row, i] : bound_)
        if (i == index) return row;
    return nullptr;
}

void UIListView::refreshPool() {
    // The updater may scroll the list and so lead back here; the flag keeps that inner call from
    // changing bound_ and rows_ during the loop.
    if (!poolMode_ || refreshing_) return;
    refreshing_ = true;
    const float pitch = rowExtent_ + spacing_;
    // last below first is an empty window: with no items, every bound row is freed.
    int first = 0, last = -1;
    if (itemCount_ > 0 && pitch > 0) {
        // With pitch 60, padding 5, offset 130 and a view of 200, first is floor(125 / 60) = 2 and
        // last is floor(325 / 60) = 5.
        first = static_cast<int>(std::floor((offset_ - padding_) / pitch));
        last = static_cast<int>(std::floor((offset_ + viewLength() - padding_) / pitch));
        first = std::clamp(first, 0, itemCount_ - 1);
        last = std::clamp(last, 0, itemCount_ - 1);
    } else if (itemCount_ > 0) {
        last = std::min(itemCount_, poolSize_) - 1;  // rows without extent: bind what the pool holds
    }
    // Free the rows whose index left the window.
    std::vector<UIBase*> freeRows;
    for (auto it = bound_.begin(); it != bound_.end();) {
        if (it->second < first || it->second > last) {
            // The row remains a hidden child of the container, ready for another index.
            it->first->setVisible(false);
            it = bound_.erase(it);
        } else {
            ++it;
        }
    }
    for (UIBase* row : rows_)
        if (!bound_.count(row)) freeRows.push_back(row);
    const int needed = last - first + 1;
    // The view's need overrides a smaller pool size: poolSize 3 with 5 rows in view allows 5.
    const size_t cap = static_cast<size_t>(std::max(poolSize_, needed));
    for (int index = first; index <= last; ++index) {
        bool isBound = false;
        for (auto& [row, i] : bound_) isBound = isBound || i == index;
        if (isBound) continue;
        UIBase* row = nullptr;
        if (!freeRows.empty()) {
            row = freeRows.back();
            freeRows.pop_back();
        } else if (rows_.size() < cap) {
            row = creator_();
            if (!row) break;
            if (row->getParent()) row->removeFromParentAndCleanup(false);
            container_->addChild(row);
            rows_.push_back(row);
        } else {
            break;
        }
        bound_[row] = index;
        row->setVisible(true);
        placeRow(row, static_cast<float>(index) * pitch);
        // The updater may clear the list or replace updater_, so the row is retained and a copy of
        // the function is called; otherwise either could be destroyed during the call.
        engine::RefPtr<UIBase> keep(row);
        ItemUpdater updater = updater_;
        updater(row, index);
        if (!poolMode_) break;  // the updater switched the mode off
    }
    refreshing_ = false;
}

// --- scrolling -------------------------------------------------------------------------------

void UIListView::setScrollOffset(float offset) {
    // std::clamp would let NaN through to the container's position.
    if (!std::isfinite(offset)) return;
    tweenTime_ = 0;
    velocity_ = 0;
    offset_ = offset;
    applyOffset();
}

void UIListView::scrollToItem(int index, float time, engine::Vec2 itemAnchor, engine::Vec2 viewAnchor) {
    const int count = getItemCount();
    if (index < 0 || index >= count) return;
    float start = 0, extent = 0;
    if (poolMode_) {
        start = static_cast<float>(index) * (rowExtent_ + spacing_);
        extent = rowExtent_;
    } else {
        // Pushed items may differ in size, so the extents before the index are summed.
        for (int i = 0; i < index; ++i) start += extentOf(items_[static_cast<size_t>(i)]) + spacing_;
        extent = extentOf(items_[static_cast<size_t>(index)]);
    }
    const float view = viewLength();
    float target;
    // Anchors count upwards but the offset counts down from the top, hence 1 - y. With padding 0,
    // start 600, extent 50, view 200 and both anchors at 0.5, the target is 600 + 25 - 100 = 525,
    // which centres the row.
    if (direction_ == Direction::Vertical)
        target = padding_ + start + (1 - itemAnchor.y) * extent - (1 - viewAnchor.y) * view;
    else
        target = padding_ + start + itemAnchor.x * extent - viewAnchor.x * view;
    target = std::clamp(target, 0.0f, getMaxScrollOffset());
    velocity_ = 0;
    if (!(time > 0)) {
        setScrollOffset(target);
        return;
    }
    tweenFrom_ = offset_;
    tweenTo_ = target;
    tweenTime_ = time;
    tweenElapsed_ = 0;
}

void UIListView::update(float dt) {
    if (dt <= 0) return;
    if (tweenTime_ > 0) {
        tweenElapsed_ += dt;
        float t = std::min(1.0f, tweenElapsed_ / tweenTime_);
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // cubic ease-out
        offset_ = tweenFrom_ + (tweenTo_ - tweenFrom_) * eased;
        // Cleared before applyOffset, so that a new timed scroll started by the updater is not
        // cancelled here.
        if (t >= 1) tweenTime_ = 0;
        applyOffset();
        return;
    }
    if (touching_) {
        const float instant = frameMove_ / dt;
        // Smooths the speed: 10 units in 0.02 s is 500, so velocity_ goes from 0 to 350, then 455.
        // A finger that rests before lifting lets it fade, so the list does not fly off.
        velocity_ = 0.7f * instant + 0.3f * velocity_;
        frameMove_ = 0;
        return;
    }
    if (velocity_ != 0) {
        offset_ += velocity_ * dt;
        // The exponential makes the slowdown independent of the frame rate; about 2% of the speed
        // is left after a second.
        velocity_ *= std::exp(-4.0f * dt);
        const float max = getMaxScrollOffset();
        if (std::fabs(velocity_) < 5 || offset_ <= 0 || offset_ >= max) velocity_ = 0;
        applyOffset();
    }
}

void UIListView::onTouchBeganAt(engine::Touch* touch) {
    touching_ = true;
    dragged_ = false;
    touchStart_ = touch->getLocation();
    tweenTime_ = 0;
    velocity_ = 0;
    frameMove_ = 0;
}

void UIListView::onTouchMovedAt(engine::Touch* touch) {
    const engine::Vec2 total = touch->getLocation() - touchStart_;
    const float along = direction_ == Direction::Vertical ? total.y : total.x;
    // Measured from the start of the touch, and it stays set until the next one. Movement before
    // the threshold is not made up for, so the list does not jump.
    if (!dragged_ && std::fabs(along) > kDragThreshold) dragged_ = true;
    if (!dragged_) return;
    const engine::Vec2 d = touch->getDelta();
    // The signs make the content follow the finger: moving up, or left in a horizontal list,
    // raises the offset.
    const float move = direction_ == Direction::Vertical ? d.y : -d.x;
    frameMove_ += move;
    offset_ += move;
    applyOffset();
}

void UIListView::onTouchEndedAt(engine::Touch*, bool) {
    touching_ = false;
    frameMove_ = 0;
    // After a real drag with inertia, velocity_ is left for update to carry on.
    if (!dragged_ || !inertia_) velocity_ = 0;
}

}  // namespace cc
