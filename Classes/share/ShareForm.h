#pragma once
// The dot picture's share screen, the form "share" of the dot picture scene: the title, the
// watermark that a rewarded video removes, the share buttons and the save choice (the common
// parts: share/ShareFormBase.h), over the picture itself, which replays its drawing.
//
// The dot HUD's share button saves and captures the picture, pops this form up and moves the
// picture (its control "or13" with the scene's holder) into this form's control "or4" at (0, 0).
// The form builds itself when it enters the node tree, in the same call as the pop-up, and starts
// the replay on the running dot picture scene (GameDotScene::showProgressVideo). It shows no score,
// drawing time, gold or doubling: "or9", "or8", "or17", "tb5", "or16" and the backdrop "or1" are
// hidden; the watermark "or5" sits the height of itself above "or12".
//
// The way back: the back button "bt7" reports to ShareExternInterface::tapNavBtnBackRight(true) as
// on the tile screen, then closes this screen and hands the picture back to the dot HUD, which
// shows itself again.
//
// Engine thread only.
#include "qelCore/base/CreateT.h"
#include "share/ShareFormBase.h"

class ShareForm : public cc::CreateSimpleT<ShareForm, ShareFormBase> {
public:
    explicit ShareForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

    // Builds the screen (title, the hidden tile parts, the watermark's place, the banner offset,
    // the buttons), then starts the replay of the drawing.
    void onEnter() override;

    // Hides what the tile screen shows of the picture's score, time and gold.
    void centerViewInShareSc();
    // Hides the backdrop, places the watermark and raises the bottom panel over a banner.
    void bottomViewInShareSc();
    // Closes the screen and hands the picture back to the dot HUD.
    void backToDrawing();

protected:
    ~ShareForm() override;
};
