/*
 * Keeps a text cut to a character limit and mirrors it in a label, which shows the placeholder
 * while the text is empty. New text enters through setText, which cuts it, ignores it if nothing
 * changed, and updates the label before calling textChanged, so handlers find the field up to
 * date.
 */
#include "qelCore/ui/controls/UIEditBox.h"

#include "engine/base/Utf8.h"
#include "engine/nodes/Label.h"
#include "qelCore/data/MultiLanguageManager.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIEditBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        placeholder_ = data_->props.getString("placeholder");
        if (!placeholder_.empty()) placeholder_ = MultiLanguageManager::getInstance()->getString(placeholder_);
        setMaxLength(data_->props.getInt("maxLength", 0));
        visual::TextStyle style;
        style.font = data_->font;
        style.fontSize = data_->fontSize;
        style.dimensions = getContentSize();
        style.hAlign = 0;
        style.color = data_->textColor;
        label_ = visual::createLabel(getShownText(), style);
        if (label_) {
            label_->setPosition({getContentSize().width * 0.5f, getContentSize().height * 0.5f});
            addChild(label_);
        }
    }
    ensureTouchListener();
    return true;
}

void UIEditBox::showText() {
    if (label_) label_->setString(getShownText());
}

std::string UIEditBox::truncateUtf8(const std::string& text, size_t count) {
    // Characters as the labels count them: one per decoded code point (or ill-formed piece).
    size_t pos = 0;
    // Each decode moves pos past one whole character, so the cut cannot split one: two characters
    // of "aéb" end at byte 3.
    for (size_t chars = 0; chars < count && pos < text.size(); ++chars) {
        char32_t code;
        engine::decodeUtf8(text, pos, code);
    }
    return text.substr(0, pos);
}

void UIEditBox::setText(const std::string& text) {
    std::string next = maxLength_ > 0 ? truncateUtf8(text, static_cast<size_t>(maxLength_)) : text;
    // Compared after the cut: with a limit of 3, "abcd" set over "abc" is no change.
    if (next == text_) return;
    text_ = std::move(next);
    showText();
    textChanged(this, text_);
}

}  // namespace cc
