// Framework controls drawn with real GL into the 64 x 64 test surface: images, clipping of clip
// boxes and list views, cut progress bars, text, and images read through the asset protection.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/base/FileEncryptManager.h"
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/UIVisual.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UILabelTTF.h"
#include "qelCore/ui/controls/UIListView.h"
#include "qelCore/ui/controls/UIProgressBar.h"
#include "support/GLTestSupport.h"
#include "support/TempDir.h"

using namespace cc;
using testing_support::readPixel;

namespace {

// Each test gets its own folder of images and the fixture layouts, builds a control by name, draws
// it alone and samples single pixels. The images are plain colours, so one pixel is enough to tell
// whether a control reached that spot.
struct ControlsDraw : ::testing::Test {
    testing_support::TempDir images;
    UIManager* ui = UIManager::getInstance();
    engine::Renderer renderer;

    void SetUp() override {
        // The images are saved under gl/, so that folder has to exist first.
        std::filesystem::create_directories(images.file("gl"));
        testing_support::solidImage(8, 8, {255, 0, 0, 255}).saveToFile(images.file("gl/red.png"));
        testing_support::solidImage(8, 8, {0, 255, 0, 255}).saveToFile(images.file("gl/green.png"));
        testing_support::solidImage(16, 4, {255, 255, 255, 255}).saveToFile(images.file("gl/white.png"));
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsPath(std::string(TEST_BUILD_ASSETS_DIR) + "../test_fixtures/framework/");
        // The temporary folder is on the search paths so that names such as gl/blue.png lead to
        // the files written by the tests.
        files->setSearchPaths({images.path(), TEST_ASSETS_DIR});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its layouts.
        ASSERT_TRUE(ui->initUIControlDataWithFile("UI/uicontrol.bin"));
        registerUIDefaultCreater();
    }
    void TearDown() override {
        // The texture cache is a singleton and the next test writes images under the same names,
        // so nothing may stay cached. Draining the pool then lets go of the controls that the
        // tests created without retaining them.
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::instance().drain();
    }
    // Draws the node alone on black.
    void draw(engine::Node* node) {
        testing_support::drawNodeFrame(renderer, node, testing_support::kWidth, testing_support::kHeight,
                                       engine::Color4F(0, 0, 0, 1));
    }
};

// The limits leave a gap between the colours: a blended edge pixel with r = 128 is neither red nor
// black, so it fails either check instead of passing by chance.
bool isRed(engine::Color4B c) { return c.r > 200 && c.g < 50 && c.b < 50; }
bool isGreen(engine::Color4B c) { return c.g > 200 && c.r < 50 && c.b < 50; }
bool isBlack(engine::Color4B c) { return c.r < 20 && c.g < 20 && c.b < 20; }

}  // namespace

TEST_F(ControlsDraw, ImagesTakeTheirSizeAndClipBoxesCutWhatOverflows) {
    UIBase* natural = ui->createUIControlByName("gl", "natural");
    ASSERT_NE(natural, nullptr);
    EXPECT_EQ(natural->getContentSize(), engine::Size(8, 8));  // no size in the layout: the image's

    UIBase* box = ui->createUIControlByName("gl", "box");  // 32 x 32 at the centre, a 64 x 64 image inside
    ASSERT_NE(box, nullptr);
    draw(box);
    // The box covers 16..48 on both axes, so 17 and 46 lie just inside its edges. The black
    // samples at 10, 54 and 2 are outside the box but within the 64 x 64 image, so only the
    // clipping can keep them black.
    EXPECT_TRUE(isRed(readPixel(32, 32)));
    EXPECT_TRUE(isRed(readPixel(17, 17)));
    EXPECT_TRUE(isRed(readPixel(46, 46)));
    EXPECT_TRUE(isBlack(readPixel(10, 32)));
    EXPECT_TRUE(isBlack(readPixel(32, 54)));
    EXPECT_TRUE(isBlack(readPixel(2, 2)));
}

TEST_F(ControlsDraw, ListViewsShowOnlyTheRowsInsideThem) {
    auto* list = ui->createUIControlByName<UIListView*>("gl", "list");  // x 12..52, y 22..42
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(ui->createUIControlByName("gl", "glrow"));
    draw(list);
    EXPECT_TRUE(isGreen(readPixel(32, 37)));  // row 0
    EXPECT_TRUE(isGreen(readPixel(32, 25)));  // row 1
    EXPECT_TRUE(isBlack(readPixel(32, 17)));  // row 2 lies below the list
    EXPECT_TRUE(isBlack(readPixel(6, 30)));
    list->setScrollOffset(10);
    draw(list);
    // The rows moved up by 10, so y = 25 now shows what was at y = 15, below the list's lower edge
    // at 22.
    EXPECT_TRUE(isGreen(readPixel(32, 25)));  // row 2 came up
    // What was at y = 36, in row 0, would now be here, above the upper edge at 42.
    EXPECT_TRUE(isBlack(readPixel(32, 46)));  // row 0 went above the list
}

TEST_F(ControlsDraw, ProgressBarsShowTheFilledShareOfTheirImage) {
    auto* bar = ui->createUIControlByName<UIProgressBar*>("gl", "bar");  // x 12..52
    ASSERT_NE(bar, nullptr);
    draw(bar);
    EXPECT_FALSE(isBlack(readPixel(14, 32)));
    EXPECT_FALSE(isBlack(readPixel(30, 32)));
    // The bar is 40 wide, so with the layout's own percent the fill ends between x = 30 and x =
    // 34, at about half. The later checks move that end to both extremes.
    EXPECT_TRUE(isBlack(readPixel(34, 32)));
    bar->setPercent(100);
    draw(bar);
    EXPECT_FALSE(isBlack(readPixel(50, 32)));
    bar->setPercent(0);
    draw(bar);
    EXPECT_TRUE(isBlack(readPixel(14, 32)));
}

TEST_F(ControlsDraw, TrueTypeLabelsDrawTheirText) {
    auto* title = ui->createUIControlByName<UILabelTTF*>("gl", "title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getLabel(), nullptr);
    EXPECT_EQ(title->getLabel()->getString(), "ABC");
    draw(title);
    // Counts lit pixels in a 60 x 30 area instead of comparing shapes, because the exact glyph
    // pixels depend on how the font is rasterised; more than 20 of 1800 is enough to show text.
    int lit = 0;
    for (int y = 17; y < 47; ++y)
        for (int x = 2; x < 62; ++x) lit += isBlack(readPixel(x, y)) ? 0 : 1;
    EXPECT_GT(lit, 20);
    title->setString("");
    draw(title);
    EXPECT_TRUE(isBlack(readPixel(32, 32)));
}

TEST_F(ControlsDraw, ProtectedImagesOpenWithTheKey) {
    std::vector<uint8_t> png;
    // Encoded in memory, so that only the enciphered bytes are written to the folder.
    ASSERT_TRUE(testing_support::solidImage(4, 4, {0, 0, 255, 255}).encodePNG(&png, true));
    auto sealed = FileEncryptManager::encipher(std::string(png.begin(), png.end()), "k");
    ASSERT_TRUE(sealed.has_value());
    testing_support::writeFile(images.file("gl/blue.png"), *sealed);
    FileEncryptManager* fem = FileEncryptManager::getInstance();
    // Protection and key must both be set before the image is loaded, because the file holds
    // enciphered bytes.
    fem->active();
    fem->setKey("k");
    engine::Sprite* sprite = visual::createImageNode("gl/blue.png", {});
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 4));
    sprite->setPosition(32, 32);
    // Four times 4 x 4 gives 16 x 16 pixels, large enough for the sampled one not to fall on a
    // blended edge.
    sprite->setScale(4);
    draw(sprite);
    EXPECT_GT(readPixel(32, 32).b, 200);
    fem->deactivate();
    fem->setKey("");
    // The texture loaded with the key would otherwise still be cached, and the load below could
    // succeed without reading the file.
    engine::TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(visual::loadTexture("gl/blue.png"), nullptr);  // the protected bytes are no image
    EXPECT_EQ(visual::loadTexture("../gl/blue.png"), nullptr);
}
