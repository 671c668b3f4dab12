/*
 * Runs the tile picture game inside a test and lets the test act as player and host. A fixture
 * starts the game on its own temporary directory, a picture is built as text and written there,
 * and `openScene` loads it into a running scene. From then on touches go in through the event
 * dispatcher, time moves only by frame steps, and results are read from the scene, the recorded
 * Java calls or the drawn pixels. `HudFixture` adds the HUD form on top, so its helpers need
 * `openWithHud` first.
 */
#include "TileTestSupport.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "shell/FindExternInterface.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"
#include "support/GLTestSupport.h"
#include "support/GameTestSupport.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"
#include "tile/TexManager.h"

namespace tiletest {

const std::vector<std::string> kExampleRows = {"0 1 2 0", "0 2 1 0", "0 1 1 0"};

std::string pictureText(const std::vector<std::string>& rows, const std::vector<std::string>& colours) {
    std::string text = "line 0 0\n";
    for (const std::string& row : rows) text += row + " \n";
    text += "line " + std::to_string(colours.size()) + "\n";
    for (size_t i = 0; i < colours.size(); ++i) text += "#" + colours[i] + "FF " + std::to_string(i + 1) + "\n";
    return text;
}

void TileTest::SetUp() {
    writable = dir.path() + "w/";
    java = testing_support::startGame(writable, "tile-test");
    // The lock table and the find state are reached statically, so they would carry over from the
    // test before.
    qel::TexManager::resetLockTable();
    FindExternInterface::getInstance()->reset();
}

void TileTest::TearDown() { testing_support::stopGame(); }

FullFrameSurface::FullFrameSurface() { testing_support::useSurfaceSize(720, 1280); }

FullFrameSurface::~FullFrameSurface() {
    testing_support::useSurfaceSize(testing_support::kWidth, testing_support::kHeight);
    testing_support::glContext().makeCurrent();
}

std::vector<engine::Color4B> framePixels(const engine::Rect& area) {
    // Rounds outwards so partly covered pixels count: x from 10.2 to 12.5 gives x0 = 10 and w = 13
    // - 10 = 3.
    const int x0 = static_cast<int>(std::floor(area.minX())), y0 = static_cast<int>(std::floor(area.minY()));
    const int w = static_cast<int>(std::ceil(area.maxX())) - x0, h = static_cast<int>(std::ceil(area.maxY())) - y0;
    // A negative extent becomes 0, so such an area returns empty before any GL call.
    std::vector<engine::Color4B> pixels(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void TileTest::setFrame(float width, float height) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view) {
        view->setFrameSize(width, height);
    } else {
        testing_support::openView("tile-test", width, height);
    }
}

// One counter serves all prefixes: "a" then "b" gives "a1", "b2".
std::string TileTest::nextSaveName(const std::string& prefix) { return prefix + std::to_string(++openings_); }

std::string TileTest::writePicture(const std::string& name, const std::string& text) {
    const std::string path = dir.path() + name;
    testing_support::writeFile(path, text);
    return path;
}

// Returns null only when no scene could be created; a picture that failed to load shows in
// `hasGrid()`, which the caller checks.
GameMainScene* TileTest::openScene(const std::string& pictureFile, const std::string& saveName, bool deleteSave) {
    GameMainScene* scene = GameMainScene::createScene();
    if (!scene) return nullptr;
    engine::Director::getInstance()->replaceScene(scene);
    scene->initTileMap(pictureFile, saveName, deleteSave);
    step();
    return scene;
}

void TileTest::step(int frames) { testing_support::stepFrames(frames); }

void TileTest::hideHudAroundPicture(GameMainScene* scene) {
    engine::Node* holder = scene->pictureHolder.get();
    engine::Node* form = holder ? holder->getParent() : nullptr;
    // A holder placed directly on the scene has no form around it, so nothing is hidden.
    if (!form || form == scene) return;
    for (engine::Node* child : form->getChildren())
        if (child != holder) child->setVisible(false);
}

void TileTest::stepBy(float dt, int frames) { testing_support::stepFrames(frames, dt); }

// Sends design units straight to the dispatcher, without the flip of `px`. A null node fails the
// test but returns only from this helper.
void TileTest::press(const engine::Node* node, int touchId) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->getContentSize();
    const engine::Vec2 point = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    input()->touchesBeganAt({touchId}, {point});
    input()->touchesEndedAt({touchId}, {point});
}

engine::EventDispatcher* TileTest::input() { return engine::Director::getInstance()->getEventDispatcher(); }

// Flips y for a frame 1280 high: (100, 200) becomes (100, 1080).
engine::Vec2 TileTest::px(const engine::Vec2& world) { return engine::Vec2(world.x, 1280 - world.y); }

void TileTest::down(int id, const engine::Vec2& at) { input()->handleTouchesBegin({id}, {px(at)}); }

// Moves all the fingers in one event, as a pinch needs; `ids` and `at` pair up by index.
void TileTest::moveTo(const std::vector<int>& ids, const std::vector<engine::Vec2>& at) {
    std::vector<engine::Vec2> pixels;
    for (const engine::Vec2& p : at) pixels.push_back(px(p));
    input()->handleTouchesMove(ids, pixels);
}

void TileTest::moveTo(int id, const engine::Vec2& at) { input()->handleTouchesMove({id}, {px(at)}); }

void TileTest::up(int id, const engine::Vec2& at) { input()->handleTouchesEnd({id}, {px(at)}); }

// No frame passes between the two events, so a held press has no time to fire.
void TileTest::touchAt(const engine::Vec2& at, int id) {
    down(id, at);
    up(id, at);
}

engine::Vec2 TileTest::centreOf(const cc::UIBase* control) {
    const engine::Rect r = control->getWorldRect();
    return engine::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

// Follows the base layer's current pan and zoom, so ask again after either changes.
engine::Vec2 TileTest::worldOf(GameMainScene* scene, int row, int column) const {
    return scene->baseLayer->convertToWorldSpace(scene->tilePosition(row, column));
}

void HudFixture::SetUp() {
    TileTest::SetUp();
    data = qel::GameDataManager::getInstance();
    QelSDK::rewardListeners_.clear();
}

void HudFixture::TearDown() {
    QelSDK::rewardListeners_.clear();
    TileTest::TearDown();
}

void HudFixture::openWithHud(const std::string& saveName, const std::vector<std::string>& rows,
                             const std::vector<std::string>& colours) {
    scene = openScene(writePicture(saveName + ".txt", pictureText(rows, colours)), saveName);
    ASSERT_TRUE(scene && scene->hasGrid());
    scene->readFormXML();
    // Comes last, so tests count only the calls they cause themselves.
    java->clearCalls();
}

qel::MainForm* HudFixture::hud() const { return data->mainForm; }

cc::UIBase* HudFixture::control(const char* name) const { return hud()->findChildByName("game", name); }

std::string HudFixture::labelText(const char* name) const {
    auto* label = dynamic_cast<cc::UILabelBase*>(control(name));
    return label ? label->getString() : "<none>";
}

void HudFixture::answerVideo(bool watched) {
    const auto requests = java->callsTo("showRewardAd");
    ASSERT_FALSE(requests.empty());
    // Argument 1 of the latest request is handed back with the answer; the step afterwards lets
    // the queued result be delivered.
    QelSDK::postRewardResult(watched, requests.back().args[1].asInt());
    step();
}

}  // namespace tiletest
