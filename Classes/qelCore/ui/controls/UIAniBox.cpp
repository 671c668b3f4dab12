/*
 * Shows a control's image on a child node and lets a player animate that same node. init creates
 * the node, settles the box's size, then gives the player the node's centre as its home; update
 * drives the player, whose frames come back through a callback that swaps the picture. image_
 * holds the plain image apart from what frames show, so subclasses can return to it.
 */
#include "qelCore/ui/controls/UIAniBox.h"

#include "qelCore/data/SceneCommonDataManager.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {

UIAniBox::~UIAniBox() = default;

bool UIAniBox::init() {
    if (!UIBase::init()) return false;
    // A tint of the box reaches what it shows.
    setCascadeColorEnabled(true);
    image_ = data_ ? data_->image : std::string();
    animationNode_ = visual::createImageNode(image_, getContentSize());
    // A box without a size of its own takes its image's.
    engine::Size size = getContentSize();
    // The test is on both dimensions, so a box of 100 x 0 also takes the whole size of its image.
    if (size.width <= 0 || size.height <= 0) {
        size = animationNode_->getContentSize();
        UIBase::setContentSize(size);
    }
    animationNode_->setPosition({size.width * 0.5f, size.height * 0.5f});
    addChild(animationNode_, -1);
    // Created after the size is settled, since the home position passed here is the final centre
    // of the box.
    player_ = std::make_unique<ClipAniPlayer>(animationNode_, animationNode_->getPosition());
    // Capturing this is sound because the box owns the player. Frames without an image leave the
    // current picture, and image_ is not changed by frames.
    player_->setFrameCallback([this](const AnimationFrame& f) {
        if (!f.image.empty()) visual::setImage(animationNode_, f.image);
    });
    if (data_) {
        const UIProperties& p = data_->props;
        if (p.getBool("playing", true) == false) player_->setPlayState(BaseAniPlayer::kStopped, true);
        const std::string name = p.getString("animation");
        if (!name.empty()) {
            if (AnimationDataPtr anim = SceneCommonDataManager::getInstance()->getAnimationByName(name)) {
                // Set only when the prop is present, so that an absent "loop" does not override
                // the action's own flag.
                if (p.has("loop")) player_->setPlayType(p.getBool("loop") ? BaseAniPlayer::kLoop : BaseAniPlayer::kOnce);
                player_->setActionID(p.getInt("action", 0), true);
                player_->setAnimationData(anim);
            }
        }
    }
    scheduleUpdate();
    return true;
}

void UIAniBox::update(float dt) {
    if (player_) player_->update(dt);
}

bool UIAniBox::setAnimationID(const std::string& animationName, int actionId, int sequenceId, bool loop,
                              int startFrame) {
    // The lookup comes before any change, so an unknown name leaves the current animation running.
    AnimationDataPtr anim = SceneCommonDataManager::getInstance()->getAnimationByName(animationName);
    if (!anim || !player_) return false;
    AnimationID id;
    id.animation = anim->id;
    id.action = actionId;
    id.sequence = sequenceId;
    id.playState = BaseAniPlayer::kPlaying;
    id.playType = loop ? BaseAniPlayer::kLoop : BaseAniPlayer::kOnce;
    player_->setStartFrame(startFrame);
    player_->resetAnimation(id, anim);
    return true;
}

void UIAniBox::setImage(const std::string& image) {
    // Recorded even when the image does not load, in which case the node keeps its old picture.
    image_ = image;
    visual::setImage(animationNode_, image);
}

// Keeps the node centred and as large as the box. The player holds its own copy of the home
// position and must be told too: a box of 100 x 60 gives 50, 30. The null checks allow calls
// before init has made the node or the player.
void UIAniBox::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    if (animationNode_) {
        const engine::Vec2 home{size.width * 0.5f, size.height * 0.5f};
        animationNode_->setPosition(home);
        animationNode_->setContentSize(size);
        if (player_) player_->setHome(home);
    }
}

}  // namespace cc
