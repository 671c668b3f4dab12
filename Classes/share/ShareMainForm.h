#pragma once
// The tile picture's share screen, the form "share": the title, the picture's score, its drawing
// time and the gold it earned, an offer to double that gold through a rewarded video, watermark
// removal, share buttons and the save choice (the common parts: share/ShareFormBase.h).
//
// The tile picture scene pops it up over a replay of the colouring and fills it
// (GameMainScene::creatShareFormHandleUI, through GameMainScene::shareFormFiller); the
// stand-alone share scene shows it as its main form (share/ShareScene.h).
//
//   ui->popUpFormByName("share");
//   if (auto* form = ui->getPopUpForm<ShareMainForm*>("share"))
//       form->firstCrateUI(picture, saveName, 125.9f, 120);   // time "00:02:05", score 120
//
// Everything is keyed by the picture's save name S:
//   settings int  S + "_imgScore"       the score stored when the picture was finished
//   settings int  S + "_drawColorTime"  drawing seconds (written here when a time is passed)
//   key-value int S                     the gold the picture earned (qel::GameDataManager::kv)
//   key-value bool S + "double"         that gold was doubled
//
// Controls of the layout "share" beyond the common ones:
//   or9   score and gold panel, hidden when there is no score
//   tb6   score label; or15 the picture's gold label
//   or8   double-gold mark, hidden and untouchable when no doubling is possible
//   or17  opens the double-gold pop-up; untouchable when no doubling is possible
//   tb5   drawing time (bitmap font)
//
// Doubling: the screen opens the pop-up "videopop" at once while the picture's gold is not
// doubled; once its video is watched ("shareVideoCallBack") the picture's gold doubles, its
// "double" flag is set and the gold total grows by the old amount. The flag is checked again
// when the answer arrives, so repeated or late rewards never double twice.
//
// Engine thread only.
#include <string>
#include <utility>

#include "qelCore/base/CreateT.h"
#include "share/ShareFormBase.h"

class ShareMainForm : public cc::CreateSimpleT<ShareMainForm, ShareFormBase> {
public:
    explicit ShareMainForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

    // Fills the screen for the picture saved as `saveName` (`picture` is not used): the title,
    // the score (`score` when none is stored), the drawing time (`drawTime` seconds, stored; 0
    // or not a number reads the stored time), the gold and the buttons; opens the double-gold
    // offer when the gold is not doubled yet.
    void firstCrateUI(const std::string& picture, const std::string& saveName, float drawTime, int score);

    // The parts of filling after the title (topViewInShareSc), in this order.
    // Score, drawing time, gold and the doubling controls (`text` is not used).
    void centerViewInShareSc(int score, float drawTime, const std::string& text);
    void bottomViewInShareSc() { placeAboveBanner(); }

    // Opens "videopop" with the picture's gold, offering the doubling (the argument is not used).
    void doubleWatchVideoPop(int unused);
    // The doubling video was watched: the gold doubles once (nothing when it is doubled already),
    // and "videopop" opens again showing the doubled gold.
    void tapDoubleBtnBlockRefresh();

    // The watermark's removal reports the score and drawing-time texts.
    std::pair<std::string, std::string> watermarkTexts() const override { return {scoreText, timeText}; }

    // GameMainScene::shareFormFiller: fills a popped-up "share" form that is a ShareMainForm
    // (by the framework's rule for getPopUpForm); other forms are skipped.
    static void fillPoppedUpForm(cc::UIBase* form, const std::string& picture, const std::string& saveName,
                                 float drawTime, int score);

    // The drawing seconds of a drawing time passed in: truncated toward zero within the int
    // range; 0 for not a number.
    static int drawingSeconds(float drawTime);

    std::string timeText;   // the drawing time as shown
    std::string scoreText;  // the score as shown
    std::string saveName;   // the tile picture's save name

protected:
    ~ShareMainForm() override;

private:
    bool goldDoubled_() const;
    int storedGold_() const;
    // or8 hidden and untouchable, or17 untouchable: no doubling from this screen.
    void disableDoubling_();
};
