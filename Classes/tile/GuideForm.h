#pragma once
// The tutorial's overlay, pop-up form "guide": the screen dimmed except for see-through holes, a
// pointing hand, a text bubble and a skip button.
//
// Layout "guide" (editor names):
//   or1  the hand (animation box; actions 1 tap, 2 drag, 3 pinch)
//   or7  the bubble (animation box), holding or4, the bubble's text (bitmap-font label)
//   or5  the skip button
// The form's data says "modal": false: the form handles touches itself.
//
// Holes come in pairs of world points: a circle pair is (centre, (radius, 0)), a rectangle pair
// (lower-left corner, upper-right corner). The dim layer sits in an inverted clipping node whose
// stencil draws the holes, so the holes show the screen below.
//
// Touches: a touch that begins inside a hole (circle: closer to the centre than the radius;
// rectangle: inside or on the edges) reaches what lies below; any other touch is swallowed. With
// rectangle holes, a move outside every hole is swallowed too and makes the scene start its next
// gesture afresh. After the closing message a touch that ends on the form closes it and selects
// colour 1 in the scene.
//
// Engine thread only.
#include <map>
#include <vector>

#include "engine/base/Math.h"
#include "qelCore/base/CreateT.h"
#include "qelCore/ui/UICustomBase.h"

namespace engine {
class ClippingNode;
class DrawNode;
class EventListenerTouchOneByOne;
}  // namespace engine

namespace cc {
class UIAniBox;
class UILabelBase;
}  // namespace cc

namespace qel {

class GuideForm : public cc::CreateSimpleT<GuideForm, cc::UICustomBase> {
public:
    static constexpr const char* kLayout = "guide";
    // The hole animation: from this many steps of 100 units beyond the final size down to 0.
    static constexpr float kHoleGrowth = 10.0f;
    static constexpr float kHoleSeconds = 0.6f;
    // World units the bubble keeps between itself and a hole below it.
    static constexpr float kBubbleClearance = 16.0f;
    static constexpr unsigned kCircleSegments = 1000;
    // Editor-data table of the bubble texts, and the element of the closing message.
    static constexpr int kTextTable = 1;
    static constexpr int kClosingText = 3;

    explicit GuideForm(cc::CustomControlCreateFuncParameters&& params);

    // Shows step n: the holes (count points from `points`, the form keeps a copy), the bubble
    // text and the hand. Steps outside 1 to 5 only set the holes and move the bubble.
    void step(int n, const engine::Vec2* points, int count, bool circle);
    // The closing message: no holes, no hand; once the bubble has arrived the form is closable.
    void complete();

    // Whether a world point lies inside one of the current holes.
    bool isInsideHole(const engine::Vec2& worldPoint) const;

    const std::vector<engine::Vec2>& getHoles() const { return holes; }
    int getHoleCount() const { return holeCount; }
    bool isCircleHoles() const { return circleHoles; }
    bool isClosable() const { return closable; }

    // Fields.
    engine::ClippingNode* clipper = nullptr;
    engine::DrawNode* stencil = nullptr;
    std::vector<engine::Vec2> holes;
    cc::UIAniBox* hand = nullptr;
    cc::UILabelBase* bubbleLabel = nullptr;
    cc::UIAniBox* bubble = nullptr;
    bool circleHoles = false;
    int holeCount = 0;
    bool closable = false;

protected:
    ~GuideForm() override;

private:
    // Draws every hole pair grown by 100 x v units.
    void drawHoles_(float v);
    // The bubble rises from below to its place for the step, or higher where that place would
    // cover a hole.
    void moveBubble_(float rise, float seconds, bool thenClosable);
    // How far (in the bubble's parent's units) the bubble must rise above `to` so that it keeps
    // kBubbleClearance away from every hole; 0 when it covers none there.
    float clearanceOverHoles_(const engine::Vec2& to) const;
    // The bubble shows the text of an editor-data element, widened to fit it.
    void showText_(int element);
    // Moves the hand to a world point.
    void moveHand_(const engine::Vec2& world);

    bool onTouchBegan_(const engine::Vec2& world);
    void onTouchMoved_(const engine::Vec2& world);
    void onTouchEnded_();

    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained by the dispatcher
    // Per touch down: whether its events are kept from what lies below (each touch follows its
    // own rule, though the listener has one swallow setting).
    std::map<int, bool> swallowByTouch_;
};

}  // namespace qel
