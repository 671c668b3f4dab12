/*
 * Brings up the framework's singletons in one straight sequence and then attaches the UI to the
 * given scene. Scene and action data come first, then the optional texts, the UI and editor data,
 * and last the control creators and the UI root. The managers are shared, so running this for
 * another scene loads their files again.
 */
#include "qelCore/scene/SceneBootstrap.h"

#include "qelCore/data/EditorDataManager.h"
#include "qelCore/data/LumenActionCreater.h"
#include "qelCore/data/LumenActionDataManager.h"
#include "qelCore/data/MultiLanguageManager.h"
#include "qelCore/data/SceneCommonDataManager.h"
#include "qelCore/ui/UIManager.h"

void initSceneFramework(engine::Node* scene, bool withLanguageTexts) {
    cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
    cc::LumenActionDataManager::getInstance()->initWithFile("gameaction.bin");
    cc::LumenActionCreater::getInstance()->init();
    // Without language texts the text manager is not touched, so it keeps its texts and tag from
    // before.
    if (withLanguageTexts) {
        auto* texts = cc::MultiLanguageManager::getInstance();
        texts->initWithFile("i18n/i18n.bin");
        texts->changeLanguageByTag(cc::languageTagForDevice(engine::Application::getCurrentLanguage()));
    }
    auto* ui = cc::UIManager::getInstance();
    ui->initUIDataWithFile("UI/uiform.bin");
    ui->initUIControlDataWithFile("UI/uicontrol.bin");
    cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin");
    cc::registerUIDefaultCreater();
    // Comes last, so that form data, control data and creators are all in place when the UI root
    // is set up.
    ui->initUISystem(scene);
}

namespace cc {

std::string languageTagForDevice(engine::LanguageType language) {
    switch (language) {
        case engine::LanguageType::English: return "en";
        case engine::LanguageType::Chinese: return "hk";
        case engine::LanguageType::Japanese: return "jp";
        case engine::LanguageType::Portuguese: return "pt";
        default: return "en";
    }
}

}  // namespace cc
