#pragma once
// The free dot-drawing scene: an empty square grid of N x N cells on which the player puts dots
// of 24 fixed colours, erases them, zooms and pans. No target, no score, no completion.
//
//   qel::GameDotScene* scene = qel::GameDotScene::create();   // framework start-up, forms
//   engine::Director::getInstance()->replaceScene(scene);
//   uint32_t id = scene->init(40, 0);                          // a new 40 x 40 picture
//
// (qel::openDotPicture in dot/DotPictureOpener.h does this as the host's initDotMap asks.)
//
// The picture. `cells` holds N x N palette indices (-1 empty), row-major, row 0 at the bottom;
// `history` the cell index of every dot in drawing order, each cell at most once. It is stored in
// "dot/<id>.bin" under the writable directory (dot/DotPictureFile.h) and saved whenever the scene
// pauses (going to the background, leaving the scene graph), on the host's saveToXML and by the
// dot HUD. Ids come from the counter "dot/____".
//
// The layers. Two sprite batches of N x N capacity, one draw call each whatever the size:
// `backgroundLayer` (one "dot_bg.png" sprite per cell) and above it `dotLayer` (one sprite per
// dot, on the paper texture, drawn with the shared paper-mix program: the dot's colour where the
// texture is dark, white where it is light). Every cell, background and dot, is a 128-unit square
// centred at (128 c + 64, 128 r + 64) in layer space, the square that touches, captures and the
// timelapse use. Both layers sit in `holder`, which zoom and pan move and which the dot HUD's
// control "or13" holds (or the scene itself when the HUD has none). Drawing a dot adds one sprite,
// erasing removes one; nothing rebuilds the grid.
//
// Where the code lives:
//   GameDotScene.cpp          creation, forms, opening and saving a picture, cells, texture, hint
//   GameDotSceneTouch.cpp     touch handling: tap, held press and paint, pan, pinch
//   GameDotSceneCapture.cpp   capture, on-screen replay, timelapse frames
//
// A scene whose picture was never opened (init not called) does nothing in every operation on its
// grid, layers or files.
//
// Engine thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "qelCore/base/CreateT.h"
#include "qelCore/scene/BaseScene.h"
#include "shell/FormRegistry.h"
#include "shell/PictureScene.h"

namespace engine {
class Node;
class Texture2D;
class Touch;
}  // namespace engine

namespace qel {

// The running timelapse (GameDotSceneCapture.cpp); null while none runs.
struct DotVideoState;
struct DotVideoStateDeleter {
    void operator()(DotVideoState* state) const;
};

class GameDotScene : public cc::CreateT<GameDotScene, cc::BaseScene>, public PictureScene {
public:
    static constexpr int kPaletteSize = 24;
    static constexpr int kMaxSide = 181;            // every cell index fits an int16 history entry
    static constexpr float kCellPitch = 128.0f;     // layer units per cell
    static constexpr int kCaptureSide = 512;        // captures and timelapse frames are square
    static constexpr int kFadeFrames = 20;          // the timelapse's dots fade out over these
    static constexpr int kLogoFrames = 30;          // then the logo: 20 fading in, 10 shown
    static constexpr const char* kBackgroundImage = "dot_bg.png";
    static constexpr const char* kLogoImage = "logo.png";
    static constexpr const char* kHudForm = "dot";
    static constexpr const char* kHolderControl = "or13";
    static constexpr const char* kGuideKey = "__D__C__";
    // Action tags on the scene: the pending held press, the replay.
    static constexpr int kPendingPressTag = 0x445050;  // "DPP"
    static constexpr int kReplayTag = 0x445250;        // "DRP"
    static constexpr float kPressDelay = 0.09f;        // seconds a finger rests before it paints
    static constexpr float kPanThreshold = 5.0f;       // a one-finger move beyond this pans
    static constexpr float kReplayTickSeconds = 0.016f;

    // A finished capture: the path, and whether the PNG was written.
    using ShotDone = std::function<void(const std::string& path, bool written)>;

    // create() (from cc::CreateT) allocates, constructs and runs init(): framework start-up, forms,
    // picture folder; null on failure. Deferred-release.
    bool init() override;
    // Pauses the node, then saves.
    void pause() override;

    // The forms this scene registers: its own ("dot", the dot HUD) first, then those the game's
    // install call adds (the dot share screen and its pop-ups; shell/GameInstall.h).
    static FormRegistry& formRegistry();
    // The palette, in the fixed order the picture files store.
    static const std::array<engine::Color3B, kPaletteSize>& paletteColours();

    // ---- the picture -------------------------------------------------------------------------
    // Opens picture `pictureId`, or a new empty one when it is 0, and answers the id in use.
    // gridSize is clamped to 1..181 and used for a new picture or one whose file is missing; a
    // stored picture keeps its own side. A file that ends early or breaks the model's limits
    // opens as an empty picture of gridSize and is not overwritten until the player draws.
    // Builds the layers, makes "dot" the current form and hands the HUD the palette.
    uint32_t init(int gridSize, unsigned pictureId);
    // Writes the picture file (nothing before init, after closePicture, or while a broken file
    // waits for a first dot).
    void save();
    // Saves one last time; the scene writes nothing more (another scene took the picture over).
    void closePicture();
    // Draws (eraser off) or erases (eraser on) the dot of one cell; outside the grid, a cell that
    // already has a dot (drawing) or has none (erasing) and a colour outside the palette change
    // nothing. With record, a new dot's cell is appended to the history; erasing always takes the
    // cell out of it.
    void clickTile_(int row, int column, int colour, bool record);
    // Makes the image at path the dots' paper texture ("tex/def_.png" when it does not load): the
    // texture object is re-initialised in place, so the HUD's swatches that share it change too.
    void setTexture(const std::string& path);
    // The dots' texture object (the scene's own, not the texture cache's).
    engine::Texture2D* getTexture() const;
    // The hint: pops up "item" and plays "guidance" on its box "or2" (moved 100 units down), and
    // remembers it in the settings store ("__D__C__").
    void startGuide();
    bool isGuideComplete() const;
    // A particle burst; nothing in the game calls it, and this build only logs it.
    void createEffect_(const engine::Vec2& point);

    bool hasPicture() const { return side > 0; }
    // The cell under a point in world coordinates (through the background layer's node space,
    // truncated toward zero); false outside the grid.
    bool cellAt(const engine::Vec2& worldPoint, int& row, int& column) const;
    // Centre of a cell in layer space.
    static engine::Vec2 cellCentre(int row, int column);

    // ---- touch, zoom and pan (GameDotSceneTouch.cpp) -----------------------------------------
    // Installs the all-at-once touch listener on the scene; the first touch starts afresh. Touches
    // that begin while the replay runs or while the dot HUD is hidden are ignored.
    void interaction_();
    void onDotTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onDotTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onDotTouchesEnded(const std::vector<engine::Touch*>& touches);
    void onDotTouchesCancelled(const std::vector<engine::Touch*>& touches);
    // The held press turns into painting (unless the gesture pans or had two fingers).
    void onDotDelayedTap(int row, int column);
    // Pan by a touch's movement, while the picture reaches beyond the home position; at minScale
    // the picture stays home.
    void funcMove_(const engine::Vec2& delta);
    // Pinch step with the first two touches: scale between minScale and 1; zooming out draws the
    // picture toward home in proportion, reaching it at minScale.
    void funcScale_(const std::vector<engine::Touch*>& touches);
    // Forgets every finger and the pending press.
    void resetGesture_();

    // ---- capture, replay and timelapse (GameDotSceneCapture.cpp) ------------------------------
    // A 512 x 512 PNG (with alpha, upright) of the dots alone, on white, the whole grid whatever
    // the zoom on screen. The file is written at once and replaces an earlier one atomically;
    // done(path, written) follows at the next frame step and never touches the scene. False when
    // nothing was written.
    bool screenShot(const std::string& path, ShotDone done);
    // The same into the picture's own "dot/<id>.png", one frame later.
    void screenShot(ShotDone done);
    // Replays the drawing on screen: every dot of the history hides, then they come back in
    // drawing order, 2 a tick (trunc(H / 300) for histories over 3000 dots) every 0.016 s. Touches
    // are ignored while it runs; starting it again restarts it.
    void showProgressVideo();
    void onReplayTick();
    bool isReplaying() const { return replaying; }
    // Draws the next timelapse frame into the frame buffer and viewport that are current (cleared
    // to white, a 512 x 512 projection): the grid, then the dots in drawing order (at most 25
    // frames adding them), 20 frames fading the dots out, 30 of the logo, then true without
    // drawing; the next call starts a new video. True at once without a picture or when GL cannot
    // make the video's pictures.
    bool videoFrame();
    void startVideo_();

    // ---- what the host's natives ask of the held picture scene (shell/PictureScene.h) --------
    void savePicture() override { save(); }
    void capturePicture(const std::string& path, CaptureWritten written) override;
    bool drawVideoFrame() override { return videoFrame(); }
    void startTutorial() override { startGuide(); }
    bool isTutorialComplete() const override { return isGuideComplete(); }

    // ==== picture model =========================================================================
    int32_t side = 0;
    std::array<engine::Color3B, kPaletteSize> palette{};
    engine::RefPtr<engine::SpriteBatchNode> dotLayer;
    engine::RefPtr<engine::SpriteBatchNode> backgroundLayer;
    std::vector<int16_t> cells;
    std::vector<int16_t> history;
    // Per cell, the slot of its dot sprite in dotLayer, or kNoSprite.
    static constexpr uint32_t kNoSprite = 0xFFFFFFFFu;
    std::vector<uint32_t> dotSprites;
    engine::RefPtr<engine::Node> holder;
    int32_t selectedColour = 0;
    bool eraser = false;
    float minScale = 1.0f;
    engine::Vec2 homePosition;
    uint32_t pictureId = 0;
    std::string saveDir;
    std::unique_ptr<DotVideoState, DotVideoStateDeleter> video;

    // ==== gesture (one set of fingers per scene, reset by resetGesture_) ========================
    int activeTouches = 0;   // fingers down
    int lastBeganCount = 0;  // touches in the last touches-began event
    int lastMovedCount = 0;  // touches in the last touches-moved event
    bool painting = false;   // the held press became painting
    bool panning = false;    // the gesture pans (or pinches)
    bool pinched = false;    // two fingers were down in this gesture
    bool gestureReset = false;  // the next touch starts afresh (set at install and on pause)

    // ==== replay =================================================================================
    bool replaying = false;
    int replayCursor = 0;

protected:
    GameDotScene() = default;
    ~GameDotScene() override;
    template <class, class>
    friend class cc::CreateT;

private:
    bool buildLayers_();
    void placeHolder_();
    // The dot HUD is there and hidden (the share screen is up): touches are ignored.
    bool hudHidden_() const;
    engine::BatchSprite* dotSprite_(size_t cell) const;

    engine::RefPtr<engine::Texture2D> dotTexture_;  // the dots' own texture object
    std::vector<int16_t> replayEntries_;            // the history as the replay started
    int replayPerTick_ = 2;
    bool keepBrokenFile_ = false;                   // a broken file stays until the first change
    bool closed_ = false;                           // closePicture: saves nothing more
};

}  // namespace qel
