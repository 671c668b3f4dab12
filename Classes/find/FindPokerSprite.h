#pragma once
// A two-sided card of the find mission's intro: the front is an image sprite, a child of the card;
// the back is a node that stays where it is in the node tree (a control of the layout), shown in
// turn with the front while the card flips.
//
//   FindPokerSprite* card = FindPokerSprite::create(backControl, engine::Sprite::create(image));
//   card->open(2);   // image away, back through, image back, then a 2 s rest; once
//
// Engine thread only.
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"

class FindPokerSprite : public engine::Sprite {
public:
    // The front's tag and z among the card's children.
    static constexpr int kFrontTag = 2;
    static constexpr int kFrontZ = 1;

    // Null when either side is null or the card cannot initialise.
    static FindPokerSprite* create(engine::Node* back, engine::Sprite* front);

    // Keeps both sides, takes the front's content size, hides the back side and adds the front at
    // the card's centre (z 1, tag 2).
    bool initWithSprite(engine::Node* back, engine::Sprite* front);

    // The peek flip over `duration` seconds of turning plus a 2 s rest: the front turns edge-on,
    // the back turns through, the front turns back. Runs once when the duration is exactly 2 and
    // repeats forever otherwise. Nothing happens while either side is missing.
    void open(float duration);

    // Takes the back side out of the tree and resets `node`'s orbit (a zero-length orbit after
    // its actions are stopped); nothing when either is missing. The first argument is unused.
    void removeAllAnimationsInPokerSp(float unused, engine::Node* node);

    engine::Node* backSide() const { return backSide_.get(); }
    engine::Sprite* frontSide() const { return frontSide_.get(); }

    FindPokerSprite() = default;

protected:
    ~FindPokerSprite() override;

private:
    engine::RefPtr<engine::Node> backSide_;
    engine::RefPtr<engine::Sprite> frontSide_;
};
