#include "tile/MainPageForm.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "qelCore/ui/controls/UIListView.h"

namespace qel {
namespace {

// The cache loads the placeholder on first use and hands back the same texture afterwards.
engine::Texture2D* placeholderTexture() { return engine::TextureCache::getInstance()->addImage(MainPageForm::kPlaceholder); }

cc::UIBase* createRow() {
    cc::UIBase* row = cc::UIManager::getInstance()->createUIControlByName(MainPageForm::kLayout, "tb1", true);
    if (!row) return nullptr;
    engine::Sprite* preview = nullptr;
    if (engine::Texture2D* texture = placeholderTexture()) preview = engine::Sprite::createWithTexture(texture);
    // A row without its placeholder still gets its sprite, so it can show the preview later.
    if (!preview) preview = engine::Sprite::create();
    if (preview) {
        const engine::Size size = row->getContentSize();
        preview->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        row->addChild(preview);
    }
    return row;
}

}  // namespace

const std::vector<std::string>& MainPageForm::previewNames() {
    static const std::vector<std::string> names = {
        "522_1.png", "522_2.png", "522_3.png", "522_4.png", "a-1.png", "a-2.png", "m-1.png",
        "m-2.png",   "s-1.png",   "s-2.png",   "s-3.png",   "s-4.png", "w-1.png", "w-2.png",
        "w-3.png",   "w-4.png",   "w-5.png",   "w-6.png",   "w-7.png", "w-8.png",
    };
    return names;
}

MainPageForm::MainPageForm(cc::CustomControlCreateFuncParameters&& params) {
    initWith(params);
    // Loaded once however often the page opens.
    placeholderTexture();
    const std::string& layout = getLayoutName();
    if (auto* list = findChildByName<cc::UIListView*>(layout, "or1")) {
        list->setUseItemPoolMode(true, true, kPoolRows, static_cast<int>(previewNames().size()), createRow, bindRow,
                                 kPreAddedRows);
    }
    if (auto* label = findChildByName<cc::UILabelBase*>(layout, "or7")) label->setString("loading...");
}

void MainPageForm::bindRow(cc::UIBase* row, int index) {
    if (!row || index < 0 || static_cast<size_t>(index) >= previewNames().size()) return;
    const auto& children = row->getChildren();
    if (children.empty()) return;
    auto* preview = dynamic_cast<engine::Sprite*>(children.front());
    if (!preview) return;
    engine::Texture2D* texture =
        engine::TextureCache::getInstance()->addImage(kPreviewFolder + previewNames()[static_cast<size_t>(index)]);
    // A preview that does not load leaves the sprite as it was.
    if (!texture) return;
    preview->setTexture(texture);
    preview->setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
}

}  // namespace qel
