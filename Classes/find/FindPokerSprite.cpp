/*
 * Builds a card from a front sprite, which becomes its child, and a back node that stays in its
 * own place in the tree, and plays a flip between the two. create gives the card both sides, open
 * drives back and front from one action on the front, and removeAllAnimationsInPokerSp ends the
 * card's use of the back.
 */
#include "find/FindPokerSprite.h"

#include <new>

#include "engine/actions/ActionCamera.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"

FindPokerSprite::~FindPokerSprite() = default;

FindPokerSprite* FindPokerSprite::create(engine::Node* back, engine::Sprite* front) {
    if (!back || !front) return nullptr;
    auto* card = new (std::nothrow) FindPokerSprite();
    return card ? engine::autoreleaseIf(card, card->init() && card->initWithSprite(back, front)) : nullptr;
}

bool FindPokerSprite::initWithSprite(engine::Node* back, engine::Sprite* front) {
    if (!back || !front) return false;
    backSide_ = back;
    frontSide_ = front;
    const engine::Size size = front->getContentSize();
    setContentSize(size);
    back->setVisible(false);
    front->setPosition(size.width / 2, size.height / 2);
    addChild(front, kFrontZ, kFrontTag);
    return true;
}

void FindPokerSprite::open(float duration) {
    engine::Node* back = backSide_.get();
    engine::Sprite* front = frontSide_.get();
    if (!back || !front) return;
    // Both sides are stopped first, so a second open starts a new flip instead of running two at
    // once.
    back->stopAllActions();
    front->stopAllActions();
    back->setVisible(false);

    // One of three equal turns: with a duration of 2 each takes 1 s, so a pass with its rest lasts
    // 5 s.
    const float half = duration / 2;
    using engine::OrbitCamera;
    // The back sweeps from 90 to -90 degrees, edge-on at both ends, so the swaps of Show and Hide
    // do not jump.
    auto* flip = engine::Sequence::create(
        engine::Show::create(), OrbitCamera::create(half, 1, 0, 0, -90, 0, 0), engine::Hide::create(),
        engine::TargetedAction::create(back, engine::Sequence::create(engine::Show::create(),
                                                                      OrbitCamera::create(half, 1, 0, 90, -180, 0, 0),
                                                                      engine::Hide::create())),
        engine::TargetedAction::create(front, engine::Sequence::create(engine::Show::create(),
                                                                       OrbitCamera::create(half, 1, 0, 90, -90, 0, 0))),
        engine::DelayTime::create(2));
    if (!flip) return;
    if (duration == 2.0f) front->runAction(flip);
    else front->runAction(engine::RepeatForever::create(flip));
}

void FindPokerSprite::removeAllAnimationsInPokerSp(float /*unused*/, engine::Node* node) {
    if (!node || !backSide_) return;
    backSide_->removeFromParentAndCleanup(true);
    node->stopAllActions();
    node->runAction(engine::OrbitCamera::create(0, 1, 0, 0, 0, 0, 0));
}
