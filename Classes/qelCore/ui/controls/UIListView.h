#pragma once
// Control type 8: a scrolling list of rows, vertical (first row at the top) or horizontal (first
// row at the left).
//
// Rows are either pushed one by one (pushBackCustomItem) or pooled: in item-pool mode the list
// keeps a few rows made by a creator and re-binds them to item indices with an updater while it
// scrolls, so a long list costs only the rows that fit the view.
//
// A drag along the list's axis scrolls it (with a short glide after release); once a touch has
// moved more than kDragThreshold the taps of the rows under it are cancelled. Rows are drawn,
// and can be touched, only where they lie inside the list.
//
// Props: "direction" ("vertical" default, "horizontal"), "spacing" (between rows), "padding"
// (before the first and after the last row), "inertia" (default true).
#include <functional>
#include <map>
#include <vector>

#include "qelCore/ui/UIBase.h"

namespace engine {
class ClippingNode;
class DrawNode;
}  // namespace engine

namespace cc {

class UIListView : public UIBase {
public:
    enum class Direction { Vertical, Horizontal };
    using ItemCreator = std::function<UIBase*()>;
    using ItemUpdater = std::function<void(UIBase* row, int index)>;

    static constexpr float kDragThreshold = 10.0f;

    using UIBase::UIBase;
    bool init() override;
    // Elements of the list's layout data become its first rows.
    void addElement(UIBase* element) override;

    Direction getDirection() const { return direction_; }
    void setDirection(Direction d);
    void setSpacing(float spacing);
    float getSpacing() const { return spacing_; }
    void setPadding(float padding);

    // --- pushed rows -------------------------------------------------------------------------
    void pushBackCustomItem(UIBase* item);
    void removeAllItems();
    const std::vector<UIBase*>& getItems() const { return items_; }
    UIBase* getItem(int index) const;
    // Rows in the list: pushed rows, or in pool mode the item count.
    int getItemCount() const;

    // --- pooled rows -------------------------------------------------------------------------
    // Switches to item-pool mode (enable) with room for poolSize rows (more when the view needs
    // more), itemCount items, and preAddCount rows made at once; the updater binds a row to an
    // item index. resetPosition scrolls back to the first item. Disabling returns to pushed rows.
    // Rows already in the list are removed either way.
    void setUseItemPoolMode(bool enable, bool resetPosition, int poolSize, int itemCount, ItemCreator creator,
                            ItemUpdater updater, int preAddCount = 0);
    bool isItemPoolMode() const { return poolMode_; }
    // The number of items in pool mode.
    void setItemPoolAllShowCount(int count);
    // The row bound to that item index now, or null (not in view, or not in pool mode).
    UIBase* getItemByIndexInPoolMode(int index) const;
    const std::vector<UIBase*>& getPoolRows() const { return rows_; }

    // --- scrolling ---------------------------------------------------------------------------
    // Scrolls so that the point itemAnchor of the item lies on the point viewAnchor of the view,
    // over `time` seconds (at once when 0), within the scroll range.
    void scrollToItem(int index, float time, engine::Vec2 itemAnchor, engine::Vec2 viewAnchor);
    // Distance scrolled from the first row's resting place, 0 to getMaxScrollOffset().
    void setScrollOffset(float offset);
    float getScrollOffset() const { return offset_; }
    float getMaxScrollOffset() const;
    float getContentLength() const;
    bool isScrolling() const { return tweenTime_ > 0 || velocity_ != 0; }

    // Grows the list along its axis by what the visible screen has beyond the design size.
    void adaptScreenSize();

    void setContentSize(const engine::Size& size) override;
    bool isDraggingContent() const override { return dragged_; }
    bool clipsContent() const override { return true; }
    engine::Node* getInnerContainer() const { return container_; }
    engine::ClippingNode* getClippingNode() const { return clipper_; }

protected:
    ~UIListView() override = default;
    void update(float dt) override;
    void onTouchBeganAt(engine::Touch* touch) override;
    void onTouchMovedAt(engine::Touch* touch) override;
    void onTouchEndedAt(engine::Touch* touch, bool inside) override;

private:
    float viewLength() const;
    float extentOf(const engine::Node* item) const;
    // Places a row whose leading edge lies `start` from the content's start.
    void placeRow(engine::Node* row, float start) const;
    void layoutItems();
    void refreshPool();
    void applyOffset();
    void clearRows();

    void drawStencil();

    engine::ClippingNode* clipper_ = nullptr;
    engine::DrawNode* stencil_ = nullptr;
    engine::Node* container_ = nullptr;
    Direction direction_ = Direction::Vertical;
    float spacing_ = 0;
    float padding_ = 0;
    bool inertia_ = true;
    float offset_ = 0;

    std::vector<UIBase*> items_;  // pushed rows, children of the container

    bool poolMode_ = false;
    int poolSize_ = 0;
    int itemCount_ = 0;
    float rowExtent_ = 0;
    ItemCreator creator_;
    ItemUpdater updater_;
    std::vector<UIBase*> rows_;        // pooled rows, children of the container
    std::map<UIBase*, int> bound_;     // row -> item index
    bool refreshing_ = false;

    bool dragged_ = false;
    engine::Vec2 touchStart_;
    float frameMove_ = 0;
    float velocity_ = 0;
    bool touching_ = false;
    float tweenFrom_ = 0, tweenTo_ = 0, tweenTime_ = 0, tweenElapsed_ = 0;
};

}  // namespace cc
