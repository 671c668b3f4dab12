#pragma once
// The three pop-ups of the share screens. A share screen opens one by name, fetches it as its
// class and fills it; the pop-up answers only by closing itself and firing a refresh event by
// name (deferred: the registered function runs once at the next tick, however often the event
// was fired), which the screen registered before the pop-up could fire it.
//
//   "videopop" (ShareVideoForm), the picture's gold and the offer to double it by a video:
//       tb1 gold (bitmap font), bt1 main button with its caption label or6, or7 shown only while
//       doubling is offered, or5 close, or8 second close shown only while doubling is offered
//       -> fires "shareVideoCallBack" once the video was watched
//   "videosave" (ShareSaveForm), save the video or the picture:
//       or1 holding the title holder or4, bt1 save the video (caption holder or2), bt2 save the
//       picture (caption holder or3), bt3 close
//       -> fires "tapSaveVideoSaveBtnBlock" / "tapSaveImgSaveBtnBlock"; the screen closes it
//   "watchvideo" (WatchVideo), remove the watermark by a video:
//       or2 close, or4 watch, or3 message label, or5 caption label
//       -> fires "showWatchVideoBlock" once the video was watched, then closes
//
// A video's reward may arrive after its pop-up has gone (the host answers when it likes): the
// reward's action holds the pop-up's lifetime token and does nothing once the pop-up has closed.
//
//   ui->popUpFormByName("videopop");
//   if (auto* pop = ui->getPopUpForm<ShareVideoForm*>("videopop")) pop->creatRedPointValue(30, false);
//
// Engine thread only.
#include <string>

#include "qelCore/base/CreateT.h"
#include "qelCore/ui/UICustomBase.h"

namespace qel {
class FormRegistry;
}

class ShareVideoForm : public cc::CreateSimpleT<ShareVideoForm, cc::UICustomBase> {
public:
    explicit ShareVideoForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

    // Shows the gold (twice `gold` when `doubled`) and offers the doubling video when one is
    // ready and the gold is not doubled yet; otherwise the main button only closes, captioned
    // "  OK".
    void creatRedPointValue(int gold, bool doubled);
    // Fires "blockRefreshShowColorProcessInShare" when the settings flag "FirstShowWatchVideoPop"
    // is set. Nothing in the game calls it, and nothing registers that event.
    void FirstCreateBlockToRefresh();

protected:
    ~ShareVideoForm() override;
};

class ShareSaveForm : public cc::CreateSimpleT<ShareSaveForm, cc::UICustomBase> {
public:
    explicit ShareSaveForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

    // The title and the two captions, and the buttons: bt1 and bt2 fire the save events, bt3
    // closes.
    void initFormAddAction();
    // A black text of size 20, centred horizontally and aligned to the top, laid out in the
    // control's size and added to it.
    static void showTitlePackage(cc::UIBase* control, const std::string& text);

protected:
    ~ShareSaveForm() override;
};

class WatchVideo : public cc::CreateSimpleT<WatchVideo, cc::UICustomBase> {
public:
    explicit WatchVideo(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

    // The message, the caption and the buttons: or2 closes, or4 asks for the video (its opener
    // checked that one is ready).
    void createUI();

protected:
    ~WatchVideo() override;
};

namespace qel {
// Adds "videopop", "videosave" and "watchvideo" to a scene's form registry: every scene that
// shows a share screen registers them.
void addSharePopUps(FormRegistry& registry);
}  // namespace qel
