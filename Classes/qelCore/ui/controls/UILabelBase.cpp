/*
 * Draws a text through one engine label, created by the first updateText and given new strings
 * after that. init copies the settings from the data before it calls updateText, because font,
 * size and alignment are read only when the label is created.
 */
#include "qelCore/ui/controls/UILabelBase.h"

#include "engine/nodes/Label.h"
#include "qelCore/data/MultiLanguageManager.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UILabelBase::init() {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);  // a tint of the control tints the text
    if (data_) {
        bmFontSize_ = data_->props.getFloat("bmFontSize", 0);
        font_ = data_->font;
        fontSize_ = data_->fontSize;
        textColor_ = data_->textColor;
        const std::string h = data_->props.getString("hAlign", "center");
        // An unknown word counts as center.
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
    // Without a label the colour is only stored, and creation picks it up from textColor_.
    if (label_) label_->setTextColor(color);
}

void UILabelBase::updateText() {
    // labelTried_ limits creation to one attempt, so a font that fails to load is not tried again
    // at each change of text.
    if (!label_ && !labelTried_) {
        labelTried_ = true;
        visual::TextStyle style;
        style.kind = isBitmapFont() ? visual::TextKind::BitmapFont : visual::TextKind::TrueType;
        style.font = font_;
        style.fontSize = fontSize_;
        style.bmFontSize = bmFontSize_;
        if (!isBitmapFont()) style.dimensions = getContentSize();
        style.hAlign = hAlign_ == TextHAlign::Left ? 0 : (hAlign_ == TextHAlign::Right ? 2 : 1);
        style.vAlign = vAlign_ == TextVAlign::Top ? 0 : (vAlign_ == TextVAlign::Bottom ? 2 : 1);
        style.color = textColor_;
        label_ = visual::createLabel(text_, style);
        if (label_) addChild(label_);
    } else if (label_) {
        label_->setString(text_);
    }
    if (!label_) return;
    if (isBitmapFont()) {
        const engine::Size s = label_->getContentSize();
        // The control takes the drawn size: a label of 100 by 20 at scale 1.5 gives 150 by 30.
        // This comes before the centring below, which uses the new size.
        UIBase::setContentSize({s.width * label_->getScaleX(), s.height * label_->getScaleY()});
    }
    const engine::Size box = getContentSize();
    label_->setPosition({box.width * 0.5f, box.height * 0.5f});
}

}  // namespace cc
