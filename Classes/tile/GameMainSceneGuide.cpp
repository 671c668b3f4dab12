// Tutorial hooks of the tile picture: the host starts the tutorial, and the touch handling, the
// paint step and the zoom report the gestures it waits for (qel::GameGuideManager). Every hook
// acts only for the run shown on this scene, so a scene never advances or follows another
// scene's run.
#include "qelCore/ui/UIManager.h"
#include "tile/GameGuideManager.h"
#include "tile/GameMainScene.h"
#include "tile/GuideForm.h"

namespace {

// The zoom step moves on at 3 x fitScale; the scale reached by a pinch is a product of finger
// ratios, so a relative rounding allowance keeps an exact 3.0 pinch from falling short.
const float kPinchRounding = 1e-5f;

qel::GameGuideManager* guide() { return qel::GameGuideManager::getInstance(); }

}  // namespace

void GameMainScene::startGuide() {
    // Without a grid there is nothing to show the steps on.
    if (!hasGrid()) return;
    cc::UIManager* ui = cc::UIManager::getInstance();
    // A run already shown ends first, with its overlay.
    if (guide()->guideForm) ui->removePopUpFormByName(qel::GameGuideManager::kFormName);
    ui->popUpFormByName(qel::GameGuideManager::kFormName, false);
    qel::GuideForm* form = ui->getPopUpForm<qel::GuideForm*>(qel::GameGuideManager::kFormName);
    if (!form) {
        // No overlay, no skip button: a run without one would leave the picture gated for good.
        ui->removePopUpFormByName(qel::GameGuideManager::kFormName);
        return;
    }
    guide()->start(this, form);
    guideActive = true;
}

void GameMainScene::onGuideTileColoured_() {
    if (guide()->isRunningOn(this) && guide()->stepIndex == 3) guide()->nextStep();
}

void GameMainScene::onGuideZoom_(float v) {
    if (!guideActive || !guide()->isRunningOn(this) || guide()->stepIndex != 1) return;
    const float target = qel::GameGuideManager::kPinchTarget * fitScale * (1 - kPinchRounding);
    if (v < maxScale && v < target) return;
    guide()->stepIndex = 2;
    guide()->step1Click_();
}

void GameMainScene::onGuideTapColoured_() {
    if (guide()->isRunningOn(this)) guide()->nextStep();
}

int GameMainScene::guideStep_() const { return guide()->isRunningOn(this) ? guide()->stepIndex : 0; }

bool GameMainScene::guideCompleted_() const { return guide()->completed; }

void GameMainScene::releaseGuide_() { guide()->forgetScene(this); }
