#pragma once
// The tutorial of the tile picture: five steps shown over a real picture, each waiting for one
// gesture, and whether the tutorial was finished or skipped once (settings bool "_g_s_y_",
// default false, read once when the singleton is first used).
//
//   scene->startGuide();                              // the host's startGuide native
//   qel::GameGuideManager::getInstance()->completed;  // the host's isGuideComplete
//
// The steps, by `stepIndex` (the step shown; 0 while no tutorial runs):
//   1 pinch    a circle hole over the picture; a pinch to maxScale or to 3 x fitScale moves on
//   2 tap      rectangle holes over up to 9 open cells of target 1's colour; each right tap counts
//   3 drag     the same for target 2; every tile painted counts
//   (a tap or drag step whose search finds no cell, as on a picture "guide.txt" was not made for,
//   moves on at once: with no hole nothing could reach the picture)
//   4 texture button   a circle hole over the HUD's texture button; the panel's slide moves on
//   5 texture row      a circle hole over the panel's row 1; a tap on it moves on
// then the closing message; a touch after it closes the overlay and selects colour 1. The skip
// button ends the run at any step. Both endings store "_g_s_y_" = true and send the analytics
// event ("Guide", "complete" or "skip", the same word, 1).
//
// The scene's touch handling, paint step and zoom, and the HUD's texture panel, report their
// gestures here (GameMainSceneGuide.cpp and the panel). A run belongs to one scene and its overlay
// form "guide" (qel::GuideForm); neither is owned. When either is destroyed its pointer is
// cleared and the run is abandoned (no step, nothing stored or sent), so a later scene's touches
// never reach a dead run.
//
// Engine thread only.
#include <memory>

#include "engine/base/Math.h"
#include "qelCore/SingletonT.h"
#include "tile/GuideSteps.h"

class GameMainScene;

namespace cc {
class UIBase;
}

namespace qel {

class GuideForm;

class GameGuideManager {
public:
    static GameGuideManager* getInstance() { return cc::SingletonT<GameGuideManager>::getInstance(); }

    static constexpr const char* kCompletedKey = "_g_s_y_";
    static constexpr const char* kFormName = "guide";
    static constexpr const char* kAnalyticsEvent = "Guide";
    // The holes of one step: at most 3 rectangles of 3 cells (6 points); room for 24.
    static constexpr int kMaxPoints = 24;
    // The tap and drag steps zoom to this many times fitScale.
    static constexpr float kStepZoom = 4.0f;
    // The pinch step moves on at this many times fitScale (or at maxScale).
    static constexpr float kPinchTarget = 3.0f;

    // Targets of the current run; replaced at each start. Null before the first run.
    std::unique_ptr<GuideSteps> steps;
    // The scene that started the run and its open overlay (not owned; null when gone).
    GameMainScene* scene = nullptr;
    GuideForm* guideForm = nullptr;
    // The tutorial was finished or skipped once.
    bool completed = false;
    // The step shown now, 1 to 5; 0 while no tutorial runs.
    int stepIndex = 0;
    // Events counted in the current step, and the events it needs.
    int stepCounter = 0;
    int stepTarget = 0;

    // A run is shown on this scene now (its gestures follow the step).
    bool isRunningOn(const GameMainScene* s) const { return s && s == scene && stepIndex > 0; }

    // Starts a run over the scene with its overlay form: the targets read from "guide.txt", then
    // the first step. An earlier run is abandoned first.
    void start(GameMainScene* on, GuideForm* form);
    // Counts one event of the current step; at the step's target the next step is shown (after
    // step 5 the run completes).
    void nextStep();
    // The step operations (the pinch check of the scene calls step1Click_ itself).
    void step3Scale_();
    void step1Click_();
    void step2Drag_();
    void step4Tex_();
    void step5Tex_();
    // The tap (s = 2, target 1) or drag (s = 3, target 2) step's cells: selects the colour,
    // searches, shows the holes and sets the target to the number of cells found.
    void findMaskAreas_(int s, int colour);
    // From column c of row r and the rows above and below it, the first run of up to 3 open tiles
    // of the colour scanning towards column 0; each run adds its cells and two world points (its
    // lower-left and upper-right corners). Points beyond `capacity` are not written.
    void find(int colour, int column, int row, int& cells, engine::Vec2* points, int& pointCount,
              int capacity = kMaxPoints);
    // Ends the run: skipped (the skip button) closes the overlay and selects colour 1; otherwise
    // the overlay shows its closing message. Both store "_g_s_y_" and send the analytics event.
    void forceComplete(bool skipped);
    // A move left the holes: the scene's next touch starts a fresh gesture.
    void swallowTouches();
    // The touch after the closing message: closes the overlay and selects colour 1.
    void closeGuide();

    // Called by the destructors of the scene and the form: the pointer is cleared, and a run
    // still shown is abandoned.
    void forgetScene(const GameMainScene* s);
    void forgetForm(const GuideForm* form);

    // Starts over as on a fresh process start: no run, `completed` read again from the settings
    // store. For tests and hosts that switch the writable directory.
    void reload();

private:
    friend class cc::SingletonT<GameGuideManager>;
    GameGuideManager();
    // Shows the step after step n (n = 0: the pinch step), or completes after step 5.
    void showStepAfter_(int n);
    // Puts the base layer at scale 4 x fitScale with the target (fraction x, y of the layer, y
    // from the bottom) in the middle of the view.
    void centreOn_(float x, float y);
    // A circle hole over a HUD control (steps 4 and 5).
    void showCircleOver_(int step, cc::UIBase* control);
    // The tap or drag step just shown found no target cell: the next step follows at once.
    void skipIfNoTarget_(int shown);
    // Drops the run without ending it: no step, the scene's gestures free again.
    void abandon_();
};

}  // namespace qel
