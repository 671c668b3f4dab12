// Creation of the dot picture scene, its forms, opening and saving a picture, the layers, drawing
// and erasing cells, the paper texture and the hint.
#include "dot/GameDotScene.h"

#include <algorithm>

#include "dot/DotForm.h"
#include "dot/DotPictureFile.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "shell/SceneGlobals.h"
#include "tile/TexManager.h"

namespace qel {
namespace {

const char* kPictureFolder = "dot/";
const char* kHintForm = "item";
const char* kHintBox = "or2";
const char* kHintClose = "or3";
const char* kHintAnimation = "guidance";
const float kHintDrop = 100.0f;
// Cells a side (and the layers' margin) that a new grid of design width is fitted with.
const float kFitMargin = 1280.0f;
// Caps the smallest zoom at 18 / side, so a 36-cell grid has a cap of 0.5.
const float kMaxMinScaleCells = 18.0f;

// Falls back to the default texture when the name is refused or its image does not load; null
// means that the default failed too. The name test comes first, so a refused name never reaches
// the image loader.
engine::Texture2D* loadTexture(const std::string& path) {
    // Only asset names: a stored setting never makes the scene read an arbitrary file.
    engine::Image image;
    if (!cc::isSafeAssetName(path) || !image.initWithImageFile(path)) {
        if (!image.initWithImageFile(TexManager::kDefaultTexture)) return nullptr;
    }
    return engine::Texture2D::createWithImage(image);
}

}  // namespace

// The position in this table is the value kept in cells and in the picture files, so reordering
// entries would recolour stored pictures. New dots take indices 0..23 only.
const std::array<engine::Color3B, GameDotScene::kPaletteSize>& GameDotScene::paletteColours() {
    static const std::array<engine::Color3B, kPaletteSize> colours = {{
        {214, 34, 34},   {34, 174, 214},  {214, 114, 34},  {214, 123, 34},  {214, 165, 34},  {34, 55, 214},
        {214, 208, 34},  {102, 34, 214},  {157, 214, 34},  {165, 34, 214},  {46, 214, 34},   {214, 34, 195},
        {34, 214, 208},  {214, 34, 102},  {0, 0, 0},       {141, 141, 141}, {213, 209, 209}, {203, 192, 192},
        {185, 163, 163}, {164, 131, 131}, {132, 83, 83},   {97, 49, 49},    {70, 32, 32},    {48, 8, 8},
    }};
    return colours;
}

FormRegistry& GameDotScene::formRegistry() {
    // The dot HUD first; the dot share screen and its pop-ups are added by the game's install call.
    static FormRegistry registry = [] {
        FormRegistry r;
        r.add(kHudForm, &createFormOf<DotForm>);
        return r;
    }();
    return registry;
}

// ---- life cycle ---------------------------------------------------------------------------------

bool GameDotScene::init() {
    palette = paletteColours();
    if (!cc::BaseScene::init()) return false;
    initSceneFramework(this, true);
    formRegistry().registerWith(cc::UIManager::getInstance());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    saveDir = writable + kPictureFolder;
    if (!files->isDirectoryExist(saveDir) && !files->createDirectory(saveDir)) {
        // The files then lie in the writable directory itself, their names starting with "dot".
        saveDir = writable + "dot";
    }
    // Failing to create the folder does not fail the scene, since saveDir has its fallback by
    // then.
    return true;
}

GameDotScene::~GameDotScene() {
    video.reset();
    TexManager* textures = TexManager::getInstance();
    // A replaced scene can be destroyed after its successor has opened, so the pointer is cleared
    // only while it still names this scene. Clearing it unconditionally would detach the
    // successor.
    if (textures->dotScene == this) textures->dotScene = nullptr;
    clearIfPointsTo(dotScene_, this);
}

void GameDotScene::pause() {
    cc::BaseScene::pause();
    save();
    // Finger counts from before the pause must not carry over into the gesture that follows it.
    gestureReset = true;
}

// ---- opening and saving -----------------------------------------------------------------------------

uint32_t GameDotScene::init(int gridSize, unsigned id) {
    // Reads the file first, sizes the per-cell arrays from it, builds the layers, and then puts
    // the stored dots back through clickTile_. Touch handling, the HUD and the holder's parent
    // come last.
    if (hasPicture()) return pictureId;  // a scene holds one picture for its life
    const int requested = std::clamp(gridSize, 1, kMaxSide);
    // Starts as an empty grid of the clamped size (0 becomes 1, 500 becomes 181). readPicture
    // changes it only on success, so a missing or damaged file leaves this empty grid in use.
    dotfile::DotPicture picture = dotfile::emptyPicture(requested);
    if (id != 0) {
        pictureId = id;
        const dotfile::ReadResult read = dotfile::readPicture(dotfile::picturePath(saveDir, id), picture);
        if (read == dotfile::ReadResult::Broken) {
            engine::log("GameDotScene: the picture file of %u is damaged; it opens empty", id);
            // An empty picture has no stored dots to draw below, so no clickTile_ call clears this
            // flag during opening.
            keepBrokenFile_ = true;
        }
    } else {
        pictureId = dotfile::takeNextId(saveDir);
    }
    // A stored picture's side wins over the requested one: a file of side 20 opened with gridSize
    // 40 gives 20 x 20 cells. From here hasPicture() is true, which clickTile_ requires.
    side = picture.side;
    // The cells start empty instead of being copied from the file, because clickTile_ refuses an
    // occupied cell; copied values would leave those dots without sprites.
    cells.assign(size_t(side) * size_t(side), dotfile::kEmpty);
    history = std::move(picture.history);
    dotSprites.assign(cells.size(), kNoSprite);
    if (!buildLayers_()) {
        engine::log("GameDotScene: the layers cannot be built");
    }

    // The stored dots, without touching the history read with them.
    const bool erasing = eraser;
    // clickTile_ erases instead of drawing while the eraser is on, so it is switched off for the
    // loop and put back afterwards.
    eraser = false;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const int16_t v = picture.cells[size_t(r) * size_t(side) + size_t(c)];
            if (v >= 0) clickTile_(r, c, v, false);
        }
    }
    eraser = erasing;

    interaction_();
    TexManager::getInstance()->dotScene = this;
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->runWithFormByName(kHudForm, 0);
    if (DotForm* hud = ui->getFormByName<DotForm*>(kHudForm, 0)) {
        hud->createColorBlocks(std::vector<engine::Color3B>(palette.begin(), palette.end()));
    }
    // Must follow the HUD's start above, because the holder is looked up inside the HUD form;
    // earlier, the fallback parent would be used.
    placeHolder_();
    return pictureId;
}

bool GameDotScene::buildLayers_() {
    // Needs cells sized already: each batch gets one slot per cell, 1600 for a side of 40.
    const size_t capacity = cells.size();
    const float extent = kCellPitch * float(side);
    dotTexture_ = loadTexture(TexManager::getInstance()->getDotTexture());
    if (dotTexture_) dotLayer = engine::SpriteBatchNode::createWithTexture(dotTexture_.get(), capacity);
    engine::Texture2D* background = engine::TextureCache::getInstance()->addImage(kBackgroundImage);
    if (background) {
        background->setAntiAliasTexParameters();
        backgroundLayer = engine::SpriteBatchNode::createWithTexture(background, capacity);
    }
    holder = engine::Node::create();
    holder->setContentSize(engine::Size(extent, extent));
    // With the anchor in the middle, zoom works around the centre of the grid, and homePosition is
    // where that centre rests.
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->setPosition(homePosition);

    // The smallest zoom shows the whole grid with a margin in the design and frame widths, and
    // never more than 18 cells' worth of zoom-out per cell.
    minScale = kMaxMinScaleCells / float(side);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        // For a side of 40 the extent is 5120 and the span 6400. A design and frame width of 640
        // each give 0.1, which is below the cap of 18 / 40 = 0.45, so minScale becomes 0.1.
        const float span = extent + kFitMargin;
        minScale = std::min({minScale, view->getDesignResolutionSize().width / span, view->getFrameSize().width / span});
    }
    holder->setScale(minScale);

    if (backgroundLayer) {
        backgroundLayer->setContentSize(engine::Size(extent, extent));
        holder->addChild(backgroundLayer.get());
        const engine::Size texel = background->getContentSize();
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                engine::BatchSprite* cell = backgroundLayer->addSprite();
                cell->setPosition(cellCentre(r, c));
                // Stretches the whole image over one cell: a 64-unit texture is scaled by 2. The
                // size test avoids dividing by zero.
                if (texel.width > 0 && texel.height > 0) cell->setScale(kCellPitch / texel.width, kCellPitch / texel.height);
            }
        }
    }
    if (dotLayer) {
        // Added after the background so that the dots lie over the cells; the shared program is
        // set on the batch, so all dots use it.
        dotLayer->setContentSize(engine::Size(extent, extent));
        dotLayer->setGLProgram(TexManager::paperMixProgram());
        holder->addChild(dotLayer.get());
    }
    return dotLayer && backgroundLayer;
}

void GameDotScene::placeHolder_() {
    // Can be called again: a holder already under the right parent stays where it is.
    if (!holder) return;
    cc::UIBase* hud = cc::UIManager::getInstance()->getFormByName(kHudForm, 0);
    engine::Node* parent = hud ? hud->findChildByName(DotForm::kLayout, kHolderControl) : nullptr;
    if (!parent) {
        // Without the HUD's holder the picture still needs a parent whose origin is the middle of
        // the visible area.
        if (holder->getParent()) return;
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        engine::Node* centre = engine::Node::create();
        centre->setPosition(director->getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
        addChild(centre);
        centre->addChild(holder.get());
        return;
    }
    if (holder->getParent() != parent) parent->addChild(holder.get());
}

void GameDotScene::closePicture() {
    // The order matters: save() does nothing once closed_ is set, so the last dots would be lost
    // the other way round.
    save();
    closed_ = true;
}

void GameDotScene::save() {
    // Besides a scene without a picture, this holds back a damaged file the player has not drawn
    // over and a picture that another scene has taken over.
    if (!hasPicture() || keepBrokenFile_ || closed_) return;
    dotfile::DotPicture picture;
    picture.side = side;
    picture.cells = cells;
    picture.history = history;
    if (!dotfile::writePicture(dotfile::picturePath(saveDir, pictureId), picture)) {
        engine::log("GameDotScene: the picture %u cannot be written", pictureId);
    }
}

// ---- cells --------------------------------------------------------------------------------------------

engine::Vec2 GameDotScene::cellCentre(int row, int column) {
    return engine::Vec2(kCellPitch * float(column) + kCellPitch / 2, kCellPitch * float(row) + kCellPitch / 2);
}

engine::BatchSprite* GameDotScene::dotSprite_(size_t cell) const {
    if (!dotLayer || cell >= dotSprites.size() || dotSprites[cell] == kNoSprite) return nullptr;
    return dotLayer->getSpriteAt(dotSprites[cell]);
}

bool GameDotScene::cellAt(const engine::Vec2& worldPoint, int& row, int& column) const {
    if (!hasPicture() || !backgroundLayer) return false;
    // Going through the layer's node space takes the holder's zoom and pan into account.
    const engine::Vec2 p = backgroundLayer->convertToNodeSpace(worldPoint);
    // Truncation toward zero, so the strip just left of (or below) the grid hits its first cells.
    if (!(p.x > -kCellPitch) || !(p.y > -kCellPitch)) return false;
    // With a side of 40, x = 300 gives 2.34 and column 2, x = -50 gives -0.39 and column 0, and x
    // = 5120 gives 40 and is refused. The negated comparisons also refuse NaN, before the
    // conversion to int.
    const float c = p.x / kCellPitch, r = p.y / kCellPitch;
    if (!(c < float(side)) || !(r < float(side))) return false;
    column = int(c);
    row = int(r);
    return true;
}

void GameDotScene::clickTile_(int row, int column, int colour, bool record) {
    if (!hasPicture() || row < 0 || column < 0 || row >= side || column >= side) return;
    // Row-major index: row 2, column 3 on a side of 40 is cell 83.
    const size_t k = size_t(row) * size_t(side) + size_t(column);
    if (!eraser) {
        // An occupied cell is not repainted; it has to be erased first. This also keeps each cell
        // in the history at most once.
        if (cells[k] != dotfile::kEmpty || colour < 0 || colour >= kPaletteSize || !dotLayer) return;
        engine::BatchSprite* dot = dotLayer->addSprite();
        if (!dot) return;
        const engine::Size texel = dotTexture_ ? dotTexture_->getContentSize() : engine::Size();
        dot->setPosition(cellCentre(row, column));
        if (texel.width > 0 && texel.height > 0) dot->setScale(kCellPitch / texel.width, kCellPitch / texel.height);
        dot->setColor(palette[size_t(colour)]);
        // The slot is the only link from a cell to its sprite; erasing and setTexture find the dot
        // through it, so it must stay valid while other dots come and go.
        dotSprites[k] = dot->getIndex();
        cells[k] = int16_t(colour);
        // The largest index is 181 x 181 - 1 = 32760, which still fits an int16.
        if (record) history.push_back(int16_t(k));
    } else {
        if (cells[k] == dotfile::kEmpty) return;
        if (engine::BatchSprite* dot = dotSprite_(k)) dotLayer->removeSprite(dot);
        dotSprites[k] = kNoSprite;
        cells[k] = dotfile::kEmpty;
        // Done whatever record says, because a history entry must name a cell that holds a dot for
        // the saved file to be readable.
        history.erase(std::remove(history.begin(), history.end(), int16_t(k)), history.end());
    }
    // The player changed the picture: from now on it is saved, over a damaged file too.
    keepBrokenFile_ = false;
}

// ---- paper texture ------------------------------------------------------------------------------------

void GameDotScene::setTexture(const std::string& path) {
    if (!dotTexture_) return;
    engine::Image image;
    if (!cc::isSafeAssetName(path) || !image.initWithImageFile(path)) {
        if (!image.initWithImageFile(TexManager::kDefaultTexture)) return;
    }
    const engine::Size before = dotTexture_->getContentSize();
    // Refilling the existing object keeps the batch and everyone else sharing the pointer on the
    // new image without being told.
    if (!dotTexture_->initWithImage(image)) return;
    const engine::Size after = dotTexture_->getContentSize();
    // With an unchanged size the rectangles and scales of the sprites still fit, so nothing per
    // dot is needed.
    if (before.width == after.width && before.height == after.height) return;
    // Sprites show the whole texture: another size needs the new rectangle and scale.
    const engine::Rect whole(engine::Vec2(), after);
    for (uint32_t slot : dotSprites) {
        if (slot == kNoSprite) continue;
        if (engine::BatchSprite* dot = dotLayer->getSpriteAt(slot)) {
            dot->setTextureRect(whole);
            // Keeps each dot exactly one cell large: going from a 64-unit to a 256-unit texture
            // changes the scale from 2 to 0.5.
            if (after.width > 0 && after.height > 0) dot->setScale(kCellPitch / after.width, kCellPitch / after.height);
        }
    }
}

engine::Texture2D* GameDotScene::getTexture() const { return dotLayer ? dotLayer->getTexture() : nullptr; }

// ---- hint -----------------------------------------------------------------------------------------------

void GameDotScene::startGuide() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (cc::UIBase* hint = ui->popUpFormByName(kHintForm, false)) {
        if (auto* box = hint->findChildByName<cc::UIAniBox*>(kHintForm, kHintBox)) {
            box->setPositionY(box->getPositionY() - kHintDrop);
            box->setAnimationID(kHintAnimation, 0, 0, true, 0);
        }
        // The pop-up has no class of its own: its button closes it through its out action.
        if (cc::UIBase* close = hint->findChildByName(kHintForm, kHintClose)) {
            // The callback holds a bare pointer to the pop-up, so it checks this token first and
            // does nothing once the form is gone.
            cc::LifeGuard guard = hint->getLifeToken();
            close->setTouchEndCallback([guard, hint](cc::UIBase*) {
                if (!guard.expired()) hint->runOutAction();
            });
        }
    }
    // Set on every call, whether or not the pop-up appeared, so isGuideComplete() means that the
    // hint was started.
    engine::UserDefault::getInstance()->setBoolForKey(kGuideKey, true);
}

bool GameDotScene::isGuideComplete() const { return engine::UserDefault::getInstance()->getBoolForKey(kGuideKey, false); }

void GameDotScene::createEffect_(const engine::Vec2& point) {
    engine::log("GameDotScene: a particle burst at (%.1f, %.1f) is not drawn in this build", point.x, point.y);
}

}  // namespace qel
