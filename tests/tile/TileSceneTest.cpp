// The tile picture scene: opening a picture, the square grid, greys, the number atlas, the layers
// and their draw calls, the paper texture, and the scene without a grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"
#include "support/GLTestSupport.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"
#include "tile/TexManager.h"
#include "tile/TilePictureOpener.h"

using tiletest::pictureText;

namespace {

struct TileScene : tiletest::TileTest {
    // Writes the 3 x 4 example with colours 1 red and 2 green as `name`; returns its path.
    std::string writeExample(const std::string& name) {
        return writePicture(name, pictureText(tiletest::kExampleRows, {"FF0000", "00FF00"}));
    }
};

}  // namespace

TEST_F(TileScene, ThreeByFourExampleGivesA13By13GridCroppedAtMinusFive) {
    GameMainScene* scene = openScene(writePicture("ex.txt", pictureText(tiletest::kExampleRows, {"FF0000", "FFFFFF"})));
    ASSERT_TRUE(scene->hasGrid());
    EXPECT_EQ(scene->gridRows(), 13);
    EXPECT_EQ(scene->gridColumns(), 13);
    EXPECT_EQ(scene->cropLeft, -5);
    EXPECT_EQ(scene->cropTop, -5);
    EXPECT_EQ(scene->pictureWidth, 4);
    EXPECT_EQ(scene->pictureHeight, 3);
    EXPECT_EQ(scene->mapSize.width, 13 * 128.0f);
    EXPECT_EQ(scene->mapSize.height, 13 * 128.0f);
    EXPECT_EQ(scene->tileCount, 6);
    EXPECT_EQ(scene->palette.size(), 3u);

    // File cell (r, c) sits at grid place (r - cropTop, c - cropLeft); everything else is empty.
    const int expected[3][2] = {{1, 2}, {2, 1}, {1, 1}};
    int places = 0;
    for (int r = 0; r < 13; ++r) {
        for (int c = 0; c < 13; ++c) {
            const GameMainScene::TileData* tile = scene->tileAt(r, c);
            ASSERT_NE(tile, nullptr);
            const int fileRow = r - 5, fileColumn = c - 5;
            const bool inside = fileRow >= 0 && fileRow < 3 && fileColumn >= 1 && fileColumn <= 2;
            const int colour = inside ? expected[fileRow][fileColumn - 1] : 0;
            EXPECT_EQ(tile->colour, colour) << r << "," << c;
            EXPECT_EQ(tile->baseSprite != nullptr, colour != 0);
            EXPECT_EQ(scene->doneFlags[size_t(scene->placeIndex(r, c))], colour == 0 ? 1 : 0);
            EXPECT_EQ(scene->appliedColours[size_t(scene->placeIndex(r, c))], 0);
            if (colour == 0) continue;
            ++places;
            // Row 0 is at the top: x = column x 128 + 64, y = (13 - 1 - row) x 128 + 64.
            const engine::Vec2 at(c * 128.0f + 64, (12 - r) * 128.0f + 64);
            for (engine::BatchSprite* sprite : {tile->baseSprite, tile->numberSprite}) {
                ASSERT_NE(sprite, nullptr);
                EXPECT_EQ(sprite->getPosition(), at);
            }
            EXPECT_EQ(tile->baseSprite->getScaleX(), 2.0f);
            EXPECT_TRUE(tile->baseSprite->isVisible());
            // Nothing highlighted or coloured yet: those layers hold no sprite of the tile.
            EXPECT_EQ(tile->highlightSprite, nullptr);
            EXPECT_EQ(tile->colouredSprite, nullptr);
            EXPECT_TRUE(tile->numberSprite->isFlippedY());
        }
    }
    EXPECT_EQ(places, 6);
    EXPECT_EQ(scene->tileAt(5, 6)->baseSprite->getPosition(), engine::Vec2(832, 960));

    // Totals, here and in the game data; the scene and HUD are known to the game data.
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    EXPECT_EQ(scene->colourTotals, (std::unordered_map<int, int>{{1, 4}, {2, 2}}));
    EXPECT_EQ(data->colourTotalCounts, scene->colourTotals);
    EXPECT_EQ(data->scene, scene);
    ASSERT_NE(data->mainForm, nullptr);
    EXPECT_EQ(data->mainForm->getPalette(), scene->palette);
    EXPECT_EQ(scene->palette[1], engine::Color3B(255, 0, 0));
    EXPECT_EQ(scene->palette[0], engine::Color3B(255, 255, 255));

    // Layers: three at fitScale, all with the grid's content size, anchored in the middle, in the
    // HUD's "or27" in drawing order; the numbers start hidden; "or28" is hidden.
    qel::MainForm* hud = data->mainForm;
    cc::UIBase* holder = hud->findChildByName("game", "or27");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(scene->pictureHolder.get(), holder);
    const auto& children = holder->getChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], scene->baseLayer.get());
    EXPECT_EQ(children[1], scene->numberLayer.get());
    EXPECT_EQ(children[2], scene->highlightLayer.get());
    EXPECT_EQ(children[3], scene->colouredLayer.get());
    for (engine::SpriteBatchNode* layer : {scene->baseLayer.get(), scene->numberLayer.get(), scene->highlightLayer.get(),
                                           scene->colouredLayer.get()}) {
        EXPECT_EQ(layer->getContentSize().width, 13 * 128.0f);
        EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(layer->getScale(), scene->fitScale);
    }
    EXPECT_EQ(scene->baseLayer->getSpriteCount(), 6u);
    EXPECT_EQ(scene->numberLayer->getSpriteCount(), 6u);
    EXPECT_FALSE(scene->numberLayer->isVisible());
    EXPECT_EQ(scene->numberLayer->getOpacity(), 0);
    EXPECT_TRUE(scene->numberLayer->isCascadeOpacityEnabled());
    EXPECT_FALSE(hud->findChildByName("game", "or28")->isVisible());
    EXPECT_NE(scene->colouredLayer->getGLProgramState()->getProgram(),
              engine::GLProgramCache::getInstance()->getProgram(engine::ProgramName::PositionTextureColor));

    // Zoom range and home on a 720 x 1280 frame: fit = 720 / (13 x 128), largest zoom 1.
    EXPECT_FLOAT_EQ(scene->fitScale, 720.0f / (13 * 128));
    EXPECT_FLOAT_EQ(scene->maxScale, 1.0f);
    EXPECT_EQ(scene->homePosition, engine::Vec2(360, 13 * 64 + 1280.0f / 6));
}

TEST_F(TileScene, NumbersOutsideThePaletteAreEmptyPlacesButWidenTheBox) {
    // "7" with a palette of 5 entries: no tile, yet the box spans it. Box 2 x 4: side 4, top fill 1.
    GameMainScene* scene =
        openScene(writePicture("p.txt", pictureText({"7 0 0 0", "0 0 0 1"}, {"112233", "445566", "778899", "AABBCC"})));
    ASSERT_TRUE(scene->hasGrid());
    EXPECT_EQ(scene->gridRows(), 14);
    EXPECT_EQ(scene->cropLeft, -5);
    EXPECT_EQ(scene->cropTop, -6);
    EXPECT_EQ(scene->tileCount, 1);
    EXPECT_EQ(scene->tileAt(6, 5)->colour, 0);   // the "7"
    EXPECT_EQ(scene->tileAt(7, 8)->colour, 1);
    EXPECT_EQ(scene->tileAt(7, 8)->baseSprite->getPosition(), engine::Vec2(8 * 128 + 64, 6 * 128 + 64));
}

TEST_F(TileScene, GreysOfUncolouredTiles) {
    const std::pair<engine::Color3B, int> table[] = {
        {engine::Color3B(255, 255, 255), 255},  // 112.2 + 144, capped
        {engine::Color3B(0, 0, 0), 144},
        {engine::Color3B(128, 128, 128), 200},  // 56.32 + 144
        {engine::Color3B(255, 0, 0), 181},      // floor(85 x 0.44 + 144)
        {engine::Color3B(4, 4, 6), 145},        // mean 4 (rounded down first): 145.76, not 146.05
    };
    for (const auto& [colour, grey] : table) EXPECT_EQ(GameMainScene::greyOf(colour), engine::Color3B(grey, grey, grey));

    GameMainScene* scene = openScene(writePicture("g.txt", pictureText({"1 2 3"}, {"FFFFFF", "000000", "808080"})));
    ASSERT_TRUE(scene->hasGrid());
    const int row = scene->gridRows() / 2;  // 1 row, side 3: file row 0 at grid row 6
    EXPECT_EQ(scene->tileAt(row, 5)->baseSprite->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(scene->tileAt(row, 6)->baseSprite->getColor(), engine::Color3B(144, 144, 144));
    EXPECT_EQ(scene->tileAt(row, 7)->baseSprite->getColor(), engine::Color3B(200, 200, 200));
}

TEST_F(TileScene, NumberAtlasHeightFollowsThePaletteSize) {
    // 32 palette entries (31 numbers) fit four rows of eight; 33 need the taller atlas.
    for (int numbers : {31, 32}) {
        std::vector<std::string> colours(size_t(numbers), "336699");
        std::string row;
        for (int k = 1; k <= numbers; ++k) row += (k > 1 ? " " : "") + std::to_string(k);
        GameMainScene* scene = openScene(writePicture("a.txt", pictureText({row}, colours)));
        ASSERT_TRUE(scene->hasGrid());
        ASSERT_TRUE(scene->numberAtlas);
        EXPECT_EQ(scene->numberAtlas->pixelsWide(), 1024);
        EXPECT_EQ(scene->numberAtlas->pixelsHigh(), numbers + 1 < 33 ? 512 : 1024) << numbers;
        EXPECT_TRUE(scene->numberAtlas->isAntiAliased());
        EXPECT_EQ(scene->numberLayer->getTexture(), scene->numberAtlas.get());
        // Number 10 is cell 9: second column, second row of cells.
        const int r = scene->gridRows() / 2;
        const engine::BatchSprite* ten = scene->tileAt(r, 5 + 9)->numberSprite;
        ASSERT_NE(ten, nullptr);
        EXPECT_EQ(ten->getTextureRect().origin, engine::Vec2(128, 128));
        EXPECT_EQ(ten->getTextureRect().size.width, 128.0f);
    }
}

TEST_F(TileScene, NumbersBeyondTheAtlasHaveNoNumberSprite) {
    // 70 colours: numbers 65 to 70 are tiles whose number cell stays blank.
    std::vector<std::string> colours(70, "204060");
    GameMainScene* scene = openScene(writePicture("big.txt", pictureText({"64 65 70"}, colours)));
    ASSERT_TRUE(scene->hasGrid());
    const int r = scene->gridRows() / 2;
    EXPECT_NE(scene->tileAt(r, 5)->numberSprite, nullptr);
    EXPECT_EQ(scene->tileAt(r, 6)->numberSprite, nullptr);
    EXPECT_EQ(scene->tileAt(r, 7)->numberSprite, nullptr);
    EXPECT_NE(scene->tileAt(r, 7)->baseSprite, nullptr);
    EXPECT_EQ(scene->numberLayer->getSpriteCount(), 1u);
    // Colouring such a tile works like any other.
    scene->setClickColor(70);
    EXPECT_TRUE(scene->clickTile(worldOf(scene, r, 7)));
    EXPECT_EQ(scene->colouredCount, 1);
}

TEST_F(TileScene, OnlyWhatCanShowReachesGLAndAnUnchangedFrameUploadsNothing) {
    GameMainScene* scene = openScene(std::string(TEST_ASSETS_DIR) + "pictures/sample.txt");
    ASSERT_TRUE(scene->hasGrid());
    ASSERT_GT(scene->tileCount, 100);
    hideHudAroundPicture(scene);
    scene->setTileMapPosition(0, 0, true);  // where restoring the progress puts it: in view
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    const auto shown = [](engine::SpriteBatchNode* layer) { return layer->drawList().lastSelectedQuads(); };
    int colour = 1;
    while (scene->placesByColour[size_t(colour)].empty()) ++colour;
    const int colourTiles = int(scene->placesByColour[size_t(colour)].size());

    // At the fit scale: every grey tile in one draw call; the numbers faded out, nothing
    // coloured: neither layer reaches GL. The highlight holds the selected colour's tiles alone.
    scene->setClickColor(colour);
    step();
    EXPECT_EQ(shown(scene->baseLayer.get()), uint32_t(scene->tileCount));
    EXPECT_EQ(int(scene->highlightLayer->getSpriteCount()), colourTiles);
    EXPECT_EQ(shown(scene->highlightLayer.get()), uint32_t(colourTiles));
    EXPECT_EQ(scene->colouredLayer->getSpriteCount(), 0u);
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2u);
    EXPECT_EQ(renderer->lastFrameStats().vertices, uint64_t(scene->tileCount + colourTiles) * 4);
    scene->numberLayer->setVisible(true);  // shown but at opacity 0: still nothing to draw
    step();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2u);

    // Numbers shown: three layers; an unchanged frame uploads neither vertices nor indices.
    scene->numberLayer->setOpacity(255);
    step();
    auto layers = {scene->baseLayer.get(), scene->numberLayer.get(), scene->highlightLayer.get(), scene->colouredLayer.get()};
    step();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3u);
    for (engine::SpriteBatchNode* layer : layers) {
        EXPECT_EQ(layer->lastUploadedQuads(), 0u);
        EXPECT_EQ(layer->drawList().lastUploadedIndexBytes(), 0u);
    }

    // A colouring step rewrites a few quads of each layer, not the layer. The first tile hidden
    // in a page that showed whole gives that page indices of its own (a page of 1024 quads, 12 KB
    // at most); later ones change a quad's indices or two.
    const auto colourPlace = [&](int place) {
        ASSERT_TRUE(scene->clickTile(worldOf(scene, place / scene->gridColumns(), place % scene->gridColumns())));
        step();
        for (engine::SpriteBatchNode* layer : layers) EXPECT_LE(layer->lastUploadedQuads(), 2u);
    };
    colourPlace(scene->placesByColour[size_t(colour)][0]);
    for (engine::SpriteBatchNode* layer : layers)
        EXPECT_LE(layer->drawList().lastUploadedIndexBytes(), engine::BatchDrawList::kPageSlots * 12u);
    colourPlace(scene->placesByColour[size_t(colour)][1]);
    for (engine::SpriteBatchNode* layer : layers) EXPECT_LE(layer->drawList().lastUploadedIndexBytes(), 24u);
    EXPECT_EQ(shown(scene->baseLayer.get()), uint32_t(scene->tileCount - 2));
    EXPECT_EQ(shown(scene->numberLayer.get()), uint32_t(scene->tileCount - 2));
    EXPECT_EQ(shown(scene->highlightLayer.get()), uint32_t(colourTiles - 2));
    EXPECT_EQ(shown(scene->colouredLayer.get()), 2u);
    // A page of slots (1024) with a hidden sprite draws through its own indices: the 1600 grey
    // tiles and numbers are two pages each.
    EXPECT_LE(renderer->lastFrameStats().drawCalls, 6u);

    // Zoomed in until the grid is eight screens wide and high: the tiles out of view stay out of
    // GL, those in view are drawn: the middle 6 x 6 places, in the few 8 x 8 blocks around them.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float zoom = 8 * std::max(visible.width, visible.height) / scene->mapSize.width;
    scene->baseLayer->setScale(zoom);
    scene->scaleTileNodes_(zoom);
    step();
    EXPECT_LE(shown(scene->baseLayer.get()), 9u * 64);
    EXPECT_GE(shown(scene->baseLayer.get()), 36u);
}

TEST_F(TileScene, ZoomedOutALargePictureDrawsAsGridsOfCellsThatLookLikeItsTiles) {
    // 300 x 300 cells in bands of three colours with holes: at the fit scale a tile is two
    // pixels of the 720-pixel-wide screen.
    std::vector<std::string> rows;
    for (int r = 0; r < 300; ++r) {
        std::string row;
        for (int c = 0; c < 300; ++c) row += (r * 7 + c * 3) % 97 == 0 ? "0 " : std::to_string((r + 2 * c) / 9 % 3 + 1) + " ";
        rows.push_back(row);
    }
    testing_support::glContext().resize(720, 1280);
    GameMainScene* scene = openScene(writePicture("large.txt", pictureText(rows, {"E53950", "4A90D9", "F5C518"})));
    ASSERT_TRUE(scene->hasGrid());
    hideHudAroundPicture(scene);
    scene->setTileMapPosition(0, 0, true);
    // Half the tiles coloured right, some wrong, a colour highlighted: each layer dense enough to
    // be drawn as a grid.
    for (int colour : {1, 2})
        for (size_t i = 0; i < scene->placesByColour[size_t(colour)].size(); i += colour) {
            const int place = scene->placesByColour[size_t(colour)][i];
            scene->clickColour(colour, place / scene->gridColumns(), place % scene->gridColumns());
        }
    scene->setClickColor(3);
    scene->selectedTint = scene->palette[1];  // the tint a wrong tile shows
    for (size_t i = 1; i < scene->placesByColour[2].size(); i += 14) {
        const int place = scene->placesByColour[2][i];
        scene->colourPlace_(place / scene->gridColumns(), place % scene->gridColumns());
    }
    step();
    auto layers = {scene->baseLayer.get(), scene->highlightLayer.get(), scene->colouredLayer.get()};
    for (engine::SpriteBatchNode* layer : layers) EXPECT_TRUE(layer->wasDrawnAsGrid());
    std::vector<engine::Color4B> cells;
    for (int y = 340; y < 940; y += 3)
        for (int x = 60; x < 660; x += 3) cells.push_back(testing_support::readPixel(x, y));

    // The same frame with every tile a quad.
    for (engine::SpriteBatchNode* layer : layers) {
        engine::SpriteBatchNode::GridDef none;
        layer->setGrid(none);
    }
    step();
    for (engine::SpriteBatchNode* layer : layers) EXPECT_FALSE(layer->wasDrawnAsGrid());
    // A pixel whose centre lies on a tile's edge (within the rasteriser's sub-pixel steps) may go
    // either way; the paper's mipmap levels are read through a copy (a few steps off).
    const float tilePixels = scene->fitScale * GameMainScene::kTilePitch;
    const auto onAnEdge = [&](int x, int y) {
        const engine::Vec2 local = scene->baseLayer->convertToNodeSpace(engine::Vec2(x + 0.5f, y + 0.5f));
        for (float v : {local.x / GameMainScene::kTilePitch, local.y / GameMainScene::kTilePitch})
            if (std::fabs(v - std::round(v)) * tilePixels < 0.02f) return true;
        return false;
    };
    int different = 0, compared = 0;
    size_t i = 0;
    for (int y = 340; y < 940; y += 3)
        for (int x = 60; x < 660; x += 3, ++i) {
            if (onAnEdge(x, y)) continue;
            ++compared;
            const engine::Color4B q = testing_support::readPixel(x, y), g = cells[i];
            if (std::abs(q.r - g.r) > 8 || std::abs(q.g - g.g) > 8 || std::abs(q.b - g.b) > 8) ++different;
        }
    EXPECT_EQ(different, 0);
    EXPECT_GT(compared, int(cells.size()) * 9 / 10);
    // ... and what was compared is the picture: greys, colours and highlights.
    const size_t white = size_t(std::count(cells.begin(), cells.end(), engine::Color4B(255, 255, 255, 255)));
    EXPECT_LT(white, cells.size() / 10);
    testing_support::glContext().resize(testing_support::kWidth, testing_support::kHeight);
}

TEST_F(TileScene, ColouredTilesMixTheirColourWithThePaperTexture) {
    // Paper textures in the writable directory (on the search path): red channel 0 shows the
    // tile's colour, 255 turns it white, 128 half way.
    engine::FileUtils::getInstance()->addSearchPath(writable, true);
    engine::FileUtils::getInstance()->createDirectory(writable + "tex");
    for (int red : {0, 128, 255}) {
        engine::Image image = testing_support::solidImage(64, 64, engine::Color4B(uint8_t(red), 0, 0, 255));
        ASSERT_TRUE(image.saveToFile(writable + "tex/red" + std::to_string(red) + ".png"));
    }
    GameMainScene* scene = openScene(writePicture("m.txt", pictureText({"1"}, {"2050A0"})));
    ASSERT_TRUE(scene->hasGrid());
    const int r = scene->gridRows() / 2, c = 5;
    scene->clickColour(1, r, c);
    // Put the tile at scale 1 over the 64 x 64 surface's middle.
    scene->baseLayer->setScale(1);
    scene->setTileMapPosition(0, 0, false);
    const engine::Vec2 offset = engine::Vec2(32, 32) - worldOf(scene, r, c);
    scene->setTileMapPosition(offset.x, offset.y, false);

    const std::pair<int, engine::Color4B> table[] = {
        {0, engine::Color4B(0x20, 0x50, 0xA0, 255)},
        {255, engine::Color4B(255, 255, 255, 255)},
        {128, engine::Color4B(0x90, 0xA8, 0xD0, 255)},
    };
    for (const auto& [red, expected] : table) {
        scene->setTexture("tex/red" + std::to_string(red) + ".png");
        step();
        engine::Color4B got = testing_support::readPixel(32, 32);
        EXPECT_NEAR(got.r, expected.r, 2) << red;
        EXPECT_NEAR(got.g, expected.g, 2) << red;
        EXPECT_NEAR(got.b, expected.b, 2) << red;
    }
}

TEST_F(TileScene, APaperTextureStaysSmoothOverALargePictureZoomedOut) {
    tiletest::FullFrameSurface full;
    // A paper of one-texel stripes (red channel 0 and 255): each coloured tile, a few pixels wide
    // at fitScale, should show its colour half way to white, the same everywhere.
    engine::FileUtils::getInstance()->addSearchPath(writable, true);
    engine::FileUtils::getInstance()->createDirectory(writable + "tex");
    const engine::Image stripes = testing_support::makeImage(
        64, 64, [](int x, int y) { return engine::Color4B((x + y) % 2 ? 255 : 0, 0, 0, 255); });
    ASSERT_TRUE(stripes.saveToFile(writable + "tex/stripes_.png"));
    qel::TexManager::getInstance()->current = "tex/stripes_.png";
    std::vector<std::string> rows(220, "");
    for (std::string& row : rows)
        for (int c = 0; c < 220; ++c) row += c ? " 1" : "1";
    GameMainScene* scene = openScene(writePicture("big.txt", pictureText(rows, {"2050A0"})));
    ASSERT_TRUE(scene->hasGrid());
    ASSERT_EQ(scene->gridRows(), 230);
    hideHudAroundPicture(scene);
    scene->setTileMapPosition(0, 0, true);  // where the host's opening puts it
    for (int r = 5; r < 225; ++r)
        for (int c = 5; c < 225; ++c) scene->clickColour(1, r, c);
    step();

    // The middle of the picture, well inside its coloured tiles.
    const engine::Vec2 middle = worldOf(scene, 115, 115);
    const std::vector<engine::Color4B> pixels = tiletest::framePixels(engine::Rect(middle.x - 150, middle.y - 150, 300, 300));
    int low = 255, high = 0;
    for (const engine::Color4B& p : pixels) low = std::min(low, int(p.r)), high = std::max(high, int(p.r));
    EXPECT_LE(high - low, 24) << "red from " << low << " to " << high;
    EXPECT_NEAR((low + high) / 2, (0x20 + 255) / 2, 16);
}

TEST_F(TileScene, PaperTextureSwitchesToTheCachedTextureAndFallsBackToTheDefault) {
    // A stored texture that cannot load gives the default when the layer is created.
    qel::TexManager::getInstance()->current = "tex/gone_.png";
    GameMainScene* scene = openScene(writeExample("t.txt"));
    ASSERT_TRUE(scene->hasGrid());
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    EXPECT_EQ(scene->colouredLayer->getTexture(), cache->addImage("tex/def_.png"));

    scene->setTexture("tex/wood_.png");
    engine::Texture2D* wood = cache->addImage("tex/wood_.png");
    EXPECT_EQ(scene->colouredLayer->getTexture(), wood);
    // Another scene's layer of the same texture is unaffected by a switch: the cache's texture is
    // shared, never re-initialised.
    const uint32_t generation = wood->generation();
    scene->setTexture("tex/star_.png");
    EXPECT_EQ(scene->colouredLayer->getTexture(), cache->addImage("tex/star_.png"));
    EXPECT_EQ(wood->generation(), generation);

    for (const char* bad : {"tex/missing.png", "/etc/passwd", "../tex/wood_.png", ""}) {
        scene->setTexture(bad);
        EXPECT_EQ(scene->colouredLayer->getTexture(), cache->addImage("tex/def_.png")) << bad;
    }

    // The catalogue's setTexture reaches the open scene.
    qel::TexItem item{"tex/gold_.png", "tex/gold.png", false, 0};
    qel::TexManager::getInstance()->setTexture(item);
    EXPECT_EQ(scene->colouredLayer->getTexture(), cache->addImage("tex/gold_.png"));
}

TEST_F(TileScene, ZoomRangeFollowsTheFrame) {
    // A wider frame than the design: the largest zoom is design / frame width.
    setFrame(1080, 1920);
    GameMainScene* scene = openScene(writeExample("z.txt"));
    EXPECT_FLOAT_EQ(scene->maxScale, 720.0f / 1080);
    EXPECT_FLOAT_EQ(scene->fitScale, 720.0f / (13 * 128));

    // One tile (an 11 x 11 grid) on a very wide frame: the largest zoom would fall below the fit;
    // it is raised to it.
    setFrame(2160, 3840);
    scene = openScene(writePicture("one.txt", pictureText({"1"}, {"FF0000"})));
    EXPECT_EQ(scene->gridRows(), 11);
    EXPECT_FLOAT_EQ(scene->fitScale, 720.0f / (11 * 128));
    EXPECT_FLOAT_EQ(scene->maxScale, scene->fitScale);
}

TEST_F(TileScene, MissingOrMalformedPicturesLeaveAGridlessSceneOnWhichEverythingDoesNothing) {
    const std::string valid = pictureText(tiletest::kExampleRows, {"FF0000", "00FF00"});
    struct Case {
        const char* what;
        std::string file;
        std::string saveName;
    };
    const Case cases[] = {
        {"missing file", dir.path() + "nothing-here.txt", "pic"},
        {"empty file", writePicture("empty.txt", ""), "pic"},
        {"malformed", writePicture("bad.txt", "line 0\n1 2 \n1 \nline 2\n#FF0000FF 1\n#00FF00FF 2\n"), "pic"},
        {"no numbered cell", writePicture("zeros.txt", pictureText({"0 0", "0 0"}, {"FF0000"})), "pic"},
        {"no tile", writePicture("notile.txt", pictureText({"0 7", "9 0"}, {"FF0000"})), "pic"},
        {"empty save name", writePicture("ok1.txt", valid), ""},
        {"save name with a slash", writePicture("ok2.txt", valid), "a/b"},
        {"save name with a backslash", writePicture("ok3.txt", valid), "a\\b"},
        {"save name .", writePicture("ok4.txt", valid), "."},
        {"save name ..", writePicture("ok6.txt", valid), ".."},
        {"save name with a NUL", writePicture("ok5.txt", valid), std::string("a\0b", 3)},
    };
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        java->clearCalls();
        GameMainScene* scene = GameMainScene::createScene();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        EXPECT_FALSE(scene->initTileMap(c.file, c.saveName, true));
        step();
        EXPECT_FALSE(scene->hasGrid());
        EXPECT_EQ(data->scene, nullptr);
        EXPECT_NE(data->mainForm, nullptr);  // the HUD still shows
        EXPECT_EQ(scene->tileCount, 0);

        scene->setClickColor(1);
        scene->highlight(1);
        EXPECT_FALSE(scene->clickTile(engine::Vec2(360, 640)));
        EXPECT_FALSE(scene->colourPlace_(5, 5));
        scene->clickColour(1, 5, 5);
        scene->computeColorCount(1);
        scene->judgeColorComplete(1);
        scene->returnData(1, false);
        scene->reportData_(1, true);
        scene->findError();
        scene->setTexture("tex/wood_.png");
        scene->setTileMapPosition(10, 10, true);
        scene->scaleTileNodes_(2);
        scene->saveToXML();
        scene->readFormXML();
        scene->clearScene();
        scene->useWand(true);
        scene->receiveGifts(1, 1);
        scene->startGuide();
        EXPECT_FALSE(scene->captureOld(writable + "c.png", nullptr));
        EXPECT_TRUE(scene->videoFrame());
        step(3);
        EXPECT_EQ(scene->colouredCount, 0);
        EXPECT_EQ(scene->errorCount, 0);
        EXPECT_TRUE(scene->history.empty());
        EXPECT_EQ(java->callCount(), 0u);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("pic_drawColorTime", 0), 0);
    }
}

TEST_F(TileScene, ARefusedSaveNameTouchesNoFile) {
    // The writable directory's parent holds a file that a save name with ".." would name.
    const std::string outside = dir.path() + "victim.xml";
    testing_support::writeFile(outside, "keep");
    GameMainScene* scene = GameMainScene::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    EXPECT_FALSE(scene->initTileMap(writeExample("ok.txt"), "../victim", true));
    EXPECT_TRUE(testing_support::fileExists(outside));
    EXPECT_EQ(testing_support::readFile(outside), "keep");
    EXPECT_TRUE(scene->saveName.empty());
    scene->deleteXML("../victim");
    EXPECT_TRUE(testing_support::fileExists(outside));
}

TEST_F(TileScene, APictureThatCannotBeCreatedLeavesTheOneShownWhole) {
    GameMainScene* shown = qel::openTilePicture(writeExample("a.txt"), "shown", false, 0, 0, 1, 0, 0, 1);
    step();
    ASSERT_TRUE(shown && shown->hasGrid());
    shown->setClickColor(1);
    ASSERT_TRUE(shown->colourPlace_(5, 6));
    const size_t historyBefore = shown->history.size();

    EXPECT_EQ(qel::openTilePicture(writeExample("b.txt"), "next", false, 0, 0, 1, 0, 0, 1,
                                   [] { return static_cast<GameMainScene*>(nullptr); }),
              nullptr);
    step();
    EXPECT_TRUE(shown->hasGrid());
    EXPECT_EQ(shown->appliedColours[size_t(shown->placeIndex(5, 6))], 1);
    EXPECT_EQ(shown->history.size(), historyBefore);
    EXPECT_EQ(qel::GameDataManager::getInstance()->scene, shown);
    EXPECT_EQ(_gameMainScene, shown);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), shown);
    // It still takes taps.
    EXPECT_TRUE(shown->colourPlace_(6, 7));
}

TEST_F(TileScene, SaveNamesWithDotsThatStayInTheWritableDirectoryOpenAndSave) {
    for (const char* name : {"a..b", "..x", "x..", "...", ".hidden", "my pic.v2"}) {
        SCOPED_TRACE(name);
        GameMainScene* scene = openScene(writeExample("dots.txt"), name);
        ASSERT_TRUE(scene->hasGrid());
        scene->saveToXML();
        EXPECT_TRUE(testing_support::fileExists(writable + name + ".xml"));
        EXPECT_TRUE(testing_support::fileExists(writable + name + ".xml_w.xml"));
    }
}

TEST_F(TileScene, DeleteSaveResetsTheDrawingTimeAndRemovesOnlyTheGridFile) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey("p7_drawColorTime", 321);
    for (const char* suffix : {".xml", ".xml_r.xml", ".xml_w.xml"}) testing_support::writeFile(writable + "p7" + suffix, "x");
    GameMainScene* scene = openScene(writeExample("d.txt"), "p7", true);
    EXPECT_TRUE(scene->hasGrid());
    EXPECT_EQ(settings->getIntegerForKey("p7_drawColorTime", -1), 0);
    EXPECT_FALSE(testing_support::fileExists(writable + "p7.xml"));
    EXPECT_TRUE(testing_support::fileExists(writable + "p7.xml_r.xml"));
    EXPECT_TRUE(testing_support::fileExists(writable + "p7.xml_w.xml"));
    // A save name never opened in this process is reset too; without deleteSave nothing changes.
    settings->setIntegerForKey("fresh_drawColorTime", 50);
    testing_support::writeFile(writable + "fresh.xml", "x");
    openScene(writeExample("d2.txt"), "fresh", false);
    EXPECT_EQ(settings->getIntegerForKey("fresh_drawColorTime", -1), 50);
    EXPECT_TRUE(testing_support::fileExists(writable + "fresh.xml"));
    openScene(writeExample("d3.txt"), "fresh", true);
    EXPECT_EQ(settings->getIntegerForKey("fresh_drawColorTime", -1), 0);
}

TEST_F(TileScene, OpeningFromTheHostSettlesTheViewAndTheGlobals) {
    dotScene_ = reinterpret_cast<qel::GameDotScene*>(this);  // a dot scene was open
    const std::string file = writeExample("h.txt");
    GameMainScene* scene = qel::openTilePicture(file, "host1", false, 100, 200, 5.0f, 360, 1280, 0.5f);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(_gameMainScene, scene);
    EXPECT_EQ(dotScene_, nullptr);
    step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    // The restore put the layers at (0, 0) as home; the host's floats change nothing.
    EXPECT_EQ(scene->homePosition, engine::Vec2(0, 0));
    for (engine::SpriteBatchNode* layer : {scene->baseLayer.get(), scene->numberLayer.get(), scene->highlightLayer.get(),
                                           scene->colouredLayer.get()}) {
        EXPECT_EQ(layer->getPosition(), engine::Vec2(0, 0));
        EXPECT_FLOAT_EQ(layer->getScale(), scene->fitScale);
    }
    EXPECT_FLOAT_EQ(scene->maxScale, 1.0f);
    EXPECT_FLOAT_EQ(scene->panFactor, 1.2f);
    // The HUD selected the first unfinished colour, which highlights its tiles.
    EXPECT_EQ(scene->selectedColour, 1);
    EXPECT_EQ(scene->highlightedPlaces.size(), 4u);
    // The picture's middle is at the centre of the visible area.
    const engine::Vec2 centre = scene->baseLayer->convertToWorldSpaceAR(engine::Vec2());
    EXPECT_NEAR(centre.x, 360, 0.01);
    EXPECT_NEAR(centre.y, 640, 0.01);

    // Replacing the scene lets it go: the globals and the game data forget it and its HUD.
    engine::Director::getInstance()->replaceScene(GameMainScene::createScene());
    step(2);
    EXPECT_EQ(_gameMainScene, nullptr);
    EXPECT_EQ(qel::GameDataManager::getInstance()->scene, nullptr);
}

TEST_F(TileScene, ClearSceneTearsThePictureDown) {
    GameMainScene* scene = openScene(writeExample("c.txt"));
    ASSERT_TRUE(scene->hasGrid());
    scene->setClickColor(1);
    ASSERT_TRUE(scene->clickTile(worldOf(scene, 5, 6)));
    scene->setClickColor(2);
    ASSERT_TRUE(scene->clickTile(worldOf(scene, 6, 7)));
    scene->clearScene();
    EXPECT_FALSE(scene->hasGrid());
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(qel::GameDataManager::getInstance()->mainForm, nullptr);
    EXPECT_EQ(scene->selectedColour, 0);
    EXPECT_EQ(scene->errorCount, 0);
    EXPECT_EQ(scene->colouredCount, 0);
    EXPECT_EQ(scene->errorCursor, -1);
    EXPECT_TRUE(scene->history.empty());
    EXPECT_TRUE(scene->colourComplete.empty());
    EXPECT_TRUE(scene->gestureReset);
    EXPECT_EQ(scene->saveName, "pic");
    step(2);
    // The same scene opens a picture again.
    EXPECT_TRUE(scene->initTileMap(writePicture("c2.txt", pictureText({"1 1"}, {"00FF00"})), "pic2", false));
    EXPECT_EQ(scene->tileCount, 2);
    step();
}

TEST_F(TileScene, WithoutTheHudLayoutThePictureStillOpensAndColours) {
    // No UI data among the assets, only the images and the number font: no HUD, no "or27"; the
    // layers get a holder of their own at the middle of the visible area, and colouring reports
    // to the host as usual.
    const std::string only = dir.path() + "images/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* name : {"tile_normal.png", "tile_pressed.png", "tex/def_.png", "fonts/mag.fnt", "fonts/mag_0.png",
                             "fonts/number_0.png"}) {
        const std::string target = only + name;
        files->createDirectory(target.substr(0, target.rfind('/')));
        ASSERT_TRUE(files->writeDataToFile(files->getDataFromFile(name), target)) << name;
    }
    files->setSearchPaths({});
    files->setAssetsPath(only);
    GameMainScene* scene = openScene(writeExample("n.txt"));
    ASSERT_TRUE(scene->hasGrid());
    EXPECT_EQ(qel::GameDataManager::getInstance()->mainForm, nullptr);
    ASSERT_TRUE(scene->pictureHolder);
    EXPECT_EQ(scene->pictureHolder->getParent(), scene);
    EXPECT_EQ(scene->pictureHolder->getPosition(), engine::Vec2(360, 640));
    scene->setClickColor(2);
    EXPECT_TRUE(scene->clickTile(worldOf(scene, 5, 6)));  // wrong: colour 1
    scene->setClickColor(1);
    EXPECT_TRUE(scene->clickTile(worldOf(scene, 5, 6)));
    EXPECT_EQ(scene->errorCount, 0);
    EXPECT_EQ(getDataCalls().size(), 2u);
    step();
}
