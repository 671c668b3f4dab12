/*
 * Runs the tutorial as a small state machine over a scene and its overlay form. start reads the
 * targets and shows the first step; nextStep counts reported gestures in stepCounter, and once
 * stepTarget is reached showStepAfter_ advances stepIndex and calls the next step's method. That
 * method works out the holes as world points and passes them to the form. forceComplete ends a run
 * and records it, whereas abandon_ drops it without a record.
 */
#include "tile/GameGuideManager.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/JavaBridge.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "tile/GameMainScene.h"
#include "tile/GuideForm.h"
#include "tile/MainForm.h"

namespace qel {
namespace {

const char* kTextureButton = "or34";
const char* kTextureList = "or30";
// The texture row the tutorial points at.
const int kGuideTextureRow = 1;
// tilePosition gives a tile's centre, so half a pitch either way reaches its corners.
const float kHalfTile = GameMainScene::kTilePitch / 2;

// A fraction of a grid side as a place number, kept within [low, high] before any conversion to
// int (a target far outside the grid stays outside it).
int placeOf(float fraction, int side, int low, int high) {
    // Truncation goes toward zero: -0.01 of 40 places is -0.4 and still counts as place 0, while
    // -0.05 gives -2 and is held at low when low is -1.
    const double v = std::trunc(static_cast<double>(fraction) * side);
    if (!(v >= low)) return low;  // also NaN
    if (v > high) return high;
    return static_cast<int>(v);
}

}  // namespace

GameGuideManager::GameGuideManager() { reload(); }

void GameGuideManager::reload() {
    // Must come before the pointers are cleared, because it lowers guideActive through the old
    // scene pointer.
    abandon_();
    steps.reset();
    scene = nullptr;
    guideForm = nullptr;
    completed = engine::UserDefault::getInstance()->getBoolForKey(kCompletedKey, false);
}

// ---- running ------------------------------------------------------------------------------------

void GameGuideManager::start(GameMainScene* on, GuideForm* form) {
    // Done while scene still names the earlier run's scene, so that scene's guideActive is lowered
    // too.
    abandon_();
    scene = on;
    guideForm = form;
    steps = std::make_unique<GuideSteps>(GuideSteps::readFile());
    stepIndex = 0;
    showStepAfter_(stepIndex);
}

void GameGuideManager::nextStep() {
    // Only a shown step counts events.
    if (stepIndex <= 0) return;
    ++stepCounter;
    // Steps are numbered from 1 but the switch from 0, so passing the step now shown selects the
    // one after it.
    if (stepCounter >= stepTarget) showStepAfter_(stepIndex);
}

void GameGuideManager::showStepAfter_(int n) {
    // Set before the step runs, since skipIfNoTarget_ compares it. The numbers in the method names
    // do not follow the order shown. After step 5 it is briefly 6, until forceComplete puts it
    // back to 0.
    stepIndex = n + 1;
    switch (n) {
        case 0: step3Scale_(); break;
        case 1: step1Click_(); break;
        case 2: step2Drag_(); break;
        case 3: step4Tex_(); break;
        case 4: step5Tex_(); break;
        default: forceComplete(false); break;
    }
}

// ---- the steps ------------------------------------------------------------------------------------

void GameGuideManager::step3Scale_() {
    engine::Vec2 points[2];
    int count = 0;
    if (scene && scene->hasGrid()) {
        engine::SpriteBatchNode* base = scene->baseLayer.get();
        const engine::Size size = base->getContentSize();
        points[0] = base->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        // The hole's radius is the world x of the layer's bottom edge a third of the way across.
        const int third = static_cast<int>(scene->gridRows() * GameMainScene::kTilePitch) / 3;
        points[1] = engine::Vec2(base->convertToWorldSpace(engine::Vec2(static_cast<float>(third), 0)).x, 0);
        count = 2;
    }
    if (guideForm) guideForm->step(1, points, count, true);
}

void GameGuideManager::centreOn_(float x, float y) {
    if (!scene || !scene->hasGrid()) return;
    engine::SpriteBatchNode* base = scene->baseLayer.get();
    const float s = kStepZoom * scene->fitScale;
    const engine::Size size = base->getContentSize();
    base->setScale(s);
    // Shifts the layer by the target's distance from its middle, at the new scale: x = 0.5 needs
    // no shift, and x = 0.25 on a layer 1000 wide at scale 2 moves it right by 500.
    base->setPosition(engine::Vec2((0.5f - x) * size.width * s, (0.5f - y) * size.height * s));
    scene->scaleTileNodes_(s);
}

void GameGuideManager::step1Click_() {
    const GuideSteps targets = steps ? *steps : GuideSteps();
    // Centring comes first because the search turns cells into world points, which depend on the
    // layer's scale and position. The skip check comes last because it reads the target the search
    // has set.
    centreOn_(targets.x1, targets.y1);
    findMaskAreas_(2, targets.colour1);
    skipIfNoTarget_(2);
}

void GameGuideManager::step2Drag_() {
    const GuideSteps targets = steps ? *steps : GuideSteps();
    centreOn_(targets.x2, targets.y2);
    findMaskAreas_(3, targets.colour2);
    skipIfNoTarget_(3);
}

void GameGuideManager::skipIfNoTarget_(int shown) {
    // Targets made for another picture can find no cell here: the overlay then has no hole, so no
    // tap or drag could ever reach the picture and count. The step moves on at once.
    if (stepIndex == shown && stepTarget <= 0) showStepAfter_(stepIndex);
}

void GameGuideManager::showCircleOver_(int step, cc::UIBase* control) {
    engine::Vec2 points[2];
    int count = 0;
    // Without a control the count stays 0, and the form is still told which step is shown.
    if (control) {
        const engine::Rect r = control->getWorldRect();
        points[0] = engine::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        // The second point carries the circle's radius in its x: a control 90 wide gives 45.
        points[1] = engine::Vec2(r.size.width / 2, 0);
        count = 2;
    }
    if (guideForm) guideForm->step(step, points, count, true);
}

void GameGuideManager::step4Tex_() {
    // The counter already stands at the target, so the first event (1 + 1 >= 1) moves on.
    stepCounter = stepTarget = 1;
    MainForm* hud = GameDataManager::getInstance()->mainForm;
    showCircleOver_(4, hud ? hud->findChildByName(hud->getLayoutName(), kTextureButton) : nullptr);
}

void GameGuideManager::step5Tex_() {
    stepCounter = stepTarget = 1;
    MainForm* hud = GameDataManager::getInstance()->mainForm;
    auto* list = hud ? hud->findChildByName<cc::UIListView*>(hud->getLayoutName(), kTextureList) : nullptr;
    showCircleOver_(5, list ? list->getItemByIndexInPoolMode(kGuideTextureRow) : nullptr);
}

// ---- target cells ---------------------------------------------------------------------------------

void GameGuideManager::findMaskAreas_(int s, int colour) {
    engine::Vec2 points[kMaxPoints];
    int cells = 0, pointCount = 0;
    if (scene && scene->hasGrid()) {
        scene->setClickColor(colour);
        const GuideSteps targets = steps ? *steps : GuideSteps();
        const float x = s == 2 ? targets.x1 : targets.x2;
        const float y = s == 2 ? targets.y1 : targets.y2;
        const int rows = scene->gridRows(), columns = scene->gridColumns();
        // -1 and rows / columns stand for "outside" on either side.
        int c = placeOf(x, rows, -1, columns);
        // The limits lie two rows outside the grid because find also looks one row up and down:
        // from -2 it visits -3 to -1 and meets no row, whereas -1 would still reach row 0.
        const int r = placeOf(y, columns, -2, rows + 1);
        // A target left of the grid is searched from column 0. One to the right keeps c = columns,
        // which find rejects, so no cells are found.
        if (c < 0) {
            c = 0;
        } else if (c < columns && r >= 0 && r < rows) {
            // The first open tile of the colour at or left of c on the target's row.
            int j = c;
            while (j >= 0) {
                const size_t index = static_cast<size_t>(scene->placeIndex(r, j));
                if (scene->tiles[index].colour == colour && !scene->doneFlags[index]) break;
                --j;
            }
            // With no open tile on this row, the neighbouring rows are tried at column 0 only.
            c = j >= 0 ? j : 0;
        }
        find(colour, c, r, cells, points, pointCount);
    }
    if (guideForm) guideForm->step(s, points, pointCount, false);
    stepCounter = 0;
    stepTarget = cells;
}

void GameGuideManager::find(int colour, int column, int row, int& cells, engine::Vec2* points, int& pointCount,
                            int capacity) {
    if (!scene || !scene->hasGrid() || column < 0 || column >= scene->gridColumns()) return;
    auto open = [&](int r, int c) {
        const size_t index = static_cast<size_t>(scene->placeIndex(r, c));
        return scene->tiles[index].colour == colour && !scene->doneFlags[index];
    };
    engine::SpriteBatchNode* base = scene->baseLayer.get();
    for (int r = row - 1; r <= row + 1; ++r) {
        if (r < 0 || r >= scene->gridRows()) continue;
        // Each row looks for its own starting tile. With column 7 and open tiles at 3 to 6, right
        // becomes 6 and left stops at 4, a run of 3 cells.
        int right = column;
        while (right >= 0 && !open(r, right)) --right;
        if (right < 0) continue;
        int left = right;
        while (left > 0 && right - left + 1 < 3 && open(r, left - 1)) --left;
        cells += right - left + 1;
        // A run's two corners are written together or not at all; its cells are counted either
        // way.
        if (points && pointCount + 2 <= capacity) {
            const engine::Vec2 half(kHalfTile, kHalfTile);
            points[pointCount++] = base->convertToWorldSpace(scene->tilePosition(r, left) - half);
            points[pointCount++] = base->convertToWorldSpace(scene->tilePosition(r, right) + half);
        }
    }
}

// ---- ending -----------------------------------------------------------------------------------------

void GameGuideManager::forceComplete(bool skipped) {
    completed = true;
    // Cleared before the overlay is closed or changed, so a late nextStep does nothing.
    stepIndex = 0;
    stepTarget = 0;
    if (scene) scene->guideActive = false;
    if (skipped) {
        closeGuide();
    } else if (guideForm) {
        guideForm->complete();
    }
    engine::UserDefault::getInstance()->setBoolForKey(kCompletedKey, true);
    const char* word = skipped ? "skip" : "complete";
    // The signature names three strings and an int returning void; the argument list must match it
    // in order and type.
    engine::javaCallStaticVoid(kSdkBridgeClass, "trackEvent",
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                               {kAnalyticsEvent, word, word, 1});
}

void GameGuideManager::closeGuide() {
    // Removal goes by name, so it does not depend on guideForm still being set.
    cc::UIManager::getInstance()->removePopUpFormByName(kFormName);
    if (scene) scene->setClickColor(1);
}

void GameGuideManager::swallowTouches() {
    if (scene) scene->gestureReset = true;
}

// ---- lifetimes --------------------------------------------------------------------------------------

void GameGuideManager::abandon_() {
    stepIndex = 0;
    stepCounter = 0;
    stepTarget = 0;
    // The scene and form pointers stay as they are; callers replace or clear them.
    if (scene) scene->guideActive = false;
}

void GameGuideManager::forgetScene(const GameMainScene* s) {
    // Another scene's destruction is ignored, so an old scene going away late does not stop a
    // newer scene's run.
    if (!s || s != scene) return;
    // Cleared first, so abandon_ does not write to a scene that is being destroyed.
    scene = nullptr;
    abandon_();
}

void GameGuideManager::forgetForm(const GuideForm* form) {
    if (!form || form != guideForm) return;
    guideForm = nullptr;
    // The scene pointer is kept here, so abandon_ can lower that scene's guideActive.
    abandon_();
}

}  // namespace qel
