/*
 * Builds the dot picture's share screen when it enters the node tree, running the common steps
 * with its own middle and bottom parts between them, and then starts the replay on the running
 * scene. Controls are looked up by name at each step, and a missing one is passed over.
 */
#include "share/ShareForm.h"

#include "dot/DotForm.h"
#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "share/ShareExternInterface.h"
#include "share/ShareParts.h"

using namespace qel::share;

ShareForm::~ShareForm() = default;

void ShareForm::onEnter() {
    ShareFormBase::onEnter();
    topViewInShareSc();
    centerViewInShareSc();
    bottomViewInShareSc();
    wireShareButtons();
    // Takes the place of the touch-end function that wireShareButtons has just set on bt7, so it
    // must come after that call. The report is made again here because the earlier function no
    // longer runs.
    if (cc::UIBase* back = shareControl("bt7")) {
        back->setTouchEndCallback([this](cc::UIBase*) {
            ShareExternInterface::tapNavBtnBackRight(true);
            backToDrawing();
        });
    }
    // Under another kind of scene, or none, the cast gives null and no replay starts.
    if (auto* scene = dynamic_cast<qel::GameDotScene*>(engine::Director::getInstance()->getRunningScene()))
        scene->showProgressVideo();
}

void ShareForm::centerViewInShareSc() {
    setShown(shareControl("or9"), false);
    if (cc::UIBase* mark = shareControl("or8")) {
        mark->setVisible(false);
        mark->setEnableUserTouch(false);
    }
    if (cc::UIBase* doubling = shareControl("or17")) {
        doubling->setEnableUserTouch(false);
        doubling->setVisible(false);
    }
    setShown(shareControl("tb5"), false);
    setShown(shareControl("or16"), false);
}

void ShareForm::bottomViewInShareSc() {
    setShown(shareControl("or1"), false);
    cc::UIBase* watermark = shareControl("or5");
    const cc::UIBase* reference = shareControl("or12");
    // With or12 at y 200 and a watermark 50 high, the watermark goes to y 250.
    if (watermark && reference)
        watermark->setPositionY(reference->getPositionY() + watermark->getContentSize().height);
    placeAboveBanner();
}

void ShareForm::backToDrawing() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    auto* hud = ui->getFormByName<qel::DotForm*>(qel::DotForm::kLayout, 0);
    cc::UIBase* picture = findChildByName(qel::DotForm::kLayout, qel::GameDotScene::kHolderControl);
    // The picture is still below this form here; removing the form first would take the picture
    // out of the tree with it.
    if (hud) hud->takeBackPicture(picture);
    ui->removePopUpFormByName(kShareForm);
}
