/*
 * Supplies the steps both share screens are built from and turns button taps into reports to the
 * host. The plain buttons report at once. The watermark and save buttons first open a pop-up and
 * register this form for the refresh events that carry its answer; the handlers then update the
 * controls or close the pop-up, and report last.
 */
#include "share/ShareFormBase.h"

#include "share/ShareExternInterface.h"
#include "share/ShareParts.h"
#include "share/SharePopUps.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"

using namespace qel::share;

namespace {

constexpr float kTitleSize = 40;
constexpr uint8_t kTitleBarOpacity = 128;
// A banner at the bottom of the screen takes this much room.
constexpr float kBannerHeight = 96;

cc::UIManager* ui() { return cc::UIManager::getInstance(); }

}  // namespace

ShareFormBase::~ShareFormBase() = default;

cc::UIBase* ShareFormBase::shareControl(const char* name) const { return findChildByName(kShareForm, name); }

void ShareFormBase::topViewInShareSc() {
    putText(shareControl("or10"), text(fsTxtEnum::AppNavShare_title), kTitleSize, false);
    if (cc::UIBase* bar = shareControl("or11")) bar->setOpacity(kTitleBarOpacity);
}

void ShareFormBase::placeAboveBanner() {
    cc::UIBase* bottom = shareControl("or7");
    // The offset is added to the current position, so call this once per form: a panel at y 10
    // moves to 106, and a second call would move it to 202.
    if (bottom && qel::GameDataManager::getInstance()->hasAd) bottom->setPositionY(bottom->getPositionY() + kBannerHeight);
}

void ShareFormBase::wireShareButtons() {
    auto wire = [this](const char* name, cc::UIBase::TouchCallback callback) {
        // When the layout lacks the button, its callback is dropped and the others are still
        // wired.
        if (cc::UIBase* button = shareControl(name)) button->setTouchEndCallback(std::move(callback));
    };
    wire("bt7", [](cc::UIBase*) { ShareExternInterface::tapNavBtnBackRight(true); });
    wire("bt8", [](cc::UIBase*) { ShareExternInterface::tapNavBtnBackRight(false); });
    wire("bt2", [this](cc::UIBase*) {
        // Asked at the tap, not at wiring, because a video can become ready while the screen is
        // open.
        if (rewardVideoReady()) {
            showWatchVideo();
        } else {
            showNoRewardToast();
        }
    });
    wire("bt3", [](cc::UIBase*) { ShareExternInterface::tapFacebookBtnInBottomShare(); });
    wire("bt4", [](cc::UIBase*) { ShareExternInterface::tapInsBtnInBottomShare(); });
    wire("bt6", [](cc::UIBase*) { ShareExternInterface::tapOtherBtnInBottomShare(); });
    wire("bt5", [this](cc::UIBase*) { creatTapDownloadWhichSave(); });
}

void ShareFormBase::showWatchVideo() {
    WatchVideo* pop = openPopUp<WatchVideo>(kWatchPopUp);
    if (!pop) return;
    pop->createUI();
    // Registering after the pop-up is open is early enough, since the event can only follow a
    // later touch on it. When no pop-up opened, nothing is registered.
    ui()->registerUIRefreshFunctionWithName(kWatermarkEvent, this, [this] {
        // The button goes together with the watermark, so the removal cannot be asked for twice
        // from this screen.
        setShown(shareControl("bt2"), false);
        setShown(shareControl("or5"), false);
        const std::pair<std::string, std::string> texts = watermarkTexts();
        ShareExternInterface::tapCloseWaterImg(texts.first, texts.second);
    });
}

void ShareFormBase::creatTapDownloadWhichSave() {
    ShareSaveForm* pop = openPopUp<ShareSaveForm>(kSavePopUp);
    if (!pop) return;
    pop->initFormAddAction();
    // The save pop-up's choice buttons only fire an event, so closing it falls to these handlers.
    // They close it before reporting, and the host is called with the pop-up already removed.
    ui()->registerUIRefreshFunctionWithName(kSaveVideoEvent, this, [] {
        ui()->removePopUpFormByName(kSavePopUp);
        ShareExternInterface::tapDownloadBtnInBottomShareIsVideo(true);
    });
    ui()->registerUIRefreshFunctionWithName(kSavePictureEvent, this, [] {
        ui()->removePopUpFormByName(kSavePopUp);
        ShareExternInterface::tapDownloadBtnInBottomShareIsVideo(false);
    });
}
