#pragma once
// What the two share screens on the layout "share" have in common: the tile picture's
// ShareMainForm (share/ShareMainForm.h) and the dot picture's ShareForm. Both show a title, a
// watermark that a rewarded video removes, share buttons, navigation buttons and a save button
// that asks whether to save the video or the picture; what they do with a tap is the host's, and
// they report it through the hooks of ShareExternInterface.
//
// Controls of the layout "share" handled here:
//   or10  holder of the title text ("AppNavShare_title", size 40, black, centred)
//   or11  the title bar, drawn at opacity 128
//   bt7, bt8   navigation          -> ShareExternInterface::tapNavBtnBackRight(true / false)
//   bt3, bt4, bt6   share buttons  -> tapFacebookBtnInBottomShare, tapInsBtnInBottomShare,
//                                     tapOtherBtnInBottomShare
//   bt5   save                     -> the pop-up "videosave"; its answer ->
//                                     tapDownloadBtnInBottomShareIsVideo(true: video, false: picture)
//   bt2   remove the watermark     -> the pop-up "watchvideo" when a rewarded video is ready
//                                     (else the toast "No reward ads"); once watched, bt2 and
//                                     the watermark or5 are hidden and tapCloseWaterImg gets
//                                     watermarkTexts()
//   or7   the bottom panel, 96 units higher while a banner shows (hasAd of qel::GameDataManager)
//
// A share screen derives through cc::CreateSimpleT and builds its view in the order the screens
// share, adding its own parts between:
//
//   class ShareForm : public cc::CreateSimpleT<ShareForm, ShareFormBase> {
//   public:
//       explicit ShareForm(cc::CustomControlCreateFuncParameters&& p) { initWith(p); }
//       void onEnter() override {
//           ShareFormBase::onEnter();
//           topViewInShareSc();        // title
//           ... its own middle part ...
//           placeAboveBanner();        // part of its bottom view
//           wireShareButtons();        // bt2 bt3 bt4 bt5 bt6 bt7 bt8
//       }
//   };
//
// Hook for a screen: watermarkTexts() gives the two texts of tapCloseWaterImg (two empty texts
// unless overridden; the tile screen gives its score and drawing time).
//
// The pop-ups answer through refresh events (share/SharePopUps.h) that this form registers with
// itself as owner before it opens them; the framework forgets them when the form leaves the node
// tree, so an answer that comes later reaches nothing. A pop-up that is not of its class (its
// form data exists but its class was not registered) is closed again at once and not filled.
//
// Engine thread only.
#include <string>
#include <utility>

#include "qelCore/ui/UICustomBase.h"
#include "qelCore/ui/UIManager.h"

class ShareFormBase : public cc::UICustomBase {
public:
    // The title: the text "AppNavShare_title" in or10, and or11 at opacity 128.
    void topViewInShareSc();
    // or7 moves 96 units up while a banner shows.
    void placeAboveBanner();
    // The touch-end functions of the navigation, share, save and watermark buttons.
    void wireShareButtons();

    // Opens "watchvideo"; once its video was watched, bt2 and the watermark or5 are hidden and
    // ShareExternInterface::tapCloseWaterImg gets watermarkTexts().
    void showWatchVideo();
    // Opens "videosave"; its answer closes it and reaches
    // ShareExternInterface::tapDownloadBtnInBottomShareIsVideo.
    void creatTapDownloadWhichSave();

    // The texts tapCloseWaterImg gets once the watermark is removed.
    virtual std::pair<std::string, std::string> watermarkTexts() const { return {}; }

    // A control of this form's layout "share"; null when missing.
    cc::UIBase* shareControl(const char* name) const;

protected:
    ShareFormBase() = default;
    ~ShareFormBase() override;

    // Pops up the named form and answers it as its class PopUp; a pop-up of another class is
    // closed again and null answered.
    template <class PopUp>
    static PopUp* openPopUp(const char* name);
};

template <class PopUp>
PopUp* ShareFormBase::openPopUp(const char* name) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (!ui->popUpFormByName(name)) return nullptr;
    if (auto* form = ui->getPopUpForm<PopUp*>(name)) return form;
    // Unfilled, its buttons would do nothing and its modal layer would hold every touch.
    ui->removePopUpFormByName(name);
    return nullptr;
}
