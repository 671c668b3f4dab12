/*
 * Gives the share screens and their pop-ups small steps for finding controls, adding text,
 * checking that a pop-up is still open and doubling gold. A missing control travels on as null, so
 * lookups can be nested without a test at each level.
 */
#include "share/ShareParts.h"

#include "engine/nodes/Label.h"
#include "qelCore/ui/UIBase.h"
#include "qelCore/ui/UIManager.h"

namespace qel::share {

std::string text(fsTxtEnum id) { return FindTools::getCurrentShowLabText(id, std::string(), std::string()); }

void putText(cc::UIBase* holder, const std::string& content, float fontSize, bool alignTop) {
    if (!holder) return;
    const engine::Size size = holder->getContentSize();
    engine::Label* label =
        engine::Label::createWithTTF(content, kTextFont, fontSize, size, engine::TextHAlignment::CENTER,
                                     alignTop ? engine::TextVAlignment::TOP : engine::TextVAlignment::CENTER);
    if (!label) return;
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    // The earlier text is removed only once the new label exists, so a font that fails to load
    // leaves it in place.
    holder->removeChildByTag(kAddedTextTag);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    holder->addChild(label, 1, kAddedTextTag);
}

cc::UIBase* control(const cc::UIBase* parent, const char* layout, const char* name) {
    return parent ? parent->findChildByName(layout, name) : nullptr;
}

bool isOpenPopUp(const cc::UIBase* form) {
    // Only addresses are compared; the form itself is not read.
    for (const auto& open : cc::UIManager::getInstance()->getPopUpStack())
        if (open.get() == form) return true;
    return false;
}

// The product is computed as long long: 1500000000 gives 3000000000 without overflow and is then
// limited to 2147483647.
int doubled(int gold) { return engine::saturatedInt(2LL * gold); }

}  // namespace qel::share
