#pragma once
// Shared set-up of the tile picture tests, on the game set-up of support/GameTestSupport.h: real
// GL (the test program's headless context as the view's surface), a 720 x 1280 view, the
// application's assets (built and checked-in), a fresh writable directory with the settings store
// and game data reloaded from it, and a recording Java backend in place of the host; also the
// texture lock table and the find mission's state started afresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/platform/JavaBridge.h"
#include "support/TempDir.h"

class GameMainScene;
namespace cc {
class UIBase;
}
namespace engine {
class EventDispatcher;
}
namespace qel {
class GameDataManager;
class MainForm;
}  // namespace qel

// A tile's sprite that shows: the highlight and coloured layers make a tile's sprite only when it
// first shows, so a null one is a hidden one.
inline bool isShown(const engine::BatchSprite* sprite) { return sprite && sprite->isVisible(); }

namespace tiletest {

// Text of a tile picture file: the rows (cells separated by blanks; each row gets its trailing
// blank) and the palette colours RRGGBB for numbers 1, 2, ...
std::string pictureText(const std::vector<std::string>& rows, const std::vector<std::string>& colours);

// The 3 x 4 example: numbered cells only in the middle two columns, colours 1 (red) and 2 (white):
//   0 1 2 0
//   0 2 1 0
//   0 1 1 0
extern const std::vector<std::string> kExampleRows;

struct TileTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string writable;  // dir + "w/": the writable directory (its parent holds outside files)
    std::shared_ptr<engine::RecordingJavaBackend> java;

    void SetUp() override;
    void TearDown() override;

    // A save name of its own for each opening ("<prefix>1", "<prefix>2", ...): nothing is restored
    // from an earlier opening.
    std::string nextSaveName(const std::string& prefix);
    // Writes a picture file into the temporary directory and returns its path.
    std::string writePicture(const std::string& name, const std::string& text);
    // A new scene made the running scene (after one frame step), with the picture opened.
    GameMainScene* openScene(const std::string& pictureFile, const std::string& saveName = "pic",
                             bool deleteSave = false);
    // Frame steps of 1/60 s.
    void step(int frames = 1);
    // Frame steps of dt seconds.
    void stepBy(float dt, int frames = 1);
    // A finger put down and lifted on the middle of a node (a HUD control) where it is drawn now,
    // in design units (bottom-left origin).
    void press(const engine::Node* node, int touchId = 0);

    // Fingers through the dispatcher's host path, in frame pixels with a top-left origin as the
    // host's touch glue sends them. Points are given in design units (bottom-left origin) on the
    // 720 x 1280 frame, where the design is the frame.
    static engine::EventDispatcher* input();
    static engine::Vec2 px(const engine::Vec2& world);
    static void down(int id, const engine::Vec2& at);
    static void moveTo(const std::vector<int>& ids, const std::vector<engine::Vec2>& at);
    static void moveTo(int id, const engine::Vec2& at);
    static void up(int id, const engine::Vec2& at);
    // A finger put down and lifted at once through the host path.
    static void touchAt(const engine::Vec2& at, int id);
    // The middle of a control's world rectangle, where it is drawn now.
    static engine::Vec2 centreOf(const cc::UIBase* control);
    // Sets the view's frame (the design stays 720 x 1280, fixed width).
    void setFrame(float width, float height);
    // World position of a grid place's tile.
    engine::Vec2 worldOf(GameMainScene* scene, int row, int column) const;
    // Hides every control of the HUD but the picture's holder, so that a frame draws the picture
    // alone.
    void hideHudAroundPicture(GameMainScene* scene);
    // The getData calls made so far.
    std::vector<engine::RecordingJavaBackend::Call> getDataCalls() const { return java->callsTo("getData"); }

private:
    int openings_ = 0;
};

// While alive, the test surface is the view's whole 720 x 1280 frame, so that a frame drawn by a
// frame step can be probed anywhere (design units are pixels there); the program's 64 x 64
// surface comes back afterwards.
class FullFrameSurface {
public:
    FullFrameSurface();
    ~FullFrameSurface();
    FullFrameSurface(const FullFrameSurface&) = delete;
    FullFrameSurface& operator=(const FullFrameSurface&) = delete;
};
// The pixels of a design rectangle of the frame drawn last (whole pixels from its lower left),
// rows bottom to top.
std::vector<engine::Color4B> framePixels(const engine::Rect& area);

// A picture opened with the colouring HUD's form read, for the tests of the HUD and its panels.
// The SDK bridge's reward listeners are cleared before and after each test.
struct HudFixture : TileTest {
    GameMainScene* scene = nullptr;
    qel::GameDataManager* data = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Writes the picture as <saveName>.txt, opens it under `saveName` (a grid, else a fatal
    // failure), reads the HUD's form and forgets the host calls made so far.
    void openWithHud(const std::string& saveName, const std::vector<std::string>& rows,
                     const std::vector<std::string>& colours);
    qel::MainForm* hud() const;
    // A control of the HUD's form "game".
    cc::UIBase* control(const char* name) const;
    // The text of a HUD label; "<none>" when the control is no label.
    std::string labelText(const char* name) const;
    // The rewarded video the last request asked for, answered through the SDK bridge's queue, then
    // a frame.
    void answerVideo(bool watched);
};

}  // namespace tiletest
