// Touch scripts on the tile picture: fingers go through the engine's dispatcher in frame pixels
// (top-left origin, the path the host's touch glue takes) on a 720 x 1280 frame, and time moves in
// frame steps of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostGlue.h"
#include "shell/GameDataManager.h"
#include "shell/HostNatives.h"
#include "shell/SceneGlobals.h"
#include "tile/GameMainScene.h"
#include "tile/TilePictureOpener.h"

using engine::Vec2;

namespace {

// 20 x 20 picture: colour 1 everywhere but the bottom row, which is colour 2. The grid is 30 x 30
// (a margin of 5), so grid rows 5 to 23 and columns 5 to 24 hold colour 1.
std::vector<std::string> pictureRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 20; ++r) {
        std::string row;
        for (int c = 0; c < 20; ++c) row += (c ? " " : "") + std::string(r == 19 ? "2" : "1");
        rows.push_back(row);
    }
    return rows;
}

struct TouchScript : tiletest::TileTest {
    GameMainScene* scene = nullptr;
    std::vector<float> vibrations;
    std::string picture;

    void SetUp() override {
        TileTest::SetUp();
        engine::Device::setVibrateHandler([this](float seconds) { vibrations.push_back(seconds); });
        picture = writePicture("t.txt", tiletest::pictureText(pictureRows(), {"FF0000", "0000FF"}));
    }
    void TearDown() override {
        engine::Device::setVibrateHandler(nullptr);
        TileTest::TearDown();
    }

    // Opens the picture the way the host does; the restore leaves the layers at (0, 0), at
    // fitScale, with colour 1 selected.
    // Each opening gets its own save name, so no picture restores what an earlier one saved.
    GameMainScene* open() {
        GameMainScene* opened = qel::openTilePicture(picture, nextSaveName("touch"), false, 0, 0, 1, 0, 0, 1);
        step();
        java->clearCalls();
        return opened;
    }
    void openScene() {
        scene = open();
        ASSERT_TRUE(scene && scene->hasGrid());
        ASSERT_EQ(scene->selectedColour, 1);
        ASSERT_FLOAT_EQ(scene->fitScale, 720.0f / (30 * 128));
        ASSERT_EQ(scene->baseLayer->getPosition(), Vec2(0, 0));
    }

    Vec2 tileAt(int r, int c) const { return worldOf(scene, r, c); }
    int applied(int r, int c) const { return scene->appliedColours[size_t(scene->placeIndex(r, c))]; }
    Vec2 position() const { return scene->baseLayer->getPosition(); }
    void zoomTo(float scale) {
        scene->baseLayer->setScale(scale);
        scene->scaleTileNodes_(scale);
    }
    // Every layer has the base layer's scale and position.
    void expectLayersTogether() const {
        for (engine::SpriteBatchNode* layer : {scene->numberLayer.get(), scene->highlightLayer.get(), scene->colouredLayer.get()}) {
            EXPECT_EQ(layer->getPosition(), scene->baseLayer->getPosition());
            EXPECT_EQ(layer->getScale(), scene->baseLayer->getScale());
        }
    }
};

}  // namespace

TEST_F(TouchScript, FrameAndDesignAgree) {
    openScene();
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->frameToDesign(px(Vec2(100, 200))), Vec2(100, 200));
}

TEST_F(TouchScript, QuickTapHeldPressAndVibration) {
    struct Case {
        const char* what;
        int frames;           // frames the finger rests before it lifts
        bool vibration;       // vibrationEnabled
        bool onTile;          // false: on a margin place without a tile
        bool colouredBeforeLift;
        std::vector<float> vibrated;
    };
    const Case cases[] = {
        {"lifted after 0.05 s: the tap colours", 3, true, true, false, {}},
        {"held 0.1 s: the press colours and vibrates", 6, true, true, true, {0.2f}},
        {"held 0.1 s without vibration", 6, false, true, true, {}},
        {"held on a place without a tile: vibrates all the same", 6, true, false, false, {0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openScene();
        vibrations.clear();
        scene->vibrationEnabled = c.vibration;
        const int row = c.onTile ? 10 : 2, column = 10;
        const Vec2 at = tileAt(row, column);
        down(1, at);
        step(c.frames);
        EXPECT_EQ(applied(row, column), c.colouredBeforeLift ? 1 : 0);
        up(1, at);
        EXPECT_EQ(applied(row, column), c.onTile ? 1 : 0);
        EXPECT_EQ(vibrations, c.vibrated);
        // One colouring step, whichever gesture made it: the tap after a press finds the tile done.
        EXPECT_EQ(scene->history.size(), c.onTile ? 1u : 0u);
        EXPECT_EQ(getDataCalls().size(), c.onTile ? 1u : 0u);
        step(10);
        EXPECT_EQ(vibrations, c.vibrated);
    }
}

TEST_F(TouchScript, HeldPressPaintsEveryTileTheFingerCrosses) {
    openScene();
    zoomTo(0.5f);
    const Vec2 before = position();
    down(1, tileAt(10, 10));
    step(6);
    for (int c = 11; c <= 14; ++c) {
        moveTo(1, tileAt(10, c));
        step();
    }
    up(1, tileAt(10, 14));
    for (int c = 10; c <= 14; ++c) EXPECT_EQ(applied(10, c), 1) << c;
    EXPECT_EQ(applied(10, 15), 0);
    EXPECT_EQ(scene->history.size(), 5u);
    EXPECT_EQ(position(), before);  // painting never pans
}

TEST_F(TouchScript, SmallMovesNeverPanAndLargerOnesPanByTheFactor) {
    openScene();
    zoomTo(0.5f);
    Vec2 finger = tileAt(12, 12);
    down(1, finger);
    for (int i = 0; i < 10; ++i) {
        finger = finger + Vec2(4, -4);
        moveTo(1, finger);
    }
    EXPECT_EQ(position(), Vec2(0, 0));
    finger = finger + Vec2(6, 0);
    moveTo(1, finger);
    EXPECT_NEAR(position().x, 7.2f, 1e-4);
    EXPECT_EQ(position().y, 0);
    // Once panning, every move pans, small ones too; a finger moved down moves the picture down.
    finger = finger + Vec2(1, -2);
    moveTo(1, finger);
    EXPECT_NEAR(position().x, 8.4f, 1e-4);
    EXPECT_NEAR(position().y, -2.4f, 1e-4);
    expectLayersTogether();
    // The press never fired (the pan started first), so lifting far away coloured nothing.
    step(10);
    up(1, finger);
    EXPECT_TRUE(scene->history.empty());

    // Vertical pan: 6 units up in one event.
    finger = tileAt(12, 12);
    down(2, finger);
    moveTo(2, finger + Vec2(0, 6));
    EXPECT_NEAR(position().y, -2.4f + 7.2f, 1e-4);
    up(2, finger + Vec2(0, 6));
}

TEST_F(TouchScript, PanStopsOnceAnEdgeReachesItsBound) {
    openScene();
    zoomTo(0.5f);  // the picture is 1920 units wide and high
    Vec2 finger(300, 600);
    down(1, finger);
    for (int i = 0; i < 8; ++i) {
        finger = finger + Vec2(100, 0);
        moveTo(1, finger);
    }
    // Right: moves while the left edge is left of -360; the step that reaches it is not clamped.
    EXPECT_NEAR(position().x, 600, 1e-3);
    finger = finger + Vec2(-100, 0);
    moveTo(1, finger);
    EXPECT_NEAR(position().x, 480, 1e-3);
    // Down: moves while the top edge is above 1280 / 4; the last step carries it past.
    for (int i = 0; i < 10; ++i) {
        finger = finger + Vec2(0, -100);
        moveTo(1, finger);
    }
    EXPECT_NEAR(position().y, -720, 1e-3);
    EXPECT_LT(position().y + 960, 320);
    up(1, finger);
    expectLayersTogether();
}

TEST_F(TouchScript, AtFitScaleADragKeepsThePictureHome) {
    openScene();
    Vec2 finger(360, 640);
    down(1, finger);
    for (int i = 0; i < 5; ++i) {
        finger = finger + Vec2(40, 30);
        moveTo(1, finger);
    }
    up(1, finger);
    EXPECT_EQ(position(), scene->homePosition);
    EXPECT_TRUE(scene->history.empty());
}

TEST_F(TouchScript, ATapEndsWithinTenUnitsOfItsStart) {
    struct Case {
        float offset;
        bool tap;
    };
    for (const Case& c : {Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.offset);
        openScene();
        zoomTo(0.5f);  // tiles 64 units wide: both end points lie on the same tile
        const Vec2 at = tileAt(10, 10) - Vec2(20, 0);
        down(1, at);
        step(2);
        up(1, at + Vec2(c.offset, 0));
        EXPECT_EQ(applied(10, 10), c.tap ? 1 : 0);
        EXPECT_TRUE(scene->tapAllowed);  // set again once the lift is handled
    }
}

TEST_F(TouchScript, PinchZoomsWithinItsRangeAndReturnsHome) {
    openScene();
    const float fit = scene->fitScale;
    // Two fingers, each in its own event as a phone reports them, right of the middle.
    Vec2 a(400, 700), b(500, 700);
    down(1, a);
    down(2, b);
    // Spread to twice the distance: twice the scale, the content under the midpoint stays put.
    const Vec2 mid = (a + b) * 0.5f;
    const Vec2 contentUnderMid = scene->baseLayer->convertToNodeSpace(mid);
    a = Vec2(350, 700);
    b = Vec2(550, 700);
    moveTo({1, 2}, {a, b});
    EXPECT_FLOAT_EQ(scene->baseLayer->getScale(), fit * 2);
    const Vec2 stillThere = scene->baseLayer->convertToNodeSpace(mid);
    EXPECT_NEAR(stillThere.x, contentUnderMid.x, 1e-2);
    EXPECT_NEAR(stillThere.y, contentUnderMid.y, 1e-2);
    expectLayersTogether();

    // Far apart: clamped to maxScale.
    a = Vec2(0, 700);
    b = Vec2(720, 700);
    moveTo({1, 2}, {a, b});
    EXPECT_FLOAT_EQ(scene->baseLayer->getScale(), scene->maxScale);
    const Vec2 zoomedAt = position();
    EXPECT_NE(zoomedAt, scene->homePosition);

    // A small step out: the picture drifts home in proportion to the way left to fitScale.
    const float old = scene->baseLayer->getScale();
    const float ratio = 680.0f / 720.0f;
    a = Vec2(20, 700);
    b = Vec2(700, 700);
    moveTo({1, 2}, {a, b});
    const float now = scene->baseLayer->getScale();
    EXPECT_FLOAT_EQ(now, old * ratio);
    const float share = (now - fit) / (old - fit);
    EXPECT_NEAR(position().x, zoomedAt.x * share, 1e-2);
    EXPECT_NEAR(position().y, zoomedAt.y * share, 1e-2);

    // A large step that stays above fitScale: nearer home, never past it.
    const Vec2 beforeLarge = position();
    a = Vec2(280, 700);
    b = Vec2(440, 700);  // 160 / 680 of the scale, still above fitScale
    moveTo({1, 2}, {a, b});
    ASSERT_GT(scene->baseLayer->getScale(), fit);
    EXPECT_LT(std::fabs(position().x), std::fabs(beforeLarge.x));
    EXPECT_GE(position().x * beforeLarge.x, 0.0f);

    // Pinched in all the way: exactly fitScale, exactly home, numbers hidden.
    a = Vec2(359, 700);
    b = Vec2(361, 700);
    moveTo({1, 2}, {a, b});
    EXPECT_EQ(scene->baseLayer->getScale(), fit);
    EXPECT_EQ(position(), scene->homePosition);
    expectLayersTogether();
    EXPECT_FALSE(scene->numberLayer->isVisible());
    up(1, a);
    up(2, b);
    EXPECT_TRUE(scene->history.empty());
    // The next gesture is a plain tap without a move: it colours.
    down(3, tileAt(12, 12));
    up(3, tileAt(12, 12));
    EXPECT_EQ(applied(12, 12), 1);
}

TEST_F(TouchScript, APinchFromFingersOnOnePointIsSkipped) {
    openScene();
    down(1, Vec2(360, 640));
    down(2, Vec2(360, 640));
    moveTo({1, 2}, {Vec2(300, 640), Vec2(420, 640)});
    EXPECT_EQ(scene->baseLayer->getScale(), scene->fitScale);
    EXPECT_TRUE(std::isfinite(position().x) && std::isfinite(position().y));
    // The next step has a distance to start from.
    moveTo({1, 2}, {Vec2(240, 640), Vec2(480, 640)});
    EXPECT_FLOAT_EQ(scene->baseLayer->getScale(), scene->fitScale * 2);
}

TEST_F(TouchScript, AfterOneOfTwoFingersLiftsTheOtherNeitherPansNorPaints) {
    openScene();
    Vec2 a = tileAt(12, 12), b = tileAt(12, 16);
    down(1, a);
    down(2, b);
    b = b + Vec2(80, 0);
    moveTo({1, 2}, {a, b});
    ASSERT_GT(scene->baseLayer->getScale(), scene->fitScale);
    up(2, b);
    const Vec2 held = position();
    for (int i = 0; i < 6; ++i) {
        a = a + Vec2(30, 20);
        moveTo(1, a);
        step(3);
    }
    EXPECT_EQ(position(), held);
    EXPECT_TRUE(scene->history.empty());
    // Lifting the last finger ends the gesture without a tap, even back where it began.
    moveTo(1, tileAt(12, 12));
    up(1, tileAt(12, 12));
    EXPECT_TRUE(scene->history.empty());

    // A new one-finger gesture pans again, and a tap without any move colours.
    down(3, Vec2(300, 600));
    moveTo(3, Vec2(290, 600));
    EXPECT_NE(position(), held);
    up(3, Vec2(290, 600));
    const Vec2 tile = tileAt(12, 12);
    down(4, tile);
    up(4, tile);
    EXPECT_EQ(applied(12, 12), 1);
}

TEST_F(TouchScript, ASecondFingerStopsAWaitingPress) {
    openScene();
    down(1, tileAt(10, 10));
    step(2);
    down(2, tileAt(10, 14));
    step(10);
    EXPECT_EQ(applied(10, 10), 0);
    up(2, tileAt(10, 14));
    up(1, tileAt(10, 10));
    EXPECT_TRUE(scene->history.empty());
}

TEST_F(TouchScript, TheNumbersFadeInFromAFifthOfTheLargestZoom) {
    openScene();
    struct Case {
        float maxScale, fitScale, scale;
        bool visible;
        int opacity;
    };
    // u = max(maxScale / 5, fitScale); opacity = trunc((v - u) x 255 / (maxScale - u)) x 5, at most 255.
    const Case cases[] = {
        {0.667f, 0.1f, 0.1f, false, 0},      {0.667f, 0.1f, 0.1333f, false, 0}, {0.667f, 0.1f, 0.1334f, true, 0},
        {0.667f, 0.1f, 0.1600f, true, 60},   {0.667f, 0.1f, 0.2400f, true, 250}, {0.667f, 0.1f, 0.2402f, true, 255},
        {0.667f, 0.1f, 0.667f, true, 255},   {0.667f, 0.14f, 0.14f, true, 0},    {0.667f, 0.14f, 0.1399f, false, 0},
        // A zoom range of one value: fully opaque, no division by zero.
        {0.3f, 0.3f, 0.3f, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        scene->maxScale = c.maxScale;
        scene->fitScale = c.fitScale;
        scene->numberOpacity = 0;
        scene->scaleTileNodes_(c.scale);
        EXPECT_EQ(scene->numberLayer->isVisible(), c.visible);
        EXPECT_EQ(scene->numberOpacity, c.opacity);
        EXPECT_EQ(scene->numberLayer->getOpacity(), c.opacity);
    }
}

TEST_F(TouchScript, ACompletePictureIgnoresTapsButPans) {
    openScene();
    for (int r = 0; r < scene->gridRows(); ++r) {
        for (int c = 0; c < scene->gridColumns(); ++c) {
            const GameMainScene::TileData* tile = scene->tileAt(r, c);
            if (!tile->colour) continue;
            scene->setClickColor(tile->colour);
            scene->colourPlace_(r, c);
        }
    }
    ASSERT_TRUE(scene->isPictureComplete());
    // Completion put the picture home at fitScale.
    EXPECT_EQ(scene->baseLayer->getScale(), scene->fitScale);
    EXPECT_EQ(position(), scene->homePosition);
    java->clearCalls();
    const size_t steps = scene->history.size();
    scene->setClickColor(1);
    zoomTo(0.5f);
    down(1, tileAt(10, 10));
    step(2);
    up(1, tileAt(10, 10));
    EXPECT_EQ(scene->history.size(), steps);
    EXPECT_TRUE(getDataCalls().empty());

    down(1, Vec2(300, 600));
    moveTo(1, Vec2(320, 600));
    EXPECT_NEAR(position().x, 24, 1e-4);
    up(1, Vec2(320, 600));
}

TEST_F(TouchScript, ANewSceneStartsAFreshGesture) {
    openScene();
    GameMainScene* first = scene;
    // A finger is down on the first scene when the host opens another picture: it never lifts
    // there, and the first scene's waiting press goes with its scene.
    down(1, tileAt(10, 10));
    scene = open();
    ASSERT_NE(scene, first);
    ASSERT_TRUE(scene->hasGrid());
    step(10);
    EXPECT_TRUE(scene->history.empty());
    // On the new scene a held press paints at once, as for any new gesture.
    down(5, tileAt(11, 11));
    step(6);
    EXPECT_EQ(applied(11, 11), 1);
    up(5, tileAt(11, 11));
}

TEST_F(TouchScript, TouchesAreIgnoredWhileTheReplayRunsAndAfterTearDown) {
    openScene();
    scene->setClickColor(1);
    for (int c = 5; c < 25; ++c) ASSERT_TRUE(scene->colourPlace_(10, c));
    for (int c = 5; c < 10; ++c) ASSERT_TRUE(scene->colourPlace_(11, c));
    scene->showColourProcess();  // 25 records: three ticks
    ASSERT_TRUE(scene->replaying);
    down(1, tileAt(12, 12));
    step(1);
    up(1, tileAt(12, 12));
    ASSERT_TRUE(scene->replaying);
    EXPECT_EQ(applied(12, 12), 0);
    // A finger that went down during the replay and lifts after it is no tap either.
    down(2, tileAt(12, 13));
    step(5);
    ASSERT_FALSE(scene->replaying);
    up(2, tileAt(12, 13));
    EXPECT_EQ(applied(12, 13), 0);
    EXPECT_EQ(scene->history.size(), 25u);

    // Torn down: no listener of this scene is left; touches reach nothing.
    const size_t listeners = input()->listenerCount();
    scene->clearScene();
    EXPECT_LT(input()->listenerCount(), listeners);
    down(3, Vec2(360, 640));
    step(6);
    up(3, Vec2(360, 640));
    EXPECT_FALSE(scene->hasGrid());
}

TEST_F(TouchScript, LocksAndArmedBoostersGateTheGestures) {
    struct Case {
        const char* what;
        std::function<void(GameMainScene*)> set;
        bool taps, presses, pinches, pans;
    };
    const Case cases[] = {
        {"nothing set", [](GameMainScene*) {}, true, true, true, true},
        {"input locked (share screen)", [](GameMainScene* s) { s->inputLocked = true; }, false, true, false, true},
        {"a booster runs: new touches are ignored", [](GameMainScene* s) { s->boosterRunning = true; }, false, false, false, false},
        // The armed wand takes the tap (its fill colours, not the colouring step); the press paints.
        {"wand armed", [](GameMainScene* s) { s->wandArmed = true; }, false, true, true, true},
        // While a tutorial runs, its step decides: at step 0 a tap counts, presses and pinches do not.
        {"tutorial at step 0", [](GameMainScene* s) { s->guideActive = true; }, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openScene();
        c.set(scene);
        down(1, tileAt(10, 10));
        step(2);
        up(1, tileAt(10, 10));
        EXPECT_EQ(applied(10, 10), c.taps ? 1 : 0);
        // An armed wand's fill runs to its end first (touches that begin meanwhile are ignored).
        for (int i = 0; i < 120 && scene->boosterRun; ++i) step();

        down(1, tileAt(11, 11));
        step(6);
        EXPECT_EQ(applied(11, 11), c.presses ? 1 : 0);
        up(1, tileAt(11, 11));

        down(1, Vec2(300, 640));
        down(2, Vec2(400, 640));
        moveTo({1, 2}, {Vec2(250, 640), Vec2(450, 640)});
        up(1, Vec2(250, 640));
        up(2, Vec2(450, 640));
        EXPECT_EQ(scene->baseLayer->getScale() > scene->fitScale, c.pinches);

        zoomTo(0.5f);
        const Vec2 before = position();
        down(1, Vec2(300, 640));
        moveTo(1, Vec2(320, 640));
        up(1, Vec2(320, 640));
        EXPECT_EQ(position() != before, c.pans);
    }
}

TEST_F(TouchScript, ACancelledTouchStopsTheWaitingPressAndEndsTheGesture) {
    openScene();
    down(1, tileAt(10, 10));
    step(2);
    input()->handleTouchesCancel({1}, {px(tileAt(10, 10))});
    step(10);
    EXPECT_EQ(applied(10, 10), 0);
    EXPECT_TRUE(scene->history.empty());
    // The next finger starts a new gesture: its press paints.
    down(2, tileAt(10, 11));
    step(6);
    EXPECT_EQ(applied(10, 11), 1);
    up(2, tileAt(10, 11));
}

namespace {

// A host whose getData shuts the engine down, as an activity that finishes on some progress
// report would.
struct HostEndingOnGetData : engine::RecordingJavaBackend {
    bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& descriptor,
                        const engine::JavaArgs& args) override {
        const bool made = RecordingJavaBackend::callStaticVoid(classPath, method, descriptor, args);
        if (method == "getData") qel::host::destroyDirector();
        return made;
    }
};

}  // namespace

TEST_F(TouchScript, AShutDownFromTheTapsCallbackWaitsUntilTheTouchHasBeenHandled) {
    openScene();
    auto host = std::make_shared<HostEndingOnGetData>();
    const auto previous = engine::setJavaBackend(host);
    const Vec2 at = px(tileAt(10, 10));
    // The host's touch glue: the tap colours a tile, getData reaches the host, which calls
    // destroyDirector while the scene's touch handler is still running.
    engine::HostGlue::touchesBegan({1}, {at});
    engine::HostGlue::touchesEnded({1}, {at});
    engine::setJavaBackend(previous);
    EXPECT_EQ(host->callsTo("getData").size(), 1u);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(_gameMainScene, nullptr);
    EXPECT_EQ(qel::GameDataManager::getInstance()->scene, nullptr);
}
