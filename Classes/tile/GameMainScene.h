#pragma once
// The colour-by-number scene: a picture file becomes a square grid of tiles drawn by four sprite
// batches, and the player colours it tile by tile.
//
//   GameMainScene* scene = GameMainScene::createScene();
//   engine::Director::getInstance()->replaceScene(scene);
//   scene->initTileMap(pictureFile, saveName, false);   // false: a missing or bad file, no grid
//
// The grid. A picture's numbered cells are cut to their bounding box, padded to a square of
// `side` places and given a margin of 5 empty places on every side, so the grid is N x N with
// N = side + 10. It is stored as plain row-major arrays (index = row x N + column, row 0 at the
// top): `tiles`, `doneFlags`, `appliedColours`. A tile sits at x = column x 128 + 64 and
// y = (N - 1 - row) x 128 + 64 in layer space.
//
// The layers. Four sprite batches that always share one scale and position, drawn in this order:
// `baseLayer` (grey tiles), `numberLayer` (numbers cut from one pre-rendered atlas), then
// `highlightLayer` (the veil over the selected colour's open tiles) and `colouredLayer` (coloured
// tiles under the paper texture). The whole grid costs four draw calls; per-tile work is a few
// bytes of vertex data for the tiles that change, nothing for a frame in which nothing changed.
//
// Where the code lives, one concern per source file:
//   GameMainScene.cpp            creation, opening a picture, grid, layers, paper texture, destructor
//   GameMainSceneColouring.cpp   colour selection, the colouring step, counts, history, completion,
//                                the report to the host and the error finder
//   GameMainSceneView.cpp        moving and scaling the layers together
//   GameMainSceneTouch.cpp       touch handling (gestures: tap, paint, pan, pinch)
//   GameMainSceneProgress.cpp    progress files, restore, tear-down, restart, replay
//   GameMainSceneBoosters.cpp    wand and bomb boosters, gifts, the hidden bomb mode
//   GameMainSceneCapture.cpp     capture and timelapse frames
//   GameMainSceneGuide.cpp       tutorial hooks
//
// A scene without a grid (missing, empty or malformed picture file, a picture without a tile, a
// refused save name) does nothing in every operation on its grid, layers or progress.
//
// Engine thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "qelCore/base/CreateT.h"
#include "qelCore/scene/BaseScene.h"
#include "qelCore/ui/UICustomBase.h"
#include "shell/FormRegistry.h"
#include "shell/PictureScene.h"
#include "tile/ParseFile.h"

namespace engine {
class RenderTexture;
class Touch;
}
namespace qel {
class MainForm;
}

// The running timelapse (capture and timelapse frames, tile/TileVideo.h); null while none runs.
struct TileVideoState;
struct PictureFrame;
namespace engine {
class FiniteTimeAction;
}
// The running wand fill or bomb sweep (boosters): its rings and visited grid.
struct BoosterRun;
struct BoosterRunDeleter {
    void operator()(BoosterRun* run) const;
};

class GameMainScene : public cc::CreateT<GameMainScene, cc::BaseScene>, public qel::PictureScene {
public:
    // One place of the grid. The sprites belong to their layers; all four are null for a place
    // without a tile, and `numberSprite` is also null for numbers the atlas has no cell for (65
    // and above: their number stays blank). A tile's `highlightSprite` exists while its colour is
    // the highlighted one, and its `colouredSprite` from the first time it is coloured (right or
    // wrong): a null one is a hidden one.
    struct TileData {
        int8_t colour = 0;  // colour number, 0 for a place without a tile
        engine::BatchSprite* baseSprite = nullptr;
        engine::BatchSprite* highlightSprite = nullptr;
        engine::BatchSprite* numberSprite = nullptr;
        engine::BatchSprite* colouredSprite = nullptr;
    };

    // One colouring step of the history. `colourValue` is negative for a wrong colour; the two
    // flags are false for every step the game makes (the history file keeps them).
    struct ColourData {
        int row = 0;
        int column = 0;
        int colourValue = 0;
        bool flagA = false;
        bool flagB = false;
    };

    static constexpr float kTilePitch = 128.0f;   // layer units between tile centres
    static constexpr float kTileScale = 2.0f;     // tile images are drawn at twice their pixels
    static constexpr int kMargin = 5;             // empty places around the picture
    static constexpr int kAtlasColumns = 8;       // number atlas cells per row
    static constexpr int kAtlasMaxNumbers = 64;   // numbers the atlas holds (8 x 8 cells)
    static constexpr int kWrongOpacity = 40;      // a wrongly coloured tile, live
    static constexpr size_t kLazyLayerStart = 1024;  // first room of the highlight and coloured layers
    static constexpr int kSpriteBlock = 8;         // 64 places: one slot group of a batch's draw list
    // Tiles up to this size on screen: the grey, highlight and coloured layers may draw as grids
    // of cells (engine::SpriteBatchNode::setGrid) rather than a quad a tile, when that is cheaper.
    static constexpr float kGridCellPixels = 32.0f;
    static constexpr const char* kTileImage = "tile_normal.png";
    static constexpr const char* kHighlightImage = "tile_pressed.png";
    static constexpr const char* kNumberFont = "fonts/mag.fnt";
    static constexpr const char* kNumberStrip = "fonts/number_0.png";

    // Allocates, constructs and initialises the scene; null on failure. Deferred-release.
    static GameMainScene* createScene();
    // Framework start, then the largest zoom from the GL view.
    bool init() override;
    // Pauses the node, then saves (the engine pauses a scene that goes to the background or
    // leaves the scene graph).
    void pause() override;

    // The forms this scene registers, in registration order: its own ("game", the colouring HUD,
    // which is made current; "main"; "guide") first, then those the game's install call adds
    // (shell/GameInstall.h).
    static qel::FormRegistry& formRegistry();

    // A save name names files in the writable directory: refused only when it could name a file
    // elsewhere (empty, a path separator '/' or '\\', a NUL, or a whole name of "." or "..");
    // "a..b" is a name like any other.
    static bool isSafeSaveName(const std::string& name);

    // ---- opening a picture ---------------------------------------------------------------------
    // Opens a picture: booster uses reset, the save deleted when asked, the bootstrap with the
    // HUD, the file read and the grid and layers built. False when the scene ends up without a
    // grid (bad save name, missing, empty or malformed file, no tile, missing tile images).
    bool initTileMap(const std::string& pictureFile, const std::string& saveName, bool deleteSave);
    // The framework start-up of this scene: data files, texts, the form registry, HUD current.
    void initUI();
    // Clears a previous picture and makes sure the tile and digit images are in the texture cache.
    void funcBeforeCreateTileMap();
    // `palette` from the file's palette texts, and the HUD's colour blocks.
    void buildColor_(const std::vector<std::string>& paletteTexts);
    // `numberAtlas`: the numbers 1 to min(palette size - 1, 64) on tile images, 8 per row.
    void createTexture();
    // The square grid from the file's rows (see the header comment).
    void initTileDataVec(const std::vector<std::vector<std::string>>& rows);
    // The tile sprites and `numberLayer`.
    void createTileMap(const Tools::ParseFile::FileData& data);
    void createTileNode();
    // Switches the paper texture of every coloured tile at once; an image that does not load
    // falls back to "tex/def_.png". Paper textures of a power-of-two size are mipmapped, so the
    // pattern stays smooth however far the picture is zoomed out.
    void setTexture(const std::string& path);

    bool hasGrid() const { return baseLayer.get() != nullptr; }
    int gridRows() const { return rows_; }
    int gridColumns() const { return columns_; }
    // Null outside the grid.
    const TileData* tileAt(int row, int column) const;
    bool isInsideGrid(int row, int column) const {
        return row >= 0 && column >= 0 && row < rows_ && column < columns_;
    }
    int placeIndex(int row, int column) const { return row * columns_ + column; }
    // Grey of an uncoloured tile of a palette colour: (v, v, v), v = floor((r + g + b) / 3) x 0.44
    // + 144, at most 255.
    static engine::Color3B greyOf(const engine::Color3B& colour);
    // Position of a place's tile in layer space.
    engine::Vec2 tilePosition(int row, int column) const;

    // ---- colouring (GameMainSceneColouring.cpp) ----------------------------------------------
    // Selects colour c (ignored unless 0 <= c < palette size) and highlights its open tiles.
    void setClickColor(int colour);
    // Shows the highlight of every open tile of the colour (and hides the previous ones).
    void highlight(int colour);
    // The colouring step at a point in world coordinates; true when a tile was coloured (right
    // or wrong).
    bool clickTile(const engine::Vec2& worldPoint);
    // The place under a point in world coordinates; false when the point lies outside the grid.
    bool placeAt_(const engine::Vec2& worldPoint, int& row, int& column) const;
    // The right-or-wrong step on one place (the tap and the delayed press share it); true when the
    // place was open and got the selected colour.
    bool colourPlace_(int row, int column);
    // Colours one tile correctly with k.
    void clickColour(int colour, int row, int column);
    void computeColorCount(int colour);
    void judgeColorComplete(int colour);
    // Completion check, then the report.
    void returnData(int colour, bool boosterUsed);
    // Drawing time, score, booster accounting and the report to the host.
    void reportData_(int colour, bool boosterUsed);
    // Zooms to the next wrong tile, or tells the player there is none.
    void findError();
    // Appends a history record by the history rule (nothing in the game calls it).
    void reportData(int row, int column, int colourValue, bool flagA, bool flagB);
    // The history rule: append unless the last record has the same row, column and colour value.
    void appendHistory_(int row, int column, int colourValue, bool flagA, bool flagB);
    // Every tile is coloured correctly.
    bool isPictureComplete() const { return tileCount > 0 && progress >= 1.0f; }

    // ---- moving and scaling the layers (GameMainSceneView.cpp) -------------------------------
    // Moves the four layers (they take the base layer's scale); with makeHome the point becomes
    // `homePosition`. Nothing without a grid.
    void setTileMapPosition(float x, float y, bool makeHome);
    // The other layers follow the base layer's scale v and position; the numbers fade in.
    void scaleTileNodes_(float scale);
    // The host passes these when it opens a picture; the scene keeps its own zoom range and pan
    // factor, so they change nothing.
    void setMaxScale(float scale);
    void setLimitHeight(float limitA, float limitB);
    void setMoveScale(float factor);

    // ---- touch (GameMainSceneTouch.cpp) ------------------------------------------------------
    // Installs the all-at-once touch listener on a built grid; the scene's first touch then starts
    // with fresh gesture state.
    void interaction();
    // The listener's four callbacks. A quick tap (lifted within 10 units of where it began)
    // colours one tile or fires an armed booster; a finger held 0.09 s paints the tiles it
    // crosses (vibrating 0.2 s when vibrationEnabled); one finger moved beyond 5 units pans; two
    // fingers pinch. Touches are ignored while the replay runs; touches that begin while a booster
    // runs are ignored.
    void onTileTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTileTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onTileTouchesEnded(const std::vector<engine::Touch*>& touches);
    void onTileTouchesCancelled(const std::vector<engine::Touch*>& touches);
    // The held press at a world location turns into painting.
    void onTileDelayedPress(const engine::Vec2& location);
    // Pinch step with the first two touches: zoom between fitScale and maxScale about their
    // midpoint; zooming out draws the picture towards homePosition, reaching it at fitScale.
    void funcScale(const std::vector<engine::Touch*>& touches);
    // Pan step with the first touch's movement, by panFactor, while the picture reaches beyond
    // the bound it moves away from; at fitScale the picture stays home.
    void funcMove(const std::vector<engine::Touch*>& touches);

    // ---- progress files (GameMainSceneProgress.cpp) ------------------------------------------
    void saveToXML();
    void readFormXML();
    // Removes the grid file <writable>/<saveName>.xml (history and wrong-count files stay).
    void deleteXML(const std::string& saveName);
    // Stores 0 as the picture's drawing time.
    void clearCurrentSaveTime();
    // Tears the picture down: layers, sprites, the UI root and every colouring state.
    void clearScene();
    // Clears the colouring (drawing time 0, every tile open, counts empty), saves and tells the
    // HUD; the history stays.
    void restart();
    // Replays the history on screen: every coloured tile turns grey, then the right colours come
    // back 10 records per 0.016 s tick (n / 300 for histories over 3000 records). Draws only: the
    // colouring state is untouched.
    void showColourProcess();
    void onTileReplayTick();

    // ---- boosters (GameMainSceneBoosters.cpp) ------------------------------------------------
    // Item numbers of the boosters in use reports and gift lists.
    static constexpr int kWandItem = 1;
    static constexpr int kBombItem = 2;
    // Action tags on the scene: the running wand fill, the running bomb sweep, the hidden mode's
    // selection window.
    static constexpr int kWandActionTag = 1;
    static constexpr int kBombActionTag = 2;
    static constexpr int kSelectionWindowTag = 3;
    static constexpr float kWandTickSeconds = 0.016f;
    static constexpr float kBombTickSeconds = 0.032f;
    static constexpr float kSelectionWindowSeconds = 2.0f;
    // Rings a bomb sweep takes beyond the tapped place: the whole of any grid up to 1501 places
    // a side, or 300 in the hidden mode.
    static constexpr int kBombReach = 3000;
    static constexpr int kHiddenBombReach = 300;
    // Five colour selections made within the selection window that turn the hidden mode on.
    static constexpr int kHiddenBombSequence[5] = {3, 1, 4, 1, 5};

    // Arm or disarm the wand / the bomb for the next tap (the HUD's booster buttons).
    void useWand(bool armed);
    void useBoom(bool armed);
    // Starts the wand fill at a place: the 4-connected open tiles of colour k around it, one ring
    // of neighbours every 0.016 s (action tag 1). Refused (false, nothing starts, nothing is
    // charged) without a grid, outside it, on a done place, on a place of another colour than k,
    // or while a fill or sweep runs.
    bool colour(int colour, int row, int column);
    // Starts the bomb sweep at a place: every open tile of the tapped tile's colour, ring by ring
    // outward, one ring every 0.032 s (action tag 2), at most kBombReach rings away
    // (kHiddenBombReach in the hidden mode). Refused as the wand is.
    bool colour(int row, int column);
    // The wand step on one place: colours it when it is open and of colour k, and then gives its
    // four neighbours (row, column pairs: above, below, left, right). True when it coloured.
    bool color_(int colour, int row, int column, int neighbours[8]);
    // The bomb step on one place: colours it when it is open and of colour k, counting it under k
    // in `coloured`. Always gives the four neighbours. True when it coloured.
    bool color_(int colour, int row, int column, std::map<int, int>& coloured, int neighbours[8]);
    // One ring of the running fill / sweep (the actions' ticks).
    void onWandTick();
    void onBombTick();
    // The hidden mode's selection window closes.
    void onSelectionWindowClosed();
    // Boosters from the host: the bombs, then the wands, with the gift animation.
    void receiveGifts(int wands, int bombs);
    // Stops a running fill or sweep and frees its state, and forgets the hidden mode's pending
    // selections. Whatever stops the scene's actions (the tear-down, the replay) calls it.
    void stopBoosters();
    // The booster type (1 wand, 2 bomb) of the running fill or sweep; 0 when none runs.
    int runningBooster() const;
    // Places in the ring that the running fill's or sweep's next tick walks; 0 when none runs.
    size_t boosterRingSize() const;

    // ---- capture and timelapse (GameMainSceneCapture.cpp) ------------------------------------
    // A finished capture: the path of the written PNG.
    using CaptureDone = std::function<void(const std::string& path)>;
    // The share screen's filler, set by the share screen's code when it is built: fills the
    // popped-up "share" form for a picture (picture, save name, drawing time, score).
    using ShareFormFiller = std::function<void(cc::UIBase* form, const std::string& picture,
                                               const std::string& saveName, float drawingTime, int score)>;
    static constexpr int kCaptureSide = 512;    // captures and timelapse frames are square
    static constexpr int kFadeFrames = 20;      // the picture fades out over these
    static constexpr int kLogoFrames = 30;      // then the logo: 20 fading in, 10 shown
    static constexpr const char* kLogoImage = "logo.png";

    // Writes a 512 x 512 PNG (with alpha, upright) of the coloured layer at path: the picture
    // centred and fitted, coloured tiles in colour under the paper texture, the others in the
    // capture grey, on white. The file is written at once and replaces an earlier one atomically
    // (a failed write keeps it); done(path) follows at the next frame step, only when the file
    // was written, and never touches the scene. The on-screen picture is left as it was. False
    // when nothing was written (no grid, no GL, empty path, a write failure, called while a frame
    // is being drawn).
    bool captureOld(const std::string& path, CaptureDone done);
    // The same image drawn from the picture model through a draw node (done tiles in their
    // applied colour, without the paper texture). Nothing in the game calls it.
    bool captureOldTx(const std::string& path, CaptureDone done);
    // captureOld without a completion.
    bool captureAndClearScene(const std::string& path);
    // Draws one timelapse frame into the frame buffer and viewport that are current, cleared to
    // white, with a 512 x 512 projection: a grey picture first, then the history's colours
    // (recordsPerFrame records a frame), 20 frames fading the picture out, 30 frames of the logo,
    // then true without drawing; the next call starts a new video. True at once without a grid or
    // when GL cannot make the video's picture.
    bool videoFrame();
    // Builds videoState (the first frame's grey picture); videoFrame calls it.
    void startVideo();
    // Where the picture lies in a square frame of side pixels: the file's extent (grown to hold
    // every tile) fitted and centred.
    PictureFrame pictureFrame(float side) const;
    // Greys of an uncoloured tile in a capture: v = trunc(0.21 r + 0.52 g + 0.07 b) in floats
    // (white gives 204); and in the timelapse: (0.21 r + 0.72 g + 0.07 b) / 255, opaque.
    static engine::Color3B captureGreyOf(const engine::Color3B& colour);
    static engine::Color4F videoGreyOf(const engine::Color3B& colour);
    // Locks input, hides the HUD's controls that do not belong on the share screen, starts the
    // on-screen replay, pops up "share" and has it filled (when the share screen's form data and
    // filler exist), and closes "ask_gift". Nothing in the game calls it; the host library
    // exports it.
    void creatShareFormHandleUI(const std::string& picture, float drawingTime, int score);
    static ShareFormFiller shareFormFiller;
    // Falling-leaves particles ("piaoluo.plist") at the position, then the action once the
    // system's duration has passed. Nothing when the particle file does not load.
    void createParticle(const engine::Vec2& position, engine::FiniteTimeAction* then);
    // Wall clock in whole seconds.
    static int64_t getCurrentTime();
    void testMode() {}
    void setCallBackDelegate() {}

    // ---- tutorial (GameMainSceneGuide.cpp) ---------------------------------------------------
    // Opens the overlay "guide" and starts the tutorial over this picture (qel::GameGuideManager);
    // an earlier run is dropped. Nothing without a grid or when the overlay cannot be built.
    void startGuide();

    // ---- what the host's natives ask of the held picture scene (shell/PictureScene.h) --------
    void savePicture() override { saveToXML(); }
    void capturePicture(const std::string& path, CaptureWritten written) override { captureOld(path, std::move(written)); }
    bool drawVideoFrame() override { return videoFrame(); }
    void startTutorial() override { startGuide(); }
    // The tutorial's `completed` flag (qel::GameGuideManager).
    bool isTutorialComplete() const override { return guideCompleted_(); }

    // ==== picture model =========================================================================
    std::string saveName;
    std::vector<engine::Color3B> palette;     // index = colour number; entry 0 never a tile's
    std::vector<TileData> tiles;              // rows_ x columns_, row-major
    std::vector<uint8_t> doneFlags;           // 1: no tile, or coloured correctly
    std::vector<int32_t> appliedColours;      // 0 none, n right colour n, -n wrong colour n
    std::vector<std::vector<int32_t>> placesByColour;  // per colour number, its places in row-major order
    std::unordered_map<int, int> colourTotals;         // colour number -> tiles of that colour
    int tileCount = 0;
    engine::RefPtr<engine::SpriteBatchNode> baseLayer;
    engine::RefPtr<engine::SpriteBatchNode> highlightLayer;
    engine::RefPtr<engine::SpriteBatchNode> numberLayer;
    engine::RefPtr<engine::SpriteBatchNode> colouredLayer;
    engine::RefPtr<engine::Texture2D> numberAtlas;
    // The node the layers are added to: the HUD's "or27", or a node of this scene at the middle of
    // the visible area when the HUD has none.
    engine::RefPtr<engine::Node> pictureHolder;
    float fitScale = 1.0f;
    float maxScale = 1.0f;
    engine::Vec2 homePosition;
    engine::Size mapSize;
    int16_t pictureWidth = 0;
    int16_t pictureHeight = 0;
    int16_t cropLeft = 0;
    int16_t cropTop = 0;

    // ==== colouring =============================================================================
    int selectedColour = 5;
    engine::Color3B selectedTint;
    engine::Color3B highlightColour = engine::Color3B(0, 0, 0);
    int highlightOpacity = 51;
    std::vector<int32_t> highlightedPlaces;   // place indices whose highlight sprite is shown
    int colouredCount = 0;
    int errorCount = 0;
    float progress = 0.0f;
    std::unordered_map<int, int> doneCounts;  // colour number -> tiles coloured correctly
    std::map<int, bool> colourComplete;       // colour number -> every tile of it coloured
    bool completed = false;
    std::vector<ColourData> history;
    int errorCursor = -1;
    int32_t drawingStart = 0;
    int32_t drawingBase = 0;
    bool clickInProgress = false;

    // ==== touch, zoom and pan ===================================================================
    float panFactor = 1.2f;
    int beganTouchCount = 0;
    int movedTouchCount = 0;
    int endedTouchCount = 0;
    engine::Vec2 beganLocation;
    bool tapAllowed = true;
    bool gestureReset = false;
    bool guideActive = false;
    int numberOpacity = 0;
    bool inputLocked = false;
    bool vibrationEnabled = false;

    // ==== progress files and replay =============================================================
    bool replaying = false;
    int replayIndex = 0;
    int replayPerTick = 10;  // history records the replay draws per tick

    // ==== boosters ==============================================================================
    bool wandArmed = false;
    bool bombArmed = false;
    bool boosterRunning = false;
    bool unlimitedBombMode = false;
    // The running fill or sweep; null while none runs.
    std::unique_ptr<BoosterRun, BoosterRunDeleter> boosterRun;
    // The hidden mode: the last colour selections (at most five) and whether their window is open.
    std::vector<int> recentSelections;
    bool selectionWindowOpen = false;

    // ==== capture and timelapse =================================================================
    TileVideoState* videoState = nullptr;  // owned; freed by releaseVideoState_

protected:
    GameMainScene() = default;
    ~GameMainScene() override;
    template <class, class>
    friend class cc::CreateT;

private:
    // Hooks of the later concerns, each defined in its concern's file.
    void noteColourSelection_(int colour);                 // boosters: the hidden mode watches selections
    void reportBoosterUse_(bool pictureComplete);          // boosters: one use of the armed booster
    bool boosterActive_();                                 // boosters: a fill or sweep runs now
    // boosters: the run and the action that ticks it start
    bool startBoosterRun_(std::unique_ptr<BoosterRun, BoosterRunDeleter> run, int tag, engine::Action* ticks);
    void onGuideTileColoured_();                           // tutorial: a tile coloured by dragging
    void onGuideZoom_(float scale);                        // tutorial: the zoom step watches the scale
    void onGuideTapColoured_();                            // tutorial: a right colour by tap at the tap step
    int guideStep_() const;                                // tutorial: the step shown (1 to 5), 0 when none
    bool guideCompleted_() const;                          // tutorial: finished or skipped once
    void releaseGuide_();                                  // tutorial: this scene goes, its run with it
    void releaseVideoState_();                             // capture: frees videoState
    // capture: grid space (one unit a place, y down) into a square frame
    engine::Mat4 gridToFrame_(const PictureFrame& frame) const;
    // capture: every place as the capture shows it, premultiplied (transparent: no tile)
    std::vector<engine::Color4B> captureCells_() const;
    // capture: the coloured layer's sprites drawn into the target (GL without a cell grid)
    bool captureLayer_(engine::RenderTexture* target, const std::string& path, CaptureDone done);

    // Progress: every tile open and uncoloured, every count and map of the colouring empty.
    void resetColouring_();
    // Progress: the applied colours of the grid file, checked against the grid and the palette.
    std::vector<int32_t> readGridFile_() const;
    void readHistoryFile_();

    // The coloured sprite of a tile's place, made (hidden, in place) the first time it is asked
    // for; null for a place without a tile.
    engine::BatchSprite* colouredSprite_(int place);
    // Every place (row, column) in blocks of kSpriteBlock x kSpriteBlock, the order the grey
    // tiles and the numbers get their sprites in.
    template <class Visit>
    void forEachPlaceByBlock_(Visit visit) const;
    bool buildGrid_(const Tools::ParseFile::FileData& data);
    bool createLayers_();
    engine::Texture2D* paperTexture_(const std::string& path) const;
    void releaseGrid_();
    qel::MainForm* hud_() const;

    int rows_ = 0;
    int columns_ = 0;
};
