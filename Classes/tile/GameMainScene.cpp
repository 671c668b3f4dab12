// Creation of the tile picture scene, opening a picture, the grid, the layers and the paper
// texture.
#include "tile/GameMainScene.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"
#include "tile/GuideForm.h"
#include "tile/MainForm.h"
#include "tile/MainPageForm.h"
#include "tile/TexManager.h"

namespace {

const char* kHudForm = "game";
const char* kHudLayout = "game";
const char* kPictureHolderControl = "or27";
const char* kHiddenControl = "or28";

// A cell text read as a decimal number in the manner of atoi (leading blanks, optional sign,
// digits up to the first other character, 0 without digits), clamped to the int range instead of
// overflowing.
int cellNumber(const std::string& text) {
    const char* p = text.c_str();
    errno = 0;
    long value = std::strtol(p, nullptr, 10);
    if (errno == ERANGE || value > INT_MAX) return value < 0 ? INT_MIN : INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A palette text as an unsigned hexadecimal number: leading blanks skipped, optional "0x", digits
// up to the first other character, low 32 bits kept; no digits gives 0 (black).
unsigned int paletteValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

// Places of a file that become tiles: cells whose number lies in 1 .. palette size - 1.
bool isTileNumber(int value, size_t paletteSize) { return value > 0 && static_cast<size_t>(value) < paletteSize; }

}  // namespace

// ---- creation -----------------------------------------------------------------------------------

GameMainScene* GameMainScene::createScene() { return create(); }

bool GameMainScene::init() {
    if (!cc::BaseScene::init()) return false;
    // The largest zoom shows one design unit per frame pixel on a frame wider than the design.
    maxScale = 1.0f;
    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) {
        const float frameWidth = view->getFrameSize().width;
        const float winWidth = director->getWinSize().width;
        if (frameWidth > winWidth && frameWidth > 0) maxScale = winWidth / frameWidth;
    }
    return true;
}

GameMainScene::~GameMainScene() {
    releaseVideoState_();
    releaseGuide_();
    qel::GameDataManager::getInstance()->forgetScene(this);
    qel::clearIfPointsTo(_gameMainScene, this);
}

void GameMainScene::pause() {
    cc::BaseScene::pause();
    saveToXML();
    gestureReset = true;
}

qel::FormRegistry& GameMainScene::formRegistry() {
    // The forms of the screens shown over a tile picture: the colouring HUD first, the preview
    // page ("main") and the tutorial overlay ("guide"); the leaderboard forms and the share
    // screen with its pop-ups are added by the game's install call.
    static qel::FormRegistry registry = [] {
        qel::FormRegistry r;
        r.add(kHudForm, &qel::createFormOf<qel::MainForm>);
        r.add("main", &qel::createFormOf<qel::MainPageForm>);
        r.add("guide", &qel::createFormOf<qel::GuideForm>);
        return r;
    }();
    return registry;
}

bool GameMainScene::isSafeSaveName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('\0') != std::string::npos) return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

qel::MainForm* GameMainScene::hud_() const { return qel::GameDataManager::getInstance()->mainForm; }

const GameMainScene::TileData* GameMainScene::tileAt(int row, int column) const {
    if (!isInsideGrid(row, column) || tiles.empty()) return nullptr;
    return &tiles[static_cast<size_t>(placeIndex(row, column))];
}

engine::Vec2 GameMainScene::tilePosition(int row, int column) const {
    return engine::Vec2(column * kTilePitch + kTilePitch / 2, (rows_ - 1 - row) * kTilePitch + kTilePitch / 2);
}

engine::Color3B GameMainScene::greyOf(const engine::Color3B& colour) {
    const int mean = (int(colour.r) + int(colour.g) + int(colour.b)) / 3;
    const int v = std::min(255, static_cast<int>(mean * 0.44 + 144));
    return engine::Color3B(uint8_t(v), uint8_t(v), uint8_t(v));
}

// ---- opening a picture -------------------------------------------------------------------------

bool GameMainScene::initTileMap(const std::string& pictureFile, const std::string& name, bool deleteSave) {
    inputLocked = false;
    qel::GameDataManager::getInstance()->resetItemUsed();
    // The save name becomes part of file paths in the writable directory: a name that could
    // reach elsewhere opens no picture and touches no file.
    const bool nameAccepted = isSafeSaveName(name);
    if (nameAccepted && deleteSave) {
        saveName = name;
        clearCurrentSaveTime();
        deleteXML(name);
    }
    initUI();
    if (!nameAccepted) return false;
    saveName = name;
    funcBeforeCreateTileMap();

    const Tools::ParseFile::FileData data = Tools::ParseFile::getInstance()->readFile(pictureFile);
    if (data.rows.empty()) return false;
    return buildGrid_(data);
}

void GameMainScene::initUI() {
    initSceneFramework(this, true);
    cc::UIManager* ui = cc::UIManager::getInstance();
    formRegistry().registerWith(ui);
    ui->runWithFormByName(kHudForm, 0);
}

void GameMainScene::funcBeforeCreateTileMap() {
    clearScene();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const char* image : {kTileImage, kNumberStrip}) cache->addImage(image);
}

bool GameMainScene::buildGrid_(const Tools::ParseFile::FileData& data) {
    // A picture needs at least one tile: without one there is nothing to colour and no progress to
    // divide by.
    size_t tileCells = 0;
    for (const auto& row : data.rows)
        for (const std::string& cell : row)
            if (isTileNumber(cellNumber(cell), data.colours.size())) ++tileCells;
    if (tileCells == 0) return false;
    // The tile images must load, or there is nothing to draw with.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (!cache->addImage(kTileImage) || !cache->addImage(kHighlightImage) || !paperTexture_(qel::TexManager::getInstance()->current))
        return false;

    qel::GameDataManager* gameData = qel::GameDataManager::getInstance();
    gameData->scene = this;
    gameData->colourDoneCounts.clear();
    buildColor_(data.colours);
    createTexture();
    initTileDataVec(data.rows);

    const size_t places = tiles.size();
    doneFlags.assign(places, 1);
    appliedColours.assign(places, 0);
    tileCount = 0;
    for (size_t i = 0; i < places; ++i) {
        if (tiles[i].colour > 0 && static_cast<size_t>(tiles[i].colour) < palette.size()) {
            doneFlags[i] = 0;
            ++tileCount;
        }
    }
    mapSize = engine::Size(columns_ * kTilePitch, rows_ * kTilePitch);
    if (!createLayers_()) {
        releaseGrid_();
        gameData->forgetScene(this);
        return false;
    }

    // Fit: the whole grid on the screen, never more than 13 places across the smaller zoom.
    engine::Director* director = engine::Director::getInstance();
    engine::Size design = director->getWinSize();
    engine::Size frame = design;
    if (engine::GLView* view = director->getOpenGLView()) {
        design = view->getDesignResolutionSize();
        frame = view->getFrameSize();
    }
    const float gridWidth = columns_ * kTilePitch;
    fitScale = 13.0f / static_cast<float>(std::max(rows_, columns_));
    if (design.width > 0) fitScale = std::min(fitScale, design.width / gridWidth);
    if (frame.width > 0) fitScale = std::min(fitScale, frame.width / gridWidth);
    // The zoom range is [fitScale, maxScale]: a small grid on a wide frame would otherwise get a
    // largest zoom below its smallest.
    maxScale = std::max(maxScale, fitScale);

    const engine::Size visible = director->getVisibleSize();
    homePosition = engine::Vec2(visible.width / 2, mapSize.height / 2 + visible.height / 6);
    for (engine::SpriteBatchNode* layer : {baseLayer.get(), highlightLayer.get(), colouredLayer.get()}) {
        layer->setScale(fitScale);
        layer->setPosition(homePosition);
    }

    qel::MainForm* form = cc::UIManager::getInstance()->getFormByName<qel::MainForm*>(kHudForm, 0);
    engine::Node* holder = form ? form->findChildByName(kHudLayout, kPictureHolderControl) : nullptr;
    if (!holder) {
        // Without the HUD's holder the layers still need a parent whose origin is the middle of
        // the visible area.
        holder = engine::Node::create();
        const engine::Vec2 origin = director->getVisibleOrigin();
        holder->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
        addChild(holder);
    }
    pictureHolder = holder;
    holder->addChild(baseLayer.get());
    createTileMap(data);
    holder->addChild(numberLayer.get());
    holder->addChild(highlightLayer.get());
    holder->addChild(colouredLayer.get());
    if (form) {
        if (cc::UIBase* hidden = form->findChildByName(kHudLayout, kHiddenControl)) hidden->setVisible(false);
    }
    interaction();
    return true;
}

void GameMainScene::buildColor_(const std::vector<std::string>& paletteTexts) {
    palette.assign(paletteTexts.size(), engine::Color3B(0, 0, 0));
    for (size_t i = 0; i < paletteTexts.size(); ++i) {
        int r = 0, g = 0, b = 0, a = 0;
        Tools::Tool::getInstance()->get_RGBA(paletteValue(paletteTexts[i]), r, g, b, a);
        palette[i] = engine::Color3B(uint8_t(r), uint8_t(g), uint8_t(b));
    }
    if (auto* form = cc::UIManager::getInstance()->getFormByName<qel::MainForm*>(kHudForm, 0))
        form->createColorBlocks(palette);
}

void GameMainScene::createTexture() {
    numberAtlas.reset();
    const int numbers = std::min(static_cast<int>(palette.size()) - 1, kAtlasMaxNumbers);
    const int height = palette.size() < 33 ? 512 : 1024;
    engine::RenderTexture* target = engine::RenderTexture::create(kAtlasColumns * int(kTilePitch), height);
    if (!target) return;
    engine::RefPtr<engine::Node> cells(engine::Node::create());
    for (int k = 1; k <= numbers; ++k) {
        const int i = k - 1;
        const engine::Vec2 at(float(i % kAtlasColumns) * kTilePitch + kTilePitch / 2,
                              float(i / kAtlasColumns) * kTilePitch + kTilePitch / 2);
        if (engine::Sprite* tile = engine::Sprite::create(kTileImage)) {
            tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            tile->setScale(kTileScale);
            tile->setPosition(at);
            cells->addChild(tile, 1);
        }
        if (engine::Label* number = engine::Label::createWithBMFont(kNumberFont, std::to_string(k))) {
            number->setColor(engine::Color3B(52, 52, 52));
            number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            number->setBMFontSize(k < 10 ? 71.4f : 67.4f);
            number->setPosition(at);
            cells->addChild(number, 2);
        }
    }
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(cells.get());
    target->end();
    if (engine::Texture2D* texture = target->getTexture()) {
        texture->setAntiAliasTexParameters();
        numberAtlas = texture;
    }
}

void GameMainScene::initTileDataVec(const std::vector<std::vector<std::string>>& fileRows) {
    tiles.clear();
    placesByColour.assign(palette.size(), {});
    rows_ = columns_ = 0;
    pictureHeight = static_cast<int16_t>(fileRows.size());
    pictureWidth = static_cast<int16_t>(fileRows.empty() ? 0 : fileRows[0].size());

    // Bounding box of the numbered cells (any text but "0", the empty text included).
    int top = -1, bottom = -1, left = INT_MAX, right = -1;
    for (size_t r = 0; r < fileRows.size(); ++r) {
        for (size_t c = 0; c < fileRows[r].size(); ++c) {
            if (fileRows[r][c] == "0") continue;
            if (top < 0) top = int(r);
            bottom = int(r);
            left = std::min(left, int(c));
            right = std::max(right, int(c));
        }
    }
    if (top < 0) return;

    const int h = bottom - top + 1, w = right - left + 1;
    const int side = std::max(h, w);
    const int leftFill = (side - w + 1) / 2, topFill = (side - h + 1) / 2;
    cropLeft = static_cast<int16_t>(left - (leftFill + kMargin));
    cropTop = static_cast<int16_t>(top - (topFill + kMargin));
    rows_ = columns_ = side + 2 * kMargin;
    tiles.assign(static_cast<size_t>(rows_) * columns_, TileData());

    // Grid place (row, column) holds file cell (cropTop + row, cropLeft + column) where that lies
    // inside the box; everything else is fill or margin.
    for (int r = top; r <= bottom; ++r) {
        const int gridRow = r - cropTop;
        const std::vector<std::string>& cells = fileRows[size_t(r)];
        for (int c = left; c <= right && c < int(cells.size()); ++c) {
            const int value = cellNumber(cells[size_t(c)]);
            if (!isTileNumber(value, palette.size())) continue;
            const int index = placeIndex(gridRow, c - cropLeft);
            tiles[size_t(index)].colour = static_cast<int8_t>(value);
        }
    }
    // Per-colour place lists in row-major order, so that a colour's highlight walks only its own
    // places.
    for (int i = 0; i < rows_ * columns_; ++i) {
        const int colour = tiles[size_t(i)].colour;
        if (colour > 0) placesByColour[size_t(colour)].push_back(i);
    }
}

engine::Texture2D* GameMainScene::paperTexture_(const std::string& path) const {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = nullptr;
    // Only asset names: a stored setting never makes the scene read an arbitrary file.
    if (cc::isSafeAssetName(path)) texture = cache->addImage(path);
    if (!texture) texture = cache->addImage(qel::TexManager::kDefaultTexture);
    // Every coloured tile shows the whole texture: zoomed out over a large picture a tile is a
    // few pixels, and without mipmaps the pattern aliases into stray lines across the picture.
    if (texture && !texture->hasMipmaps()) texture->generateMipmap();
    return texture;
}

bool GameMainScene::createLayers_() {
    // Every tile has its grey sprite from the start. The highlight and the coloured layer get a
    // tile's sprite only once it first shows (tileSprite_), so they start small and grow.
    baseLayer = engine::SpriteBatchNode::create(kTileImage, size_t(std::max(tileCount, 1)));
    highlightLayer = engine::SpriteBatchNode::create(kHighlightImage, kLazyLayerStart);
    engine::Texture2D* paper = paperTexture_(qel::TexManager::getInstance()->current);
    if (paper) colouredLayer = engine::SpriteBatchNode::createWithTexture(paper, kLazyLayerStart);
    if (!baseLayer || !highlightLayer || !colouredLayer) return false;
    colouredLayer->setGLProgram(qel::TexManager::paperMixProgram());
    engine::SpriteBatchNode::GridDef grid;
    grid.columns = columns_;
    grid.rows = rows_;
    grid.pitch = kTilePitch;
    grid.maxCellPixels = kGridCellPixels;
    for (engine::SpriteBatchNode* layer : {baseLayer.get(), highlightLayer.get(), colouredLayer.get()}) {
        layer->setContentSize(mapSize);
        layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Tiles never overlap: a tile that starts or stops showing costs its layer a few bytes.
        layer->setDrawInAnyOrder(true);
        // Zoomed out until tiles are a few pixels, a layer is drawn as one grid of cells.
        grid.mix = layer == colouredLayer.get() ? engine::direct::CellMix::MixToWhite : engine::direct::CellMix::Modulate;
        grid.patternAlphaMultiplies = layer == colouredLayer.get();
        layer->setGrid(grid);
    }
    return true;
}

void GameMainScene::createTileMap(const Tools::ParseFile::FileData&) { createTileNode(); }

template <class Visit>
void GameMainScene::forEachPlaceByBlock_(Visit visit) const {
    // Blocks of kSpriteBlock x kSpriteBlock places from the bottom-left, each walked row by row
    // from its bottom row: neighbouring tiles get neighbouring slots in their batch, so a batch's
    // slot groups (engine::BatchDrawList) are squares of the picture and culling to the view,
    // once zoomed in, is close to exact whatever the picture's width.
    for (int top = rows_ - 1; top >= 0; top -= kSpriteBlock) {
        for (int left = 0; left < columns_; left += kSpriteBlock) {
            for (int r = top; r > top - kSpriteBlock && r >= 0; --r)
                for (int c = left; c < left + kSpriteBlock && c < columns_; ++c) visit(r, c);
        }
    }
}

void GameMainScene::createTileNode() {
    std::vector<engine::Color3B> greys(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) greys[i] = greyOf(palette[i]);

    colourTotals.clear();
    forEachPlaceByBlock_([&](int r, int c) {
        TileData& tile = tiles[size_t(placeIndex(r, c))];
        if (tile.colour <= 0) return;
        tile.baseSprite = baseLayer->addSprite();
        tile.baseSprite->setColor(greys[size_t(tile.colour)]);
        tile.baseSprite->setScale(kTileScale);
        tile.baseSprite->setPosition(tilePosition(r, c));
        ++colourTotals[tile.colour];
    });
    qel::GameDataManager::getInstance()->colourTotalCounts = colourTotals;

    // The numbers, cut from the atlas: cell c - 1, 8 to a row. Render textures are stored bottom
    // row first, so the cells are flipped back. Without an atlas the numbers stay blank.
    engine::Texture2D* atlas = numberAtlas ? numberAtlas.get() : baseLayer->getTexture();
    numberLayer = engine::SpriteBatchNode::createWithTexture(atlas, size_t(std::max(tileCount, 1)));
    numberLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    numberLayer->setDrawInAnyOrder(true);
    numberLayer->setContentSize(baseLayer->getContentSize());
    numberLayer->setScale(baseLayer->getScale());
    numberLayer->setPosition(baseLayer->getPosition());
    if (numberAtlas) {
        forEachPlaceByBlock_([&](int r, int c) {
            TileData& tile = tiles[size_t(placeIndex(r, c))];
            if (tile.colour <= 0 || tile.colour > kAtlasMaxNumbers) return;
            const int cell = tile.colour - 1;
            const engine::Rect rect(float(cell % kAtlasColumns) * kTilePitch, float(cell / kAtlasColumns) * kTilePitch,
                                    kTilePitch, kTilePitch);
            tile.numberSprite = numberLayer->addSprite(rect);
            tile.numberSprite->setPosition(tilePosition(r, c));
            tile.numberSprite->setFlippedY(true);
        });
    }
    numberLayer->setCascadeColorEnabled(true);
    numberLayer->setCascadeOpacityEnabled(true);
    numberLayer->setOpacity(0);
    numberLayer->setVisible(false);

    engine::TextureCache::getInstance()->removeUnusedTextures();
}

engine::BatchSprite* GameMainScene::colouredSprite_(int place) {
    TileData& tile = tiles[size_t(place)];
    if (!tile.colouredSprite && tile.colour > 0 && colouredLayer) {
        engine::BatchSprite* sprite = colouredLayer->addSprite();
        sprite->setPosition(tilePosition(place / columns_, place % columns_));
        sprite->setVisible(false);
        sprite->setScale(kTileScale);
        tile.colouredSprite = sprite;
    }
    return tile.colouredSprite;
}

void GameMainScene::setTexture(const std::string& path) {
    if (!colouredLayer) return;
    engine::Texture2D* texture = paperTexture_(path);
    if (!texture) return;
    engine::Texture2D* previous = colouredLayer->getTexture();
    const bool sameSize = previous && previous->getContentSize().width == texture->getContentSize().width &&
                          previous->getContentSize().height == texture->getContentSize().height;
    colouredLayer->setTexture(texture);
    if (sameSize) return;
    // The sprites show the whole texture: a texture of another size needs the new rectangle.
    const engine::Rect whole(engine::Vec2(), texture->getContentSize());
    for (TileData& tile : tiles)
        if (tile.colouredSprite) tile.colouredSprite->setTextureRect(whole);
}

void GameMainScene::releaseGrid_() {
    baseLayer.reset();
    highlightLayer.reset();
    numberLayer.reset();
    colouredLayer.reset();
    numberAtlas.reset();
    tiles.clear();
    doneFlags.clear();
    appliedColours.clear();
    placesByColour.clear();
    colourTotals.clear();
    tileCount = 0;
    rows_ = columns_ = 0;
}
