/*
 * Fills and wires the three pop-ups of the share screens and registers their classes by form name.
 * Answers leave as refresh events, so a pop-up needs no pointer to the screen that opened it.
 * Before a reward's event fires, a life token covers a pop-up that is gone and the pop-up stack
 * covers one already closed. After an answer, the two video pop-ups remove themselves, while the
 * save pop-up is removed by the screen's handler.
 */
#include "share/SharePopUps.h"

#include <string>

#include "engine/storage/Settings.h"
#include "qelCore/base/NullClass.h"
#include "qelCore/ui/UIManager.h"
#include "share/ShareParts.h"
#include "shell/FormRegistry.h"
#include "shell/QelSDK.h"

using namespace qel::share;

namespace {

cc::UIManager* ui() { return cc::UIManager::getInstance(); }

// The caption of the gold pop-up's main button when it only closes.
constexpr const char* kOkCaption = "  OK";

}  // namespace

// ---- "videopop" -----------------------------------------------------------------------------------

ShareVideoForm::~ShareVideoForm() = default;

void ShareVideoForm::creatRedPointValue(int gold, bool doubled) {
    // Decided once per filling: a video that becomes ready later does not bring the offer back to
    // an open pop-up.
    const bool offered = rewardVideoReady() && !doubled;
    // The amount passed in is the one before doubling: 40 shows as 40 with false and as 80 with
    // true. The parameter hides the function of the same name, hence the qualified call.
    setLabel(control(this, kVideoPopUp, "tb1"), std::to_string(doubled ? qel::share::doubled(gold) : gold));

    cc::UIBase* main = control(this, kVideoPopUp, "bt1");
    setLabel(control(main, kVideoPopUp, "or6"), offered ? text(fsTxtEnum::ShareVideoRewardBtn) : kOkCaption);
    if (!offered) setShown(control(this, kVideoPopUp, "or7"), false);

    // Captures nothing, so the main button and or5 can each hold a copy.
    auto close = [](cc::UIBase*) { ui()->removePopUpFormByName(kVideoPopUp); };
    if (main) {
        if (offered) {
            // A reward that arrives once this pop-up has closed doubles nothing.
            main->setTouchEndCallback([this](cc::UIBase*) {
                // The video can outlast this form, so the callback is tied to the form's life
                // token before it uses the form.
                showRewardAdWithCallback(cc::guarded(getLifeToken(), [this] {
                    if (!isOpenPopUp(this)) return;
                    // Removal must come before the event, because the tile screen's handler opens
                    // "videopop" again to show the doubled gold; in the other order this line
                    // would remove that new pop-up. The steps from here on use no member, so the
                    // form may already be gone.
                    ui()->removePopUpFormByName(kVideoPopUp);
                    ui()->callUIRefreshFunctionsWithName(kDoubleGoldEvent);
                }));
            });
        } else {
            main->setTouchEndCallback(close);
        }
    }
    cc::UIBase* closeButton = control(this, kVideoPopUp, "or5");
    if (closeButton) closeButton->setTouchEndCallback(close);
    if (cc::UIBase* second = control(this, kVideoPopUp, "or8")) {
        // With an offer, or8 acts as a second close button by running the function or5 holds at
        // the time of the tap. Without one the main button already closes the pop-up, so or8 is
        // hidden, as it also is when or5 is missing.
        if (offered && closeButton) {
            second->setTouchEndCallback([closeButton](cc::UIBase*) {
                if (const cc::UIBase::TouchCallback& closing = closeButton->getTouchEndCallback()) closing(closeButton);
            });
        } else {
            second->setVisible(false);
        }
    }
}

void ShareVideoForm::FirstCreateBlockToRefresh() {
    // A key that was never stored reads as false, and then no event is fired.
    if (engine::UserDefault::getInstance()->getBoolForKey("FirstShowWatchVideoPop", false))
        ui()->callUIRefreshFunctionsWithName("blockRefreshShowColorProcessInShare");
}

// ---- "videosave" ----------------------------------------------------------------------------------

ShareSaveForm::~ShareSaveForm() = default;

// A null control is allowed; putText then adds nothing.
void ShareSaveForm::showTitlePackage(cc::UIBase* c, const std::string& content) { putText(c, content, 20, true); }

void ShareSaveForm::initFormAddAction() {
    cc::UIBase* video = control(this, kSavePopUp, "bt1");
    cc::UIBase* picture = control(this, kSavePopUp, "bt2");
    // The title's holder or4 lies below or1, so a missing or1 gives null and the title is left
    // out.
    showTitlePackage(control(control(this, kSavePopUp, "or1"), kSavePopUp, "or4"), text(fsTxtEnum::ShareSaveTopTitle));
    showTitlePackage(control(video, kSavePopUp, "or2"), text(fsTxtEnum::ShareSaveVideoTitle));
    showTitlePackage(control(picture, kSavePopUp, "or3"), text(fsTxtEnum::ShareSavePicTitle));

    // The screen that registered the events closes the pop-up with its answer.
    if (video) video->setTouchEndCallback([](cc::UIBase*) { ui()->callUIRefreshFunctionsWithName(kSaveVideoEvent); });
    if (picture)
        picture->setTouchEndCallback([](cc::UIBase*) { ui()->callUIRefreshFunctionsWithName(kSavePictureEvent); });
    if (cc::UIBase* close = control(this, kSavePopUp, "bt3"))
        close->setTouchEndCallback([](cc::UIBase*) { ui()->removePopUpFormByName(kSavePopUp); });
}

// ---- "watchvideo" ---------------------------------------------------------------------------------

WatchVideo::~WatchVideo() = default;

void WatchVideo::createUI() {
    if (cc::UIBase* close = control(this, kWatchPopUp, "or2"))
        close->setTouchEndCallback([](cc::UIBase*) { ui()->removePopUpFormByName(kWatchPopUp); });
    if (cc::UIBase* watch = control(this, kWatchPopUp, "or4")) {
        // A reward that arrives once this pop-up has closed removes no watermark.
        watch->setTouchEndCallback([this](cc::UIBase*) {
            showRewardAdWithCallback(cc::guarded(getLifeToken(), [this] {
                if (!isOpenPopUp(this)) return;
                // The event can come before the removal here, unlike in "videopop", because the
                // watermark handler opens no new pop-up under this name. The pop-up is therefore
                // still on the stack while the host gets its report.
                ui()->callUIRefreshFunctionsWithName(kWatermarkEvent);
                ui()->removePopUpFormByName(kWatchPopUp);
            }));
        });
    }
    setLabel(control(this, kWatchPopUp, "or3"), text(fsTxtEnum::ShowVideoAlert));
    setLabel(control(this, kWatchPopUp, "or5"), text(fsTxtEnum::showVideoAlertBtnTitle));
}

// ---- registration ---------------------------------------------------------------------------------

namespace qel {

// Each name must be paired with the class that the share screens ask openPopUp for. With a
// different class there, openPopUp would close the form again and return null, and the button that
// asked for it would seem to do nothing.
void addSharePopUps(FormRegistry& registry) {
    registry.add(kVideoPopUp, &createFormOf<ShareVideoForm>);
    registry.add(kSavePopUp, &createFormOf<ShareSaveForm>);
    registry.add(kWatchPopUp, &createFormOf<WatchVideo>);
}

}  // namespace qel
