// The scene start-up: file order, the language table, and running it again.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrameworkFixture.h"
#include "engine/core/Application.h"
#include "qelCore/data/EditorDataManager.h"
#include "qelCore/data/LumenActionDataManager.h"
#include "qelCore/data/MultiLanguageManager.h"
#include "qelCore/data/SceneCommonDataManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UILabelFNT.h"

using namespace cc;

namespace {

// Each test compares what initSceneFramework reads and registers. The managers are singletons that
// outlive a test, so the fixture puts back the language settings it changes.
struct Bootstrap : ::testing::Test {
    fwtest::TestScene* scene = nullptr;
    std::vector<std::string> reads;

    void SetUp() override {
        fwtest::useAssets(fwtest::fixtureAssets());
        scene = fwtest::startScene();
        // Installed after the scene has started, so `reads` holds only the files that the test
        // itself causes to be loaded, in the order they are asked for.
        setAssetReadObserver([this](const std::string& name) { reads.push_back(name); });
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        setAssetReadObserver(nullptr);
        // Both the device language and the current text tag are reset, because either would
        // otherwise carry over into later tests.
        engine::Application::setCurrentLanguageCode("en");
        MultiLanguageManager::getInstance()->changeLanguageByTag("en");
        engine::Director::getInstance()->end();
    }
};

}  // namespace

TEST_F(Bootstrap, LoadsTheDataFilesInOrder) {
    initSceneFramework(scene, true);
    EXPECT_EQ(reads, (std::vector<std::string>{"Scene/scene.config", "gameaction.bin", "i18n/i18n.bin",
                                               "UI/uiform.bin", "UI/uicontrol.bin", "gamedata.bin"}));
    // Control types are numbered 0 to 22 without gaps, and each one must have a creator after the
    // start-up.
    for (int id = 0; id < 23; ++id) EXPECT_TRUE(UIManager::getInstance()->hasUIControlCreateFunc(id)) << id;
    EXPECT_NE(UIManager::getInstance()->getUIRoot(), nullptr);
    EXPECT_EQ(UIManager::getInstance()->getUIRoot()->getParent(), scene);
}

// Known languages map to a tag that may differ from their code (zh gives hk, ja gives jp), a
// region suffix is ignored (pt-BR gives pt), and the unlisted fr and ko fall back to en.
TEST_F(Bootstrap, DeviceLanguageChoosesTheTextTag) {
    const std::pair<const char*, const char*> table[] = {
        {"en", "en"}, {"zh", "hk"}, {"ja", "jp"}, {"pt", "pt"}, {"fr", "en"}, {"pt-BR", "pt"}, {"ko", "en"},
    };
    for (auto [device, tag] : table) {
        engine::Application::setCurrentLanguageCode(device);
        // A tag that no row expects is set first, so a start-up that left the tag alone could not
        // pass on the previous row's result.
        MultiLanguageManager::getInstance()->changeLanguageByTag("unset");
        initSceneFramework(scene, true);
        EXPECT_EQ(MultiLanguageManager::getInstance()->getCurrentTag(), tag) << device;
    }
    engine::Application::setCurrentLanguageCode("zh");
    initSceneFramework(scene, true);
    // Checks that the hk tag also selects the texts, not just the tag's name.
    EXPECT_EQ(MultiLanguageManager::getInstance()->getString("hello"), "你好");
}

// The second argument of initSceneFramework decides about the language step. With false, five of
// the six files are read and the tag stays "pt", although the device's "ja" would have chosen
// "jp".
TEST_F(Bootstrap, ScenesWithoutLanguageTextsNeverLoadThem) {
    engine::Application::setCurrentLanguageCode("ja");
    MultiLanguageManager::getInstance()->changeLanguageByTag("pt");
    initSceneFramework(scene, false);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "i18n/i18n.bin"), 0);
    EXPECT_EQ(reads.size(), 5u);
    EXPECT_EQ(MultiLanguageManager::getInstance()->getCurrentTag(), "pt");
}

// Data is checked by comparing counts before and after a second start; the creators are checked by
// replacing one and seeing it overwritten.
TEST_F(Bootstrap, ASecondStartRegistersTheCreatorsAgainWithoutDuplicatingData) {
    initSceneFramework(scene, true);
    UIManager* ui = UIManager::getInstance();
    // Taken after the first start as the reference; a loader that appended instead of replacing
    // would raise these numbers.
    const size_t forms = ui->formDataCount(), layouts = ui->layoutCount();
    const size_t actions = LumenActionDataManager::getInstance()->actionCount();
    const size_t animations = SceneCommonDataManager::getInstance()->animationCount();
    const int elements = EditorDataManager::getInstance()->getElementCount(1);
    ASSERT_GT(forms, 0u);

    // Someone replaced the creator of type 3; the next start puts the default back.
    int customBuilt = 0;
    ui->registerUIControlCreateFunc(3, [&](const std::string&, const std::string&, const UISourceControlDataPtr&) -> UIBase* {
        ++customBuilt;
        return nullptr;
    });
    // "tb4" of "main1" is a control of type 3, so building it goes through the replaced creator,
    // whose null result is passed on to the caller.
    EXPECT_EQ(ui->createUIControlByName("main1", "tb4", true), nullptr);
    EXPECT_EQ(customBuilt, 1);

    // A second scene starts.
    fwtest::TestScene* second = fwtest::startScene();
    initSceneFramework(second, true);
    EXPECT_EQ(ui->formDataCount(), forms);
    EXPECT_EQ(ui->layoutCount(), layouts);
    EXPECT_EQ(LumenActionDataManager::getInstance()->actionCount(), actions);
    EXPECT_EQ(SceneCommonDataManager::getInstance()->animationCount(), animations);
    EXPECT_EQ(EditorDataManager::getInstance()->getElementCount(1), elements);
    EXPECT_NE(ui->createUIControlByName<UILabelFNT*>("main1", "tb4", true), nullptr);
    // Still 1: the label above was built by the default creator, so the replacement was not called
    // again.
    EXPECT_EQ(customBuilt, 1);
    // The manager is shared by both scenes, so its UI root has to move to the newly started one.
    EXPECT_EQ(ui->getUIRoot()->getParent(), second);
    EXPECT_NE(ui->runWithFormByName("main1", 0), nullptr);

    // Running it again on the same scene keeps its UI root and its forms.
    engine::Node* root = ui->getUIRoot();
    UIBase* form = ui->getCurrentForm(0);
    // Same scene as before, so this start must not rebuild the root; a new root would drop the
    // form that is currently shown.
    initSceneFramework(second, true);
    EXPECT_EQ(ui->getUIRoot(), root);
    EXPECT_EQ(ui->getCurrentForm(0), form);
}

// An empty data set is a valid state: lookups answer with null or an empty list, and a text lookup
// returns its own key.
TEST_F(Bootstrap, WithoutDataEveryLookupFindsNothing) {
    fwtest::useAssets("/nonexistent-framework-assets/");
    initSceneFramework(scene, true);
    UIManager* ui = UIManager::getInstance();
    EXPECT_EQ(ui->runWithFormByName("main1", 0), nullptr);
    EXPECT_EQ(ui->popUpFormByName("pop", false), nullptr);
    EXPECT_EQ(ui->createUIControlByName("main1", "tb1"), nullptr);
    EXPECT_EQ(ui->getFormByName("main1", 0), nullptr);
    EXPECT_EQ(MultiLanguageManager::getInstance()->getString("hello"), "hello");
    EXPECT_TRUE(EditorDataManager::getInstance()->getVector<int>(0, 0, 0).empty());
    EXPECT_EQ(LumenActionDataManager::getInstance()->createAction(1), nullptr);
    EXPECT_EQ(SceneCommonDataManager::getInstance()->getAnimationByName("wand"), nullptr);
    // These calls have no result to check. They, and the frame after them, only have to run
    // without a pop-up or control to act on.
    ui->removePopUpFormByName("pop");
    ui->callUIRefreshFunctionsWithName("x", true);
    fwtest::step();
}
