#pragma once
// The find mission's main form "findscene": nine face-down cards over a set of pictures, three of
// which are targets, and a countdown that keeps running while the player is away colouring.
//
//   FindForm* form = ui->getFormByName<FindForm*>("findscene", 0);
//   form->formCreateView(folder, pictures, targets, finished, pictureKey, texts, skipIntro);
//
// What an entry shows (formCreateView):
//   - the intro, once per mission name (unless skipIntro): the mission picture, title and guide,
//     and three flipping target cards; its start button "bt1" runs the shuffle, whose end builds
//     the main view with the clock stopped and opens "find_tapgo", whose start button starts it;
//   - else, when the picture handed back is finished: the result pop-up "findfinish" (found, miss
//     or mission success); confirming a found or missed picture builds the main view;
//   - else the main view: the target bar, the card faces (plain back, darkened share with "n%",
//     or the finished image) and the clock, less the whole seconds the player was away.
// A card tap hands its picture to the picture screens through FindExternInterface and opens
// nothing itself. The clock ticks every second; at 0 the mission times out ("findfinish" with
// the failure text). Confirming a time-out or a completed mission deletes the tile progress files
// of the nine pictures; a completed mission also adds 10000 to this week's and the all-time
// score, once per success (see find/FindMissionKeys.h for the settings the mission keeps).
//
// Controls of layout "findscene" (editor names):
//   bt1 intro start      bt2 close (each view build moves it 40 units down)
//   or2 to or4  intro: back sides and places of the target cards, inside or11 (intro card area)
//   or6 intro picture frame   or8 intro guide text (label tag 100)   or9 intro title
//   or10 intro panel     or22 target bar: holders or26 to or28, found marks or47 to or49, open
//                        marks or50 to or52
//   or36 card grid: clip boxes or13 to or21 (faces), buttons or38 to or46 (taps)
//   or56 clock panel, holding or55 (the clock label, tag 100)
//
// Missing controls are skipped; fewer than nine pictures leave the other cards without a key
// (plain backs whose taps do nothing), only the first three targets count, and missing mission
// texts read as empty. Engine thread only.
#include <string>
#include <vector>

#include "qelCore/base/CreateT.h"
#include "qelCore/ui/UICustomBase.h"

namespace engine {
class Node;
}

class FindForm : public cc::CreateSimpleT<FindForm, cc::UICustomBase> {
public:
    static constexpr int kCardCount = 9;
    static constexpr int kTargetCount = 3;
    // Tag of the label child of "or8" (guide text) and "or55" (clock).
    static constexpr int kLabelTag = 100;
    // Units each view build moves the close button down.
    static constexpr float kCloseButtonStep = 40.0f;

    explicit FindForm(cc::CustomControlCreateFuncParameters&& params);

    engine::Node* cardLayer = nullptr;  // the shuffle's cards; a child of the form once it started
    int flipDoneCount = 0;              // shuffle card sequences finished so far
    std::string folderName;             // folder of the find set
    std::vector<std::string> pictures;  // the nine picture keys, card order
    std::vector<std::string> targets;   // the three target keys
    // [0] file name of the intro picture in the set's folder, [1] intro title, [2] mission name
    // (the intro flag's key); at least three entries once a view was built.
    std::vector<std::string> missionTexts;
    bool clockRunning = true;  // building the view starts the clock

    // Builds what the entry shows (see above).
    void formCreateView(const std::string& folder, const std::vector<std::string>& pictureKeys,
                        const std::vector<std::string>& targetKeys, bool finished, const std::string& pictureKey,
                        const std::vector<std::string>& texts, bool skipIntro);
    // The intro; marks it shown for the mission name.
    void firstCreateView(const std::string& folder, const std::vector<std::string>& targetKeys,
                         const std::vector<std::string>& texts);
    // The shuffle: nine cards slide out, gather, spin ten turns and deal back into the grid.
    void executeInitViewAnimation();
    // One card's shuffle ended; the ninth builds the main view and opens "find_tapgo".
    void threeFrontOriginShowAndMove();
    // The clock tick (every 1 s while scheduled).
    void countDownInterval(float dt);
    // The mission timed out: "findfinish" with the failure text.
    void popUpTimeOut();
    // The result pop-up after a finished picture: found, miss or mission success. The flag has no
    // effect.
    void popFinishFormInFinishImg(bool finished, const std::string& pictureKey);
    // Fills a pop-up's target thumbnails: holders or(a + i), open marks or(b + i), found marks
    // or(c + i).
    void packageThreeImgShowState(const std::vector<std::string>& targetKeys, cc::UIBase* form, int a, int b,
                                  int c);
    // A card button was tapped (its tag is the card): hands that picture over.
    void tapSpriteBtnJumpDrawing(cc::UIBase* button);
    // The clock text of a number of seconds, "hh:mm:ss".
    static std::string packageFromIntToStdString(int seconds);

protected:
    ~FindForm() override;

private:
    cc::UIBase* control_(const std::string& name) const;
    // The main view: close button, target bar, cards and clock (steps 4 to 8 of a view build).
    void buildMainView_();
    void buildTargetBar_();
    void buildCards_();
    void buildClock_();
    // The reward of a completed mission, once per success.
    void grantMissionReward_();
    void startClock_();
    void stopClock_();
    // The uncoloured image of a picture key in the set's folder ("" for a name that is no plain
    // asset name), and the finished image in the find picture folder.
    std::string pictureImage_(const std::string& key) const;
    std::string missionName_() const;
};
