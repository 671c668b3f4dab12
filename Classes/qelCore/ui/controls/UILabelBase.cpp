#include "qelCore/ui/controls/UILabelBase.h"

#include "qelCore/data/MultiLanguageManager.h"

namespace cc {

bool UILabelBase::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        font_ = data_->font;
        fontSize_ = data_->fontSize;
        textColor_ = data_->textColor;
        const std::string h = data_->props.getString("hAlign", "center");
        hAlign_ = h == "left" ? TextHAlign::Left : (h == "right" ? TextHAlign::Right : TextHAlign::Center);
        const std::string v = data_->props.getString("vAlign", "center");
        vAlign_ = v == "top" ? TextVAlign::Top : (v == "bottom" ? TextVAlign::Bottom : TextVAlign::Center);
        if (!data_->text.empty()) text_ = MultiLanguageManager::getInstance()->getString(data_->text);
    }
    updateText();
    return true;
}

void UILabelBase::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateText();
}

void UILabelBase::setTextColor(const engine::Color4B& color) {
    textColor_ = color;
    updateText();
}

}  // namespace cc
