// The preview page "main" over a tile picture: its pooled rows bound to the twenty previews, the
// placeholder, and rows that cannot show a preview.
#include <gtest/gtest.h>

#include <string>

#include "TileTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "qelCore/ui/controls/UIListView.h"
#include "tile/GameMainScene.h"
#include "tile/MainPageForm.h"

namespace {

// Each test opens a picture first and then page "main", and looks at the list's pooled rows. Which
// image a row shows is settled by pointer: the sprite's texture must be the very object the
// texture cache holds for that preview's name.
struct PreviewPage : tiletest::TileTest {
    // A failed ASSERT in here ends only this helper; the calling test runs on.
    void openPicture() {
        const std::string file = writePicture("p.txt", tiletest::pictureText(tiletest::kExampleRows, {"FF0000", "FFFFFF"}));
        ASSERT_TRUE(openScene(file));
    }
    static qel::MainPageForm* openPage() {
        cc::UIManager* ui = cc::UIManager::getInstance();
        ui->popUpFormByName("main", false);
        return ui->getPopUpForm<qel::MainPageForm*>("main");
    }
    // Looks the texture up by its full path and loads nothing, so null means that the image has
    // not been loaded yet.
    static engine::Texture2D* cached(const std::string& name) {
        return engine::TextureCache::getInstance()->getTextureForKey(engine::TextureCache::fullPathForKey(name));
    }
    // Gives null for a null row, a row without children, or a first child that is not a sprite.
    // The checks run in that order, so front() is never called on an empty list.
    static engine::Sprite* previewOf(cc::UIBase* row) {
        return row && !row->getChildren().empty() ? dynamic_cast<engine::Sprite*>(row->getChildren().front()) : nullptr;
    }
};

}  // namespace

TEST_F(PreviewPage, RowsAreBoundToTheTwentyPreviews) {
    openPicture();
    qel::MainPageForm* page = openPage();
    ASSERT_TRUE(page);
    step();
    auto* label = page->findChildByName<cc::UILabelBase*>("main", "or7");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "loading...");
    auto* list = page->findChildByName<cc::UIListView*>("main", "or1");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isItemPoolMode());
    EXPECT_EQ(list->getItemCount(), 20);
    // Twenty items share at most twelve row objects, so a row is bound to another item as the list
    // scrolls.
    EXPECT_LE(list->getPoolRows().size(), 12u);

    ASSERT_EQ(qel::MainPageForm::previewNames().size(), 20u);
    EXPECT_EQ(qel::MainPageForm::previewNames().front(), "522_1.png");
    EXPECT_EQ(qel::MainPageForm::previewNames().back(), "w-8.png");
    // The rows in view show their item's preview.
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* sprite = previewOf(list->getItemByIndexInPoolMode(i));
        ASSERT_TRUE(sprite) << i;
        EXPECT_EQ(sprite->getTexture(), cached("previews/Plant/" + qel::MainPageForm::previewNames()[size_t(i)])) << i;
        // Two null pointers would pass the comparison above, so this check is what proves that a
        // preview was loaded.
        EXPECT_NE(sprite->getTexture(), nullptr);
    }
    // Scrolled to the end, index 19 shows "previews/Plant/w-8.png".
    list->scrollToItem(19, 0, engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    step();
    engine::Sprite* last = previewOf(list->getItemByIndexInPoolMode(19));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->getTexture(), cached("previews/Plant/w-8.png"));
    EXPECT_NE(cached("previews/Plant/w-8.png"), nullptr);
    // An item scrolled out of view has no row of its own any more, and the lookup gives null for
    // it.
    EXPECT_EQ(list->getItemByIndexInPoolMode(0), nullptr);
}

TEST_F(PreviewPage, ThePlaceholderLoadsOnceAndThePageBuildsEachTime) {
    openPicture();
    EXPECT_EQ(cached("preview_placeholder.png"), nullptr);
    qel::MainPageForm* first = openPage();
    ASSERT_TRUE(first);
    engine::Texture2D* placeholder = cached("preview_placeholder.png");
    ASSERT_TRUE(placeholder);
    // Counted after the first page has loaded its images, so any growth later on comes from the
    // second page.
    const size_t textures = engine::TextureCache::getInstance()->textureCount();
    qel::MainPageForm* second = openPage();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(cached("preview_placeholder.png"), placeholder);
    // The second page's rows show previews that are cached already: nothing new is loaded.
    EXPECT_EQ(engine::TextureCache::getInstance()->textureCount(), textures);
    // A fresh row shows the placeholder until it is bound.
    auto* list = second->findChildByName<cc::UIListView*>("main", "or1");
    ASSERT_TRUE(list);
    // No step() runs between opening the second page and this count, so rows still waiting to be
    // bound can be seen.
    int placeholders = 0;
    for (cc::UIBase* row : list->getPoolRows()) {
        if (engine::Sprite* sprite = previewOf(row); sprite && sprite->getTexture() == placeholder) ++placeholders;
    }
    EXPECT_GT(placeholders, 0);
}

TEST_F(PreviewPage, RowsThatCannotShowAPreviewKeepTheirContent) {
    openPicture();
    ASSERT_TRUE(openPage());
    // A row whose first child is not a sprite.
    cc::UIBase* row = cc::UIManager::getInstance()->createUIControlByName("main", "tb1", true);
    ASSERT_TRUE(row);
    // The row is not added to a parent here, so this reference keeps it alive until the test ends.
    engine::RefPtr<cc::UIBase> keep(row);
    engine::Node* first = engine::Node::create();
    row->addChild(first);
    // Index 3 is within the list, which leaves the type of the first child as the only reason to
    // change nothing.
    qel::MainPageForm::bindRow(row, 3);
    ASSERT_EQ(row->getChildren().size(), 1u);
    EXPECT_EQ(row->getChildren().front(), first);

    // A preview image that is missing leaves the sprite as it was; indices outside the list too.
    engine::Sprite* sprite = engine::Sprite::create();
    cc::UIBase* spriteRow = cc::UIManager::getInstance()->createUIControlByName("main", "tb1", true);
    engine::RefPtr<cc::UIBase> keepSpriteRow(spriteRow);
    spriteRow->addChild(sprite);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Both paths are global to the engine, so they are kept here and put back below.
    const std::vector<std::string> paths = files->getSearchPaths();
    const std::string assets = files->getAssetsPath();
    files->setSearchPaths({dir.path()});
    files->setAssetsPath(dir.path());
    // A preview cached by the page opened above would be found without its file, so the cache has
    // to be emptied too.
    engine::TextureCache::getInstance()->removeAllTextures();
    qel::MainPageForm::bindRow(spriteRow, 7);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    files->setSearchPaths(paths);
    files->setAssetsPath(assets);
    // The valid indices are 0 to 19. The paths are back by now, so a missing file cannot be what
    // leaves the sprite unchanged.
    qel::MainPageForm::bindRow(spriteRow, 20);
    qel::MainPageForm::bindRow(spriteRow, -1);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // The same row and index now succeed, which shows that the nulls above came from the
    // conditions and not from the row.
    qel::MainPageForm::bindRow(spriteRow, 7);
    EXPECT_EQ(sprite->getTexture(), cached("previews/Plant/m-2.png"));
}
